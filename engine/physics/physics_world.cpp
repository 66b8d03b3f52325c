#include "engine/physics/physics_world.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigidbody.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat to_quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Solid shapes closer than this count as touching; Bullet keeps contact points
// up to its breaking threshold (0.02), so resting bodies do not flicker.
constexpr float k_touch_distance = 0.01f;
constexpr float k_min_extent = 0.001f;
constexpr float k_min_mass = 0.001f;
// A body slower than this for two seconds sleeps until something wakes it.
constexpr float k_sleep_speed = 0.1f;
// The most the world takes: far beyond these Bullet's float maths loses its
// contacts, and an infinite bound breaks the broad phase for every shape.
constexpr float k_max_coordinate = 1e5f;
constexpr float k_max_size = 1e4f;

bool within(float v, float limit) { return std::abs(v) <= limit; }  // false for NaN
bool within(const Vec3& v, float limit) { return within(v.x, limit) && within(v.y, limit) && within(v.z, limit); }
bool within(const btVector3& v, float limit) { return within(to_vec(v), limit); }

// Who may meet whom. Static shapes never meet static shapes, a carried or
// kinematic solid only meets dynamic bodies and triggers.
enum Group : int {
    k_static_solid = 1 << 6,
    k_static_trigger = 1 << 7,
    k_moved_solid = 1 << 8,
    k_moved_trigger = 1 << 9,
    k_dynamic_solid = 1 << 10,
    k_dynamic_trigger = 1 << 11,
    k_all_groups = k_static_solid | k_static_trigger | k_moved_solid | k_moved_trigger | k_dynamic_solid |
                   k_dynamic_trigger,
    k_dynamic = k_dynamic_solid | k_dynamic_trigger,
};

int mask_of(int group) {
    switch (group) {
    case k_static_solid: return k_dynamic | k_moved_trigger;
    case k_static_trigger: return k_dynamic | k_moved_solid | k_moved_trigger;
    case k_moved_solid: return k_dynamic | k_static_trigger | k_moved_trigger;
    default: return k_all_groups;
    }
}

std::uint64_t pair_key(unsigned a, unsigned b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}
unsigned key_low(std::uint64_t k) { return static_cast<unsigned>(k >> 32); }
unsigned key_high(std::uint64_t k) { return static_cast<unsigned>(k & 0xffffffffu); }

// Drag per second as Bullet's share of speed kept per second.
btScalar damping_of(float drag) {
    const float d = std::max(0.0f, drag);
    return d / (1.0f + d);
}

bool alive(const Object& o) { return !o.destroyed() && o.active_in_hierarchy(); }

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

bool fits(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return within(t.getOrigin(), k_max_coordinate) && within(btVector3(q.x(), q.y(), q.z()), 1.0f) &&
           within(q.w(), 1.0f);
}

struct BodyParams {
    float mass = 1.0f;
    bool use_gravity = true;
    bool kinematic = false;
    bool freeze_x = false, freeze_y = false, freeze_z = false;
    float linear_damping = 0.0f;
    float angular_damping = 0.0f;
    bool operator==(const BodyParams&) const = default;
};

BodyParams read_body(const Rigidbody& rb) {
    return {rb.mass,
            rb.use_gravity,
            rb.is_kinematic,
            rb.freeze_rotation_x,
            rb.freeze_rotation_y,
            rb.freeze_rotation_z,
            rb.linear_damping,
            rb.angular_damping};
}

void read_collider(const Collider& c, ShapeParams& p) {
    p.kind = c.shape();
    p.center = c.center;
    p.trigger = c.is_trigger;
    p.friction = c.friction;
    switch (c.shape()) {
    case Collider::Shape::Box: p.size = static_cast<const BoxCollider&>(c).size; break;
    case Collider::Shape::Sphere: p.radius = static_cast<const SphereCollider&>(c).radius; break;
    case Collider::Shape::Capsule:
        p.radius = static_cast<const CapsuleCollider&>(c).radius;
        p.height = static_cast<const CapsuleCollider&>(c).height;
        break;
    }
}

} // namespace

// One Bullet collision object: a body's own (with its first collider, or
// none), or a collider of its own: static, or carried along by a body above it.
struct PhysicsWorld::Impl {
    enum class Kind { Static, Carried, Kinematic, Dynamic };

