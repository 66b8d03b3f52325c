/*
 * Keeps one scene's Bullet world in step with its colliders and bodies. Calls that read or change
 * a body first run refresh(), so that the entries match the registered components before find()
 * looks one up; a component without an entry is passed over. In fixed_step() object changes go
 * into Bullet, one step is simulated, the poses of dynamic bodies are written back, and events go
 * out last. Numbers outside the accepted range are refused before they reach Bullet.
 */
#include "engine/physics/physics_world.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world_impl.hpp"

#include <unordered_set>

namespace engine {

using namespace physics_detail;

PhysicsWorld::Impl::Impl(Log& l) : log(l) {
    // Random constraint order is off and overlapping pairs are sorted, so the order contacts are
    // solved in depends neither on chance nor on the pair cache's hash layout.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // With this off, a step recomputes bounds only for active objects; whatever moves a sleeping
    // one must update its bounds too.
    world.setForceUpdateAllAabbs(false);
    // The tree of resting shapes is rebuilt whole once a scene settles
    // (rebalance_when_settled); Bullet's own tidying of it at every step
    // walks a share of all of them, a cost that grows with the level.
    broadphase.m_fupdates = 0;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // The filter reads the live pair count from here; while this is null its budget check is
    // skipped.
    filter.pairs = world.getPairCache();
}

PhysicsWorld::Impl::~Impl() {
    // Entries are destroyed before `world`, being declared after it, so each object must leave the
    // world here or the world's destructor would touch freed ones. The watcher is cleared because
    // a transform can outlive this Impl.
    for (auto& e : entries) {
        e->owner().transform().set_watcher(nullptr);
        if (e->object) world.removeCollisionObject(e->object.get());
    }
}

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_impl(std::make_unique<Impl>(scene.engine().log())) {
    // Impl starts with zero gravity; this hands it and Bullet the default.
    set_gravity(m_gravity);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* physics_world(Scene& scene) { return scene.system<PhysicsWorld>(); }

void PhysicsWorld::set_gravity(const Vec3& g) {
    // The limit holds for each axis, not for the length, and NaN fails it.
    if (!within(g, k_max_coordinate)) {
        m_scene.engine().log().warning("Physics: gravity that is not finite or is out of range; it keeps its last one");
        return;
    }
    m_gravity = g;
    m_impl->gravity = g;
    m_impl->world.setGravity(to_bt(g));
    // Bullet leaves sleeping bodies with the old gravity.
    for (Impl::Entry* e : m_impl->bodies)
        if (e->kind == Impl::Kind::Dynamic) m_impl->apply_settings(*e);
}

// Counts entries, so a collider with an entry of its own adds to it just as a body does.
std::size_t PhysicsWorld::body_count() const { return m_impl->entries.size(); }

std::size_t PhysicsWorld::pair_count() const {
    return static_cast<std::size_t>(m_impl->world.getPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::fixed_step(float dt) {
    Impl& im = *m_impl;
    // refresh() runs on both sides of catch_up(), so a layout change made while syncing is settled
    // before the sweep and the step use the entries.
    im.refresh();
    im.catch_up();
    im.refresh();
    im.sweep_triggers();

    // With zero substeps Bullet takes `dt` as one whole step, with no accumulated time and no
    // interpolation.
    im.world.stepSimulation(dt, 0);
    if (im.filter.over_budget && !im.told_pair_budget) {
        im.told_pair_budget = true;
        m_scene.engine().log().warning("Physics: scene \"" + m_scene.name() + "\" has more than " +
                                       std::to_string(k_max_pairs) +
                                       " pairs of touching shapes; shapes past that pass through each other");
    }
    im.rebalance_when_settled();
    // Only a step puts bodies to sleep, so this list holds until the next one.
    im.note_sleeping();

    for (Impl::Entry* e : im.bodies) {
        // Kinematic bodies are led by their objects, and a sleeping body has not moved, so neither
        // is written back.
        if (e->kind != Impl::Kind::Dynamic || !e->object->isActive()) continue;
        const btTransform& t = e->object->getWorldTransform();
        const Quat q = to_quat(t.getRotation());
        Transform& tr = e->owner().transform();
        // Bullet's origin is the shape's centre, so the turned offset is taken off. With offset
        // (0, 1, 0), origin (3, 5, 0) and a quarter turn about z, the offset becomes (-1, 0, 0)
        // and the object lands at (4, 5, 0).
        tr.set_position(to_vec(t.getOrigin()) - q * e->offset);
        const BodyParams& p = e->body_params;
        if (!(p.freeze_x && p.freeze_y && p.freeze_z)) tr.set_rotation(q);
        // Read after both writes, so that this step's own change is not later taken for a script's
        // move.
        e->revision = tr.revision();
    }

    // Handlers may remove objects, so events wait until the loop over `bodies` is done.
    im.send_events(m_scene);
}

void PhysicsWorld::validate(const Scene&) const {
    const Impl& im = *m_impl;
    const std::unordered_set<const Component*> registered(im.registered.begin(), im.registered.end());
    // Equal sizes, together with the find() check on each entry below, rule out stale and shared
    // keys.
    ENGINE_ASSERT(im.by_component.size() == im.entries.size(), "every physics entry is indexed by its component once");
    // Ids start at 1, so 0 lies below the first. Strictly rising ids are what find()'s binary
    // search rests on.
    unsigned last_id = 0;
    for (const auto& e : im.entries) {
        ENGINE_ASSERT(e->id > last_id, "physics entries stay in id order");
        last_id = e->id;
        ENGINE_ASSERT(im.find(e->key()) == e.get(), "every physics entry is indexed by its component once");
        ENGINE_ASSERT(registered.contains(e->key()), "every physics entry stands for a registered collider or body");
        ENGINE_ASSERT(!e->collider || registered.contains(e->collider), "a physics entry's collider is registered");
        ENGINE_ASSERT(!e->body || !e->collider || &e->collider->object() == &e->body->object(),
                      "a body's physics entry has its collider on the body's object");
        ENGINE_ASSERT(!e->owner().destroyed(), "every physics entry's object is alive");
    }
}

// --- component side ----------------------------------------------------------

void PhysicsWorld::add_collider(Collider& c) { m_impl->enlist(c, c.m_registered); }

void PhysicsWorld::remove_collider(Collider& c) {
    // In a teardown the first component to leave drops all entries, which spares the later ones a
    // search each.
    if (m_scene.tearing_down() && !m_impl->registered.empty()) m_impl->drop_everything();
    m_impl->delist(c, c.m_registered);
}

void PhysicsWorld::collider_changed(Collider& c) {
    if (!c.m_registered) return;
    Impl& im = *m_impl;
    im.refresh();
    // Searched by collider, not with find(): a body's entry is keyed by the body, so looking up
    // its collider would miss it.
    for (auto& e : im.entries)
        if (e->collider == &c) {
            // A collider that became a trigger may hand a body's shape to another one.
            if (e->shape_params.trigger != c.is_trigger) im.layout_dirty = true;
            im.sync(*e, true);
        }
}

void PhysicsWorld::add_body(Rigidbody& rb) { m_impl->enlist(rb, rb.m_registered); }

void PhysicsWorld::remove_body(Rigidbody& rb) {
    if (m_scene.tearing_down() && !m_impl->registered.empty()) m_impl->drop_everything();
    m_impl->delist(rb, rb.m_registered);
}

void PhysicsWorld::body_settings_changed(Rigidbody& rb) {
    if (!rb.m_registered) return;
    m_impl->refresh();
    if (Impl::Entry* e = m_impl->find(&rb)) m_impl->sync(*e);
}

// Not const, since refresh() may first have to build the entry of a body just added.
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
    // Bullet does not integrate a sleeping body, so without this the velocity would have no effect
    // until something else woke it.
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
    // Unlike a velocity, a force has no upper limit here; it need only be finite.
    if (!(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z))) {
        m_impl->refuse(rb.object(), "force");
        return;
    }
    btRigidBody* body = e->rigid();
    body->activate(true);
    // Forces add up until the next step; the other two change the velocity at once. For mass 2, a
    // value of 10 and a step of 0.02 s, before damping: Force adds 10 × 0.02 / 2 = 0.1 m/s,
    // Acceleration 0.2, Impulse 5 and VelocityChange 10.
    switch (mode) {
    case ForceMode::Force:
        body->applyCentralForce(to_bt(f));
        break;
    case ForceMode::Acceleration:
        body->applyCentralForce(to_bt(f) * body->getMass());
        break;
    case ForceMode::Impulse:
        body->applyCentralImpulse(to_bt(f));
        break;
    case ForceMode::VelocityChange:
        body->setLinearVelocity(body->getLinearVelocity() + to_bt(f));
        break;
    }
}

} // namespace engine
