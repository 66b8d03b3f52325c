#pragma once

// The inside of PhysicsWorld, shared by its source files: the entries that
// stand for colliders and bodies, and the Bullet world they live in.

#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/dynamics_world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Log;

namespace physics_detail {

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat to_quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The most the world takes: far beyond these Bullet's float maths loses its
// contacts, and an infinite bound breaks the broad phase for every shape.
inline constexpr float k_max_coordinate = 1e5f;
inline constexpr float k_max_size = 1e4f;

inline bool within(float v, float limit) { return std::abs(v) <= limit; } // false for NaN
inline bool within(const Vec3& v, float limit) {
    return within(v.x, limit) && within(v.y, limit) && within(v.z, limit);
}
inline bool within(const btVector3& v, float limit) { return within(to_vec(v), limit); }

// A pair of entry ids, the same whichever side comes first.
inline std::uint64_t pair_key(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
inline unsigned key_low(std::uint64_t k) { return static_cast<unsigned>(k >> 32); }
inline unsigned key_high(std::uint64_t k) { return static_cast<unsigned>(k & 0xffffffffu); }

// The collider sizes a built shape was made from, to notice changes.
struct ShapeParams {
    Collider::Shape kind = Collider::Shape::Box;
    Vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    Vec3 center{0.0f};
    Vec3 scale{1.0f};
    bool trigger = false;
    float friction = 0.0f;
    bool operator==(const ShapeParams&) const = default;

    bool fits() const {
        const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        return within(scale, k_max_size) && within(size * s, k_max_size) && within(radius * s, k_max_size) &&
               within(height * s, k_max_size) && within(center * s, k_max_coordinate);
    }
};

struct BodyParams {
    float mass = 1.0f;
    bool use_gravity = true;
    bool kinematic = false;
    bool freeze_x = false, freeze_y = false, freeze_z = false;
    float linear_damping = 0.0f;
    float angular_damping = 0.0f;
    bool operator==(const BodyParams&) const = default;
};

} // namespace physics_detail

// One Bullet collision object: a body's own (with its first collider, or
// none), or a collider of its own: static, or carried along by a body above it.
struct PhysicsWorld::Impl final : TransformWatcher {
    enum class Kind { Static, Carried, Kinematic, Dynamic };

    struct Entry {
        unsigned id = 0;
        Kind kind = Kind::Static;
        Rigidbody* body = nullptr;    // a body's own entry
        Collider* collider = nullptr; // null: a body without a shape
        Rigidbody* carrier = nullptr; // for a carried collider
        physics_detail::ShapeParams shape_params;
        physics_detail::BodyParams body_params;
        Vec3 offset{0.0f}; // scaled center, in the object's frame
        unsigned long long revision = ~0ull;
        // The last refresh that found its component still wanting it.
        unsigned wanted_at = 0;
        // A swept trigger's pose at the last step, once it has one.
        std::optional<btTransform> swept_from;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;

        Object& owner() const { return collider ? collider->object() : body->object(); }
        const Component* key() const { return body ? static_cast<const Component*>(body) : collider; }
        bool trigger() const { return collider && collider->is_trigger; }
        btRigidBody* rigid() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
    };

