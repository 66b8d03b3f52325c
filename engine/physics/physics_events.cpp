// The trigger and contact events of a step.
#include "engine/core/object.hpp"
#include "engine/physics/physics_world_impl.hpp"

#include <iterator>

namespace engine {

using namespace physics_detail;

namespace {

// Solid shapes closer than this count as touching; Bullet keeps contact points
// up to its breaking threshold (0.02), so resting bodies do not flicker.
constexpr float k_touch_distance = 0.01f;

// An object waiting for destruction can still be reached by address, so existing is not enough to
// be sent an event; it must also be active together with its parents.
bool alive(const Object& o) { return !o.destroyed() && o.active_in_hierarchy(); }

// Every shape a swept trigger's cast meets, under the same filters as its
// overlaps: the groups that meet it, and never the body that carries it.
struct CrossedShapes final : btCollisionWorld::ConvexResultCallback {
    // The object must already be in the world, because its broadphase handle is read here for the
    // filter bits.
    CrossedShapes(const btCollisionObject& self, unsigned self_id, std::vector<std::uint64_t>& out) :
        m_self(self), m_self_id(self_id), m_out(out) {
        m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
    }
    // The base class compares groups and masks first. A second user index of 0 means no carrier,
    // so two uncarried shapes (0 and 0) may meet, while two shapes that both hold 7 belong to one
    // body and are refused.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int carrier = m_self.getUserIndex2();
        return other != &m_self && (carrier == 0 || carrier != other->getUserIndex2());
    }
    // Hits are appended as they come, unsorted and possibly repeated; collect() puts them in order
    // and drops the repeats.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        m_out.push_back(pair_key(m_self_id, static_cast<unsigned>(r.m_hitCollisionObject->getUserIndex())));
        // Not the closest only: every shape on the way counts.
        return m_closestHitFraction;
    }

private:
    const btCollisionObject& m_self;
    unsigned m_self_id;
    std::vector<std::uint64_t>& m_out;
};

} // namespace

// Casts each swept trigger from its last recorded pose to its present one and leaves the pairs in
// `crossed` for collect(). A fast trigger can pass a thin shape between two steps without ever
// overlapping it at the end of one.
void PhysicsWorld::Impl::sweep_triggers() {
    crossed.clear();
    for (Entry* entry : swept) {
        Entry& e = *entry;
        if (!e.trigger() || !e.object || !e.shape || !e.shape->isConvex()) continue;
        const btTransform now = e.object->getWorldTransform();
        // The first time round there is no earlier pose, so the trigger only records one. The
        // length is squared: 1e-12 stands for a move of 1e-6 units. A turn on the spot moves no
        // origin and casts nothing.
        if (e.swept_from && (now.getOrigin() - e.swept_from->getOrigin()).length2() > btScalar(1e-12)) {
            CrossedShapes shapes(*e.object, e.id, crossed);
            world.convexSweepTest(static_cast<const btConvexShape*>(e.shape.get()), *e.swept_from, now, shapes, 0);
        }
        // Stored whether or not a cast was made, so the next segment starts exactly where this one
        // ended.
        e.swept_from = now;
    }
}