    struct Entry {
        unsigned id = 0;
        Kind kind = Kind::Static;
        Rigidbody* body = nullptr;     // a body's own entry
        Collider* collider = nullptr;  // null: a body without a shape
        Rigidbody* carrier = nullptr;  // for a carried collider
        ShapeParams shape_params;
        BodyParams body_params;
        Vec3 offset{0.0f};  // scaled center, in the object's frame
        unsigned long long revision = ~0ull;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;

        Object& owner() const { return collider ? collider->object() : body->object(); }
        const Component* key() const { return body ? static_cast<const Component*>(body) : collider; }
        bool trigger() const { return collider && collider->is_trigger; }
        btRigidBody* rigid() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
    };

    // Attached colliders never meet the body that carries them.
    struct CarrierFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const int a = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
            const int b = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
            return a == 0 || a != b;
        }
    };

    explicit Impl(Log& l) : log(l) {
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& e : entries)
            if (e->object) world.removeCollisionObject(e->object.get());
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    CarrierFilter filter;
    Log& log;

    Vec3 gravity{0.0f};
    // Sorted by id: ids only grow and entries are appended.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Component*, Entry*> by_component;
    // Registered colliders and bodies, in the order they came: new entries
    // take their ids in this order.
    std::vector<Component*> registered;
    bool layout_dirty = false;
    unsigned next_id = 1;
    std::vector<std::uint64_t> overlaps;
    std::vector<std::uint64_t> touches;
    // Ids of the dynamic bodies asleep after the last step.
    std::vector<unsigned> sleeping;
    // Bullet's broad phase grows its trees one insertion at a time and barely
    // tidies them, so a freshly built scene queries slowly: once enough new
    // shapes have settled into its tree of resting shapes, it is rebuilt.
    std::size_t added_since_rebalance = 0;
    int steps_until_rebalance = -1;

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

    static Rigidbody* first_body(const Object& o) {
        for (const auto& c : o.components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->m_registered) return rb;
        return nullptr;
    }

    static Collider* main_collider(const Object& o) {
        Collider* trigger = nullptr;
        for (const auto& c : o.components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->m_registered) {
                if (!col->is_trigger) return col;
                if (!trigger) trigger = col;
            }
        return trigger;
    }

    static Rigidbody* carrier_of(const Object& o) {
        for (const Object* p = &o; p; p = p->parent())
            if (Rigidbody* rb = first_body(*p)) return rb;
        return nullptr;
    }

    void refresh() {
        if (!layout_dirty) return;
        layout_dirty = false;
        std::unordered_set<const Component*> wanted;
        for (Component* comp : registered) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp)) {
                if (first_body(rb->object()) != rb) continue;
                ensure(*rb, main_collider(rb->object()), rb->is_kinematic ? Kind::Kinematic : Kind::Dynamic, nullptr);
                wanted.insert(rb);
                continue;
            }
            auto* c = static_cast<Collider*>(comp);
            Rigidbody* carrier = carrier_of(c->object());
            if (carrier && &carrier->object() == &c->object() && main_collider(c->object()) == c) continue;
            ensure(*c, c, carrier ? Kind::Carried : Kind::Static, carrier);
            wanted.insert(c);
        }
        // In id order, so Bullet sees the same removals in every run.
        std::vector<const Component*> stale;
        for (const auto& e : entries)
            if (const Component* key = e->key(); !wanted.contains(key)) stale.push_back(key);
        for (const Component* key : stale) erase(key);
    }

    void ensure(Component& key, Collider* collider, Kind kind, Rigidbody* carrier) {
        Entry* e = find(&key);
        if (e && e->collider == collider && e->carrier == carrier) {
            if ((e->kind == Kind::Dynamic || e->kind == Kind::Kinematic) && e->kind != kind) {
                e->kind = kind;
                rebuild(*e);
            }
            return;
        }
        // A new shape or a new carrier is a new collider as far as pairs go.
        if (e) erase(&key);
        auto made = std::make_unique<Entry>();
        made->id = next_id++;
        made->kind = kind;
        made->body = dynamic_cast<Rigidbody*>(&key);
        made->collider = collider;
        made->carrier = carrier;
        e = made.get();
        entries.push_back(std::move(made));
        ++added_since_rebalance;
        by_component[&key] = e;
        rebuild(*e);
    }

    // A collider or body joins the world at the next refresh.
    void enlist(Component& c, bool& registered_flag) {
        if (registered_flag) return;
        registered_flag = true;
        registered.push_back(&c);
        layout_dirty = true;
    }

    void delist(Component& c, bool& registered_flag) {
        if (!registered_flag) return;
        registered_flag = false;
        std::erase(registered, &c);
        erase(&c);
        // An entry that used it keeps its Bullet object until the next
        // refresh, but must not point at it meanwhile.
        for (auto& e : entries) {
            if (e->collider == &c) e->collider = nullptr;
            if (e->carrier == &c) e->carrier = nullptr;
        }
        layout_dirty = true;
    }

    void erase(const Component* key) {
        Entry* e = find(key);
        if (!e) return;
        by_component.erase(key);
        remove_from_world(*e);
        std::erase_if(entries, [e](const std::unique_ptr<Entry>& p) { return p.get() == e; });
    }

    // --- building Bullet objects ---------------------------------------------

    std::unique_ptr<btCollisionShape> make_shape(Entry& e) {
        const ShapeParams& p = e.shape_params;
        const Vec3 s = glm::abs(p.scale);
        e.offset = p.center * p.scale;
        if (!e.collider) return std::make_unique<btEmptyShape>();
        switch (p.kind) {
        case Collider::Shape::Box: {
            const Vec3 half = glm::max(glm::abs(p.size) * s * 0.5f, Vec3(k_min_extent));
            auto box = std::make_unique<btBoxShape>(to_bt(half));
            // Bullet's margin lies inside the box; a thin box needs a thinner one.
            box->setMargin(std::min(btScalar(0.04), std::min({half.x, half.y, half.z}) * btScalar(0.5)));
            return box;
        }
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(std::max(k_min_extent, std::abs(p.radius) * std::max({s.x, s.y, s.z})));
        case Collider::Shape::Capsule: {
            const float r = std::max(k_min_extent, std::abs(p.radius) * std::max(s.x, s.z));
            const float h = std::abs(p.height) * s.y;
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
        }
        }
        return nullptr;
    }

    btTransform pose_of(const Entry& e) const {
        const Transform& t = e.owner().transform();
        const Quat q = t.rotation();
        return btTransform(to_bt(q), to_bt(t.position() + q * e.offset));
    }

    int group_of(const Entry& e) const {
        const bool trig = e.trigger();
        switch (e.kind) {
        case Kind::Static: return trig ? k_static_trigger : k_static_solid;
        case Kind::Carried:
        case Kind::Kinematic: return trig ? k_moved_trigger : k_moved_solid;
        case Kind::Dynamic: return trig ? k_dynamic_trigger : k_dynamic_solid;
        }
        return k_static_solid;
    }

    void rebuild(Entry& e) {
        // A resized body (the crouch) goes on as it was, forces of this step included.
        btVector3 lin(0, 0, 0), ang(0, 0, 0), force(0, 0, 0), torque(0, 0, 0);
        if (btRigidBody* old = e.rigid(); old && e.kind == Kind::Dynamic && !old->isStaticOrKinematicObject()) {
            lin = old->getLinearVelocity();
            ang = old->getAngularVelocity();
            force = old->getTotalForce();
            torque = old->getTotalTorque();
        }
        const btTransform last_pose = e.object ? e.object->getWorldTransform() : btTransform::getIdentity();
        remove_from_world(e);
        e.object.reset();

        Object& o = e.owner();
        e.revision = o.transform().revision();
        ShapeParams params = e.shape_params;
        params.scale = o.transform().lossy_scale();
        if (e.collider) read_collider(*e.collider, params);
        if (params.fits())
            e.shape_params = params;
        else
            refuse(e.owner(), "size");
        e.shape = make_shape(e);
        btTransform pose = pose_of(e);
        if (!fits(pose)) {
            refuse(e.owner(), "place");
            pose = last_pose;
        }

        if (e.kind == Kind::Static) {
            e.object = std::make_unique<btCollisionObject>();
            e.object->setCollisionShape(e.shape.get());
            e.object->setWorldTransform(pose);
            e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Static shapes wake nothing; their bounds are updated when they move.
            e.object->setActivationState(ISLAND_SLEEPING);
        } else {
            const bool dynamic = e.kind == Kind::Dynamic;
            if (e.body) e.body_params = read_body(*e.body);
            const btScalar mass = dynamic ? checked_mass(e) : btScalar(0);
            btVector3 inertia(0, 0, 0);
            if (dynamic) e.shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto rb = std::make_unique<btRigidBody>(info);
            // Resting bodies sleep, which makes a settled level cheap; moved
            // kinematic and carried shapes must always be looked at.
            rb->setActivationState(dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
            if (dynamic) {
                rb->setSleepingThresholds(k_sleep_speed, k_sleep_speed);
                rb->setLinearVelocity(lin);
                rb->setAngularVelocity(ang);
                rb->applyCentralForce(force);
                rb->applyTorque(torque);
                if (e.collider) {
                    btVector3 lo, hi;
                    e.shape->getAabb(btTransform::getIdentity(), lo, hi);
                    const btVector3 extent = hi - lo;
                    const btScalar thin = std::min({extent.x(), extent.y(), extent.z()});
                    // Fast bodies sweep so they do not pass through thin floors.
                    rb->setCcdMotionThreshold(thin * btScalar(0.5));
                    rb->setCcdSweptSphereRadius(thin * btScalar(0.4));
                }
            } else {
                rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            e.object = std::move(rb);
        }
        int flags = e.object->getCollisionFlags();
        if (e.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->setFriction(e.collider ? std::max(0.0f, e.collider->friction) : 0.0f);
        e.object->setRestitution(0);
        e.object->setUserIndex(static_cast<int>(e.id));
        e.object->setUserIndex2(static_cast<int>(owner_id(e)));

        // A body without a shape falls but meets nothing.
        const int group = e.collider ? group_of(e) : 0;
        const int mask = e.collider ? mask_of(group) : 0;
        if (btRigidBody* rb = e.rigid()) {
            world.addRigidBody(rb, group, mask);
            if (e.kind == Kind::Dynamic) apply_settings(e);
        } else {
            world.addCollisionObject(e.object.get(), group, mask);
        }
    }

    unsigned owner_id(const Entry& e) const {
        if (e.kind == Kind::Dynamic || e.kind == Kind::Kinematic) return e.id;
        if (e.kind == Kind::Carried)
            if (const Entry* c = find(e.carrier)) return c->id;
        return 0;
    }

    btScalar checked_mass(const Entry& e) const {
        const float m = e.body_params.mass;
        if (m > 0.0f && std::isfinite(m)) return std::max(k_min_mass, m);
        log.warning("Rigidbody on \"" + e.body->object().path() + "\": mass must be above 0; using " +
                    std::to_string(k_min_mass));
        return k_min_mass;
    }

    void apply_mass(Entry& e) {
        btRigidBody* rb = e.rigid();
        const btScalar mass = checked_mass(e);
        btVector3 inertia(0, 0, 0);
        e.shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
    }

    void apply_settings(Entry& e) {
        btRigidBody* rb = e.rigid();
        const BodyParams& p = e.body_params;
        rb->setAngularFactor(btVector3(p.freeze_x ? 0 : 1, p.freeze_y ? 0 : 1, p.freeze_z ? 0 : 1));
        if (p.freeze_x && p.freeze_y && p.freeze_z) rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setDamping(damping_of(p.linear_damping), damping_of(p.angular_damping));
        if (p.use_gravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(to_bt(gravity));
        } else {
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        rb->activate(true);
    }

    // Says what the world refused and kept as it was.
    void refuse(const Object& o, const char* what) const {
        log.warning("Physics: \"" + o.path() + "\" was given a " + what +
                    " that is not finite or is out of range; it keeps its last one");
    }

    // Moves the Bullet object onto its object; a dynamic body keeps its velocity.
    void place(Entry& e) {
        e.revision = e.owner().transform().revision();
        const btTransform pose = pose_of(e);
        if (!fits(pose)) {
            refuse(e.owner(), "place");
            return;
        }
        const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
        const btVector3 old_lo = proxy->m_aabbMin, old_hi = proxy->m_aabbMax;
        e.object->setWorldTransform(pose);
        if (e.kind == Kind::Dynamic) {
            btRigidBody* rb = e.rigid();
            rb->setInterpolationWorldTransform(pose);
            rb->setCenterOfMassTransform(pose);
            rb->activate(true);
        }
        // Bullet would take the move for a velocity of the coming step, and a
        // rider that moves with its carrier would be thrown up or on by it
        // once more; like a moved static shape, a kinematic one only pushes.
        if (e.kind == Kind::Kinematic) e.rigid()->setInterpolationWorldTransform(pose);
        // Queries before the next step see the new place too.
        world.updateSingleAabb(e.object.get());
        // Bullet never looks at a sleeping body next to a static or kinematic
        // shape, so one that moves wakes the bodies where it was and where it is.
        if (e.kind == Kind::Static || e.kind == Kind::Kinematic) {
            wake_bodies_in(old_lo, old_hi);
            wake_bodies_in(proxy->m_aabbMin, proxy->m_aabbMax);
        }
    }

    // What rested on a removed shape must fall.
    void remove_from_world(Entry& e) {
        if (!e.object) return;
        const btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        world.removeCollisionObject(e.object.get());
        // Out of the world it has no bounds left to test against.
        std::erase(sleeping, e.id);
        wake_bodies_in(lo, hi);
    }

    void wake_bodies_in(const btVector3& lo, const btVector3& hi) {
        for (unsigned id : sleeping) {
            Entry* d = find(id);
            if (!d || d->kind != Kind::Dynamic || d->object->isActive()) continue;
            const btBroadphaseProxy* p = d->object->getBroadphaseHandle();
            if (TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) d->object->activate(true);
        }
    }

    // A quarter of the tree new keeps the cost of rebuilding a small share of
    // the inserts; a scene just built is all new.
    void rebalance_when_settled() {
        if (added_since_rebalance > 0 && added_since_rebalance * 4 >= entries.size()) {
            added_since_rebalance = 0;
            // New proxies move to the resting tree this many steps after they came.
            steps_until_rebalance = btDbvtBroadphase::STAGECOUNT;
        }
        if (steps_until_rebalance >= 0 && steps_until_rebalance-- == 0) broadphase.optimize();
    }

    void note_sleeping() {
        sleeping.clear();
        for (auto& e : entries)
            if (e->kind == Kind::Dynamic && !e->object->isActive()) sleeping.push_back(e->id);
    }

    // Catches up with what scripts changed: the object's transform, the body's
    // fields, and (when a setter says so) the collider's.
    void sync(Entry& e, bool collider_changed = false) {
        Object& o = e.owner();
        const unsigned long long rev = o.transform().revision();
        // Most of a level is static and still; this keeps it cheap.
        if (e.kind == Kind::Static && rev == e.revision && !collider_changed) return;
        ShapeParams p = e.shape_params;
        if (rev != e.revision) p.scale = o.transform().lossy_scale();
        if (e.collider && collider_changed) read_collider(*e.collider, p);
        if (e.body && read_body(*e.body).kinematic != (e.kind == Kind::Kinematic)) {
            e.kind = e.body->is_kinematic ? Kind::Kinematic : Kind::Dynamic;
            rebuild(e);
            return;
        }
        if (!(p == e.shape_params)) {
            if (p.fits()) {
                rebuild(e);
                return;
            }
            // Rebuilding would only lose the pairs: the shape stays.
            refuse(e.owner(), "size");
        }
        if (e.kind == Kind::Dynamic) {
            const BodyParams bp = read_body(*e.body);
            if (!(bp == e.body_params)) {
                const bool new_mass = bp.mass != e.body_params.mass;
                e.body_params = bp;
                if (new_mass) apply_mass(e);
                apply_settings(e);
            }
        }
        if (rev != e.revision) {
            if (e.kind == Kind::Carried || e.kind == Kind::Static)
                if (carrier_of(o) != e.carrier) layout_dirty = true;
            place(e);
        }
    }

    // --- queries -------------------------------------------------------------

    // Whether `p` lies inside (or within `r` of) the entry's shape.
    bool contains(const Entry& e, const btVector3& p, btScalar r) const {
        if (!e.collider) return false;
        const btVector3 local = e.object->getWorldTransform().invXform(p);
        switch (e.collider->shape()) {
        case Collider::Shape::Box: {
            const btVector3 half = static_cast<const btBoxShape&>(*e.shape).getHalfExtentsWithMargin();
            const btVector3 clamped(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                                    std::clamp(local.z(), -half.z(), half.z()));
            return (local - clamped).length2() <= r * r;
        }
        case Collider::Shape::Sphere: {
            const btScalar reach = static_cast<const btSphereShape&>(*e.shape).getRadius() + r;
            return local.length2() <= reach * reach;
        }
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const btCapsuleShape&>(*e.shape);
            const btScalar h = cap.getHalfHeight();
            const btVector3 axis(0, std::clamp(local.y(), -h, h), 0);
            const btScalar reach = cap.getRadius() + r;
            return (local - axis).length2() <= reach * reach;
        }
        }
        return false;
    }

    bool accepts(const btBroadphaseProxy* proxy, unsigned mask, bool triggers, const btVector3& origin,
                 btScalar radius) const {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry* e = find(static_cast<unsigned>(co->getUserIndex()));
        if (!e || !e->collider) return false;
        if (e->trigger() && !triggers) return false;
        const int layer = e->owner().layer();
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
        return !contains(*e, origin, radius);
    }

    // The closest accepted hit of a ray (radius 0) or a sphere sweep.
    template <class Base, class Result>
    struct ClosestHit final : Base {
        ClosestHit(const Impl& i, unsigned m, bool t, const btVector3& o, btScalar r)
            : im(i), mask(m), triggers(t), origin(o), radius(r) {}
        const Impl& im;
        unsigned mask;
        bool triggers;
        btVector3 origin;
        btScalar radius;
        const btCollisionObject* object = nullptr;
        btVector3 point{0, 0, 0};  // sweeps only: a ray's point follows from its fraction
        btVector3 normal{0, 0, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return im.accepts(proxy, mask, triggers, origin, radius);
        }
        btScalar addSingleResult(Result& r, bool world_normal) override {
            this->m_closestHitFraction = r.m_hitFraction;
            if constexpr (std::is_same_v<Result, btCollisionWorld::LocalRayResult>) {
                object = r.m_collisionObject;
            } else {
                object = r.m_hitCollisionObject;
                point = r.m_hitPointLocal;
            }
            normal = world_normal ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    bool fill(RaycastHit& hit, const btCollisionObject* co, const btVector3& point, btVector3 normal,
              const btVector3& dir, float distance) const {
        const Entry* e = find(static_cast<unsigned>(co->getUserIndex()));
        if (!e) return false;
        if (normal.dot(dir) > 0) normal = -normal;
        hit.point = to_vec(point);
        hit.normal = to_vec(normal.safeNormalize());
        hit.distance = distance;
        hit.object = &e->owner();
        return true;
    }

    // --- events --------------------------------------------------------------

    // An object that hears of another: the shapes of one object meet the other
    // as one.
    using Heard = std::pair<const Object*, const Object*>;

    // Calls `f(target, other)` for each object that hears of the shape pair
    // `key`: each side's own object, and the body that carries it. Looked up
    // again before every call: a handler may have removed either side.
    template <class F>
    void for_each_hearer(std::uint64_t key, F&& f) const {
        const unsigned ids[2] = {key_low(key), key_high(key)};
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

    // Sorted, for the pairs of live entries among `pairs`.
    std::vector<Heard> heard(const std::vector<std::uint64_t>& pairs) const {
        std::vector<Heard> out;
        for (std::uint64_t k : pairs)
            for_each_hearer(k, [&](const Object& t, const Object& o) { out.emplace_back(&t, &o); });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    void collect(std::vector<std::uint64_t>& now_overlapping, std::vector<std::uint64_t>& now_touching) const {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const Entry* a = find(static_cast<unsigned>(m->getBody0()->getUserIndex()));
            const Entry* b = find(static_cast<unsigned>(m->getBody1()->getUserIndex()));
            if (!a || !b) continue;
            btScalar closest = m->getContactPoint(0).getDistance();
            for (int k = 1; k < points; ++k) closest = std::min(closest, m->getContactPoint(k).getDistance());
            if (a->trigger() || b->trigger()) {
                if (closest < 0) now_overlapping.push_back(pair_key(a->id, b->id));
            } else if (closest < k_touch_distance) {
                now_touching.push_back(pair_key(a->id, b->id));
            }
        }
        for (auto* list : {&now_overlapping, &now_touching}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene)
    : m_scene(scene), m_impl(std::make_unique<Impl>(scene.engine().log())) {
    set_gravity(m_gravity);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* physics_world(Scene& scene) { return scene.system<PhysicsWorld>(); }

void PhysicsWorld::set_gravity(const Vec3& g) {
    if (!within(g, k_max_coordinate)) {
        m_scene.engine().log().warning("Physics: gravity that is not finite or is out of range; it keeps its last one");
        return;
    }
    m_gravity = g;
    m_impl->gravity = g;
    m_impl->world.setGravity(to_bt(g));
    // Bullet leaves sleeping bodies with the old gravity.
    for (auto& e : m_impl->entries)
        if (e->kind == Impl::Kind::Dynamic) m_impl->apply_settings(*e);
}

std::size_t PhysicsWorld::body_count() const { return m_impl->entries.size(); }

void PhysicsWorld::fixed_step(float dt) {
    Impl& im = *m_impl;
    im.refresh();
    for (std::size_t i = 0; i < im.entries.size(); ++i) im.sync(*im.entries[i]);
    im.refresh();

    im.world.stepSimulation(dt, 0);
    im.rebalance_when_settled();
    // Only a step puts bodies to sleep, so this list holds until the next one.
    im.note_sleeping();

    for (auto& e : im.entries) {
        if (e->kind != Impl::Kind::Dynamic || !e->object->isActive()) continue;
        const btTransform& t = e->object->getWorldTransform();
        const Quat q = to_quat(t.getRotation());
        Transform& tr = e->owner().transform();
        tr.set_position(to_vec(t.getOrigin()) - q * e->offset);
        const BodyParams& p = e->body_params;
        if (!(p.freeze_x && p.freeze_y && p.freeze_z)) tr.set_rotation(q);
        e->revision = tr.revision();
    }

    std::vector<std::uint64_t> overlapping, touching;
    im.collect(overlapping, touching);
    std::vector<std::uint64_t> exits, enters, contacts;
    auto both_exist = [&](std::uint64_t k) { return im.find(key_low(k)) && im.find(key_high(k)); };
    std::set_difference(im.overlaps.begin(), im.overlaps.end(), overlapping.begin(), overlapping.end(),
                        std::back_inserter(exits));
    std::erase_if(exits, [&](std::uint64_t k) { return !both_exist(k); });
    std::set_difference(overlapping.begin(), overlapping.end(), im.overlaps.begin(), im.overlaps.end(),
                        std::back_inserter(enters));
    std::set_difference(touching.begin(), touching.end(), im.touches.begin(), im.touches.end(),
                        std::back_inserter(contacts));
    // Who already heard, and who still should: taken before any handler runs.
    const std::vector<Impl::Heard> overlapped = im.heard(im.overlaps), overlapping_now = im.heard(overlapping),
                                   touched = im.heard(im.touches);
    im.overlaps = std::move(overlapping);
    im.touches = std::move(touching);

    enum class Event { TriggerEnter, TriggerExit, ContactEnter };
    struct Sent {
        Event kind;
        const Object* target;
        const Object* other;
        bool operator==(const Sent&) const = default;
    };
    // Objects outlive the step (destruction waits for the end of the frame),
    // so their addresses are safe to compare here.
    std::vector<Sent> sent;
    auto deliver = [&](Event kind, Object& target, Object& other) {
        if (&target == &other || !alive(target) || !alive(other)) return;
        const std::vector<Impl::Heard>& still = kind == Event::TriggerEnter   ? overlapped
                                                : kind == Event::TriggerExit ? overlapping_now
                                                                             : touched;
        if (std::binary_search(still.begin(), still.end(), Impl::Heard{&target, &other})) return;
        // Two shapes of one object that meet the other in the same step.
        const Sent s{kind, &target, &other};
        if (std::find(sent.begin(), sent.end(), s) != sent.end()) return;
        sent.push_back(s);
        switch (kind) {
        case Event::TriggerEnter: m_scene.send_trigger_enter(target, other); break;
        case Event::TriggerExit: m_scene.send_trigger_exit(target, other); break;
        case Event::ContactEnter: m_scene.send_contact_enter(target, other); break;
        }
    };
    for (std::uint64_t k : exits) im.for_each_hearer(k, [&](Object& t, Object& o) { deliver(Event::TriggerExit, t, o); });
    for (std::uint64_t k : enters) im.for_each_hearer(k, [&](Object& t, Object& o) { deliver(Event::TriggerEnter, t, o); });
    for (std::uint64_t k : contacts)
        im.for_each_hearer(k, [&](Object& t, Object& o) { deliver(Event::ContactEnter, t, o); });
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float max_distance, RaycastHit& hit,
                           unsigned layer_mask, bool hit_triggers) {
    const float len = glm::length(dir);
    if (!(len > 1e-6f) || !(max_distance > 0.0f) || !std::isfinite(max_distance) || !std::isfinite(len)) return false;
    m_impl->refresh();
    const btVector3 from = to_bt(origin);
    const btVector3 unit = to_bt(dir / len);
    const btVector3 to = from + unit * max_distance;

    Impl::ClosestHit<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult> cb(*m_impl, layer_mask,
                                                                                            hit_triggers, from, 0);
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m_impl->world.rayTest(from, to, cb);
    if (!cb.object) return false;
    const btScalar d = cb.m_closestHitFraction * max_distance;
    return m_impl->fill(hit, cb.object, from + unit * d, cb.normal, unit, d);
}

bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& dir, float max_distance,
                               RaycastHit& hit, unsigned layer_mask, bool hit_triggers) {
    const float len = glm::length(dir);
    if (!(len > 1e-6f) || !(max_distance > 0.0f) || !(radius > 0.0f) || !std::isfinite(max_distance) ||
        !std::isfinite(len) || !std::isfinite(radius))
        return false;
    m_impl->refresh();
    const btVector3 from = to_bt(origin);
    const btVector3 unit = to_bt(dir / len);

    Impl::ClosestHit<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult> cb(
        *m_impl, layer_mask, hit_triggers, from, radius);
    const btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + unit * max_distance);
    m_impl->world.convexSweepTest(&sphere, start, end, cb, 0);
    if (!cb.object) return false;
    return m_impl->fill(hit, cb.object, cb.point, cb.normal, unit, cb.m_closestHitFraction * max_distance);
}

// --- component side ----------------------------------------------------------

void PhysicsWorld::add_collider(Collider& c) { m_impl->enlist(c, c.m_registered); }

void PhysicsWorld::remove_collider(Collider& c) { m_impl->delist(c, c.m_registered); }

void PhysicsWorld::collider_changed(Collider& c) {
    if (!c.m_registered) return;
    Impl& im = *m_impl;
    im.refresh();
    for (auto& e : im.entries)
        if (e->collider == &c) {
            // A collider that became a trigger may hand a body's shape to another one.
            if (e->shape_params.trigger != c.is_trigger) im.layout_dirty = true;
            im.sync(*e, true);
        }
}

void PhysicsWorld::add_body(Rigidbody& rb) { m_impl->enlist(rb, rb.m_registered); }

void PhysicsWorld::remove_body(Rigidbody& rb) { m_impl->delist(rb, rb.m_registered); }

void PhysicsWorld::body_settings_changed(Rigidbody& rb) {
    if (!rb.m_registered) return;
    m_impl->refresh();
    if (Impl::Entry* e = m_impl->find(&rb)) m_impl->sync(*e);
}

Vec3 PhysicsWorld::body_velocity(const Rigidbody& rb, bool angular) {
    m_impl->refresh();
    const Impl::Entry* e = m_impl->find(&rb);
    if (!e) return Vec3(0.0f);
    const btRigidBody* body = e->rigid();
    return to_vec(angular ? body->getAngularVelocity() : body->getLinearVelocity());
}

void PhysicsWorld::set_body_velocity(Rigidbody& rb, const Vec3& v, bool angular) {
    m_impl->refresh();
    Impl::Entry* e = m_impl->find(&rb);
    if (!e || e->kind != Impl::Kind::Dynamic) return;
    if (!within(v, k_max_coordinate)) {
        m_impl->refuse(rb.object(), angular ? "spin" : "velocity");
        return;
    }
    e->object->activate(true);
    if (angular)
        e->rigid()->setAngularVelocity(to_bt(v));
    else
        e->rigid()->setLinearVelocity(to_bt(v));
}

void PhysicsWorld::teleport_body(Rigidbody& rb) {
    m_impl->refresh();
    if (Impl::Entry* e = m_impl->find(&rb)) m_impl->place(*e);
}

void PhysicsWorld::add_body_force(Rigidbody& rb, const Vec3& f, ForceMode mode) {
    m_impl->refresh();
    Impl::Entry* e = m_impl->find(&rb);
    if (!e || e->kind != Impl::Kind::Dynamic) return;
    if (!(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z))) {
        m_impl->refuse(rb.object(), "force");
        return;
    }
    btRigidBody* body = e->rigid();
    body->activate(true);
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(to_bt(f)); break;
    case ForceMode::Acceleration: body->applyCentralForce(to_bt(f) * body->getMass()); break;
    case ForceMode::Impulse: body->applyCentralImpulse(to_bt(f)); break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + to_bt(f)); break;
    }
}

} // namespace engine