    // Attached colliders never meet the body that carries them, and past the
    // budget no new pair is made at all.
    struct CarrierFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
            const int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
            if (a != 0 && a == b) return false;
            if (pairs && pairs->getNumOverlappingPairs() >= static_cast<int>(k_max_pairs)) {
                over_budget = true;
                return false;
            }
            return true;
        }
        const btOverlappingPairCache* pairs = nullptr;
        mutable bool over_budget = false;
    };

    explicit Impl(Log& l);
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    CarrierFilter filter;
    Log& log;

    Vec3 gravity{0.0f};
    // Sorted by id: ids only grow and entries are appended.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Component*, Entry*> by_component;
    // The entries of bodies, in id order. Scripts may write a body's fields
    // at any time, so these are looked at every step.
    std::vector<Entry*> bodies;
    // Ids of the entries whose object moved since they last looked: of the
    // other entries, only these can have changed. Most of a level is static
    // and still, and is never visited.
    std::vector<unsigned> moved;
    std::vector<unsigned> due;
    // Registered colliders and bodies, in the order they came: new entries
    // take their ids in this order.
    std::vector<Component*> registered;
    bool layout_dirty = false;
    unsigned refresh_count = 0;
    unsigned next_id = 1;
    std::vector<std::uint64_t> overlaps;
    std::vector<std::uint64_t> touches;
    // The entries of swept triggers' colliders, in id order: the only ones
    // a step sweeps.
    std::vector<Entry*> swept;
    // The pairs that swept triggers crossed on their way this step.
    std::vector<std::uint64_t> crossed;
    // Ids of the dynamic bodies asleep after the last step.
    std::vector<unsigned> sleeping;
    // Bullet's broad phase grows its trees one insertion at a time and barely
    // tidies them, so a freshly built scene queries slowly: once enough new
    // shapes have settled into its tree of resting shapes, it is rebuilt.
    std::size_t added_since_rebalance = 0;
    // Each limit is told once per scene.
    bool told_body_cap = false;
    bool told_pair_budget = false;
    int steps_until_rebalance = -1;
    // Static shapes a refresh brings in wait here and join the world together
    // at its end, or before the next body joins (join_queued_statics).
    struct QueuedStatic {
        Entry* entry;
        int group;
        int mask;
    };
    std::vector<QueuedStatic> queued_statics;
    bool queueing_statics = false;

    Entry* find(unsigned id) const {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const std::unique_ptr<Entry>& e, unsigned v) { return e->id < v; });
        return it != entries.end() && (*it)->id == id ? it->get() : nullptr;
    }
    Entry* find(const Component* c) const {
        auto it = by_component.find(c);
        return it == by_component.end() ? nullptr : it->second;
    }

    // --- layout: which component gets which kind of entry -----------------

    static Rigidbody* first_body(const Object& o);
    static Collider* main_collider(const Object& o);
    static Rigidbody* carrier_of(const Object& o);
    void refresh();
    // The entry of `key`, made or remade when it is not as asked.
    Entry& ensure(Component& key, Collider* collider, Kind kind, Rigidbody* carrier);
    // A collider or body joins the world at the next refresh.
    void enlist(Component& c, bool& registered_flag);
    void delist(Component& c, bool& registered_flag);
    // The scene is going away whole: every entry goes at once, so each
    // component leaving after it finds nothing to look through.
    void drop_everything();
    void erase(const Component* key);
    void transform_moved(Object& object) override;
    // Syncs the bodies and what moved, in id order.
    void catch_up();

    // --- building Bullet objects ---------------------------------------------

    std::unique_ptr<btCollisionShape> make_shape(Entry& e);
    btTransform pose_of(const Entry& e) const;
    int group_of(const Entry& e) const;
    void rebuild(Entry& e);
    void add_static(Entry& e, int group, int mask);
    // Bullet's broad-phase tree takes shapes one at a time and never rotates:
    // a level's shapes come sorted along its length, and one by one they
    // would grow it into a chain that each later shape walks, a cost growing
    // with the square of the level. A large batch joins in an order that keeps
    // the tree balanced, and is then put back to the one it came in: the
    // world's list, the shapes' ids and the pairs each finds with the shapes
    // before it are as if they had come one by one.
    void join_queued_statics();
    unsigned owner_id(const Entry& e) const;
    btScalar checked_mass(const Entry& e) const;
    // The body's fields as the world takes them. Bullet turns an infinite
    // damping into a velocity of NaN, so a damping that is not finite is
    // refused and the field is put back to the one in use.
    physics_detail::BodyParams checked_body(Entry& e) const;
    void apply_mass(Entry& e);
    void apply_settings(Entry& e);
    // Says what the world refused and kept as it was.
    void refuse(const Object& o, const char* what) const;
    // Moves the Bullet object onto its object; a dynamic body keeps its velocity.
    void place(Entry& e);
    // What rested on a removed shape must fall.
    void remove_from_world(Entry& e);
    void wake_bodies_in(const btVector3& lo, const btVector3& hi);
    void rebalance_when_settled();
    void note_sleeping();
    // Catches up with what scripts changed: the object's transform, the body's
    // fields, and (when a setter says so) the collider's.
    void sync(Entry& e, bool collider_changed = false);

    // --- queries -------------------------------------------------------------

    // Whether `p` lies inside (or within `r` of) the entry's shape.
    bool contains(const Entry& e, const btVector3& p, btScalar r) const;
    bool accepts(const btBroadphaseProxy* proxy, unsigned mask, bool triggers, const btVector3& origin,
                 btScalar radius) const;
    // The closest accepted hit of a ray (radius 0) or a sphere sweep.
    template <class Base, class Result>
    struct ClosestHit;
    bool fill(RaycastHit& hit, const btCollisionObject* co, const btVector3& point, btVector3 normal,
              const btVector3& dir, float distance) const;

    // --- events --------------------------------------------------------------

    // An object that hears of another: the shapes of one object meet the other
    // as one.
    using Heard = std::pair<const Object*, const Object*>;

    // Calls `f(target, other)` for each object that hears of the shape pair
    // `key`: each side's own object, and the body that carries it. Looked up
    // again before every call: a handler may have removed either side.
    template <class F>
    void for_each_hearer(std::uint64_t key, F&& f) const {
        const unsigned ids[2] = {physics_detail::key_low(key), physics_detail::key_high(key)};
        for (int side = 0; side < 2; ++side) {
            for (int to_carrier = 0; to_carrier < 2; ++to_carrier) {
                const Entry* self = find(ids[side]);
                const Entry* other = find(ids[1 - side]);
                if (!self || !other) return;
                Object* target = &self->owner();
                if (to_carrier) {
                    if (self->kind != Kind::Carried || !self->carrier) continue;
                    target = &self->carrier->object();
                }
                f(*target, other->owner());
            }
        }
    }

    // What each swept trigger crossed since the last step, into `crossed`.
    void sweep_triggers();
    // Sorted, for the pairs of live entries among `pairs`.
    std::vector<Heard> heard(const std::vector<std::uint64_t>& pairs) const;
    void collect(std::vector<std::uint64_t>& now_overlapping, std::vector<std::uint64_t>& now_touching) const;
    // The trigger and contact events of the step just taken, sent through `scene`.
    void send_events(Scene& scene);
};

} // namespace engine