// Turns shape pairs into (target, other) object pairs. Several shape pairs can give the same two
// objects, so the list is made unique, and it is sorted because deliver() searches it by
// bisection.
std::vector<PhysicsWorld::Impl::Heard> PhysicsWorld::Impl::heard(const std::vector<std::uint64_t>& pairs) const {
    std::vector<Heard> out;
    for (std::uint64_t k : pairs)
        for_each_hearer(k, [&](const Object& t, const Object& o) { out.emplace_back(&t, &o); });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Reads the current pairs from Bullet's manifolds and from `crossed`. Both lists leave here sorted
// and unique, which the set differences in send_events() depend on.
void PhysicsWorld::Impl::collect(std::vector<std::uint64_t>& now_overlapping,
                                 std::vector<std::uint64_t>& now_touching) const {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // An id whose entry has been erased finds nothing, and the manifold is then passed over.
        const Entry* a = find(static_cast<unsigned>(m->getBody0()->getUserIndex()));
        const Entry* b = find(static_cast<unsigned>(m->getBody1()->getUserIndex()));
        if (!a || !b) continue;
        // The deepest point decides for the whole manifold. Distances are negative where shapes
        // penetrate, so the smallest is the deepest.
        btScalar closest = m->getContactPoint(0).getDistance();
        for (int k = 1; k < points; ++k) closest = std::min(closest, m->getContactPoint(k).getDistance());
        if (a->trigger() || b->trigger()) {
            // Triggers need real penetration, solids only nearness: a closest distance of 0.005 is
            // a touch between two solids but no overlap for a trigger.
            if (closest < 0) now_overlapping.push_back(pair_key(a->id, b->id));
        } else if (closest < k_touch_distance) {
            now_touching.push_back(pair_key(a->id, b->id));
        }
    }
    // A pair that was only crossed counts as an overlap for this step, so it gives an enter now
    // and, if it is not met again, an exit the next time.
    for (std::uint64_t k : crossed)
        if (find(key_low(k)) && find(key_high(k))) now_overlapping.push_back(k);
    for (auto* list : {&now_overlapping, &now_touching}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

// Compares this step's pairs with the stored ones, stores the new ones, then tells the objects.
// Shape pairs select the candidates; deliver() decides per object pair whether there is news.
void PhysicsWorld::Impl::send_events(Scene& scene) {
    std::vector<std::uint64_t> overlapping, touching;
    collect(overlapping, touching);
    std::vector<std::uint64_t> exits, enters, contacts;
    auto both_exist = [&](std::uint64_t k) { return find(key_low(k)) && find(key_high(k)); };
    // With stored overlaps {A, B} and present ones {B, C}, the exits are {A} and the enters {C}.
    std::set_difference(overlaps.begin(), overlaps.end(), overlapping.begin(), overlapping.end(),
                        std::back_inserter(exits));
    // A pair that ended because one of its entries was erased sends no exit.
    std::erase_if(exits, [&](std::uint64_t k) { return !both_exist(k); });
    std::set_difference(overlapping.begin(), overlapping.end(), overlaps.begin(), overlaps.end(),
                        std::back_inserter(enters));
    std::set_difference(touching.begin(), touching.end(), touches.begin(), touches.end(), std::back_inserter(contacts));
    // Who already heard, and who still should: taken before any handler runs.
    const std::vector<Heard> overlapped = heard(overlaps), overlapping_now = heard(overlapping),
                             touched = heard(touches);
    overlaps = std::move(overlapping);
    touches = std::move(touching);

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
    // Liveness is asked anew for each delivery, since an earlier handler may have destroyed or
    // deactivated either object.
    auto deliver = [&](Event kind, Object& target, Object& other) {
        if (&target == &other || !alive(target) || !alive(other)) return;
        // The list that makes the event old news: for an enter, those who overlapped before; for
        // an exit, those who still overlap. If an object has two shapes in a trigger and one
        // leaves, the other keeps the exit from being sent.
        const std::vector<Heard>& still = kind == Event::TriggerEnter  ? overlapped
                                          : kind == Event::TriggerExit ? overlapping_now
                                                                       : touched;
        if (std::binary_search(still.begin(), still.end(), Heard{&target, &other})) return;
        // Two shapes of one object that meet the other in the same step.
        const Sent s{kind, &target, &other};
        if (std::find(sent.begin(), sent.end(), s) != sent.end()) return;
        sent.push_back(s);
        switch (kind) {
        case Event::TriggerEnter:
            scene.send_trigger_enter(target, other);
            break;
        case Event::TriggerExit:
            scene.send_trigger_exit(target, other);
            break;
        case Event::ContactEnter:
            scene.send_contact_enter(target, other);
            break;
        }
    };
    // Exits go out before enters, and contacts come last.
    for (std::uint64_t k : exits) for_each_hearer(k, [&](Object& t, Object& o) { deliver(Event::TriggerExit, t, o); });
    for (std::uint64_t k : enters)
        for_each_hearer(k, [&](Object& t, Object& o) { deliver(Event::TriggerEnter, t, o); });
    for (std::uint64_t k : contacts)
        for_each_hearer(k, [&](Object& t, Object& o) { deliver(Event::ContactEnter, t, o); });
}

} // namespace engine
