/*
 * Keeps a list of the rigid bodies beside Bullet's full object list, so the passes of each step
 * can skip plain static shapes. Adding a body extends the list, a removal that may disturb its
 * order marks it stale, and bodies() rebuilds it on the next use. The order must match Bullet's,
 * because island numbers are given out in it.
 */
#include "engine/physics/dynamics_world.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

namespace {

bool is_body(const btCollisionObject* o) { return btRigidBody::upcast(o) != nullptr; }

} // namespace

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (is_body(object)) {
        // Bullet has just appended the object, so appending here keeps the order. A stale list is
        // left alone, as its rebuild will find the body.
        if (!m_bodies_stale) m_bodies.push_back(object);
        return;
    }
    // What every island pass would write on a shape that never moves.
    object->setIslandTag(-1);
    object->setCompanionId(-2);
    object->setHitFraction(btScalar(1));
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    const btCollisionObjectArray& objects = getCollisionObjectArray();
    const int slot = object->getWorldArrayIndex();
    // Checked before Bullet changes the array. With S a static shape and A, B bodies, removing S
    // from [S, A, B] leaves [B, A], so a kept [A, B] would be out of order. If the last object is
    // static too, the bodies stay as they were.
    const bool in_list = slot >= 0 && slot < objects.size() && objects[slot] == object;
    if (!in_list || is_body(object) || is_body(objects[objects.size() - 1])) m_bodies_stale = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

const std::vector<btCollisionObject*>& DynamicsWorld::bodies() {
    if (m_bodies_stale) {
        m_bodies.clear();
        const btCollisionObjectArray& objects = getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (is_body(objects[i])) m_bodies.push_back(objects[i]);
        m_bodies_stale = false;
    }
    return m_bodies;
}

// Static shapes sleep from the start and are never woken: their bounds change
// only when the world moves one, and it updates them then.
void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : bodies())
        if (o->isActive()) updateSingleAabb(o);
}

void DynamicsWorld::saveKinematicState(btScalar dt) {
    for (btCollisionObject* o : bodies()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
    }
}

// Bullet's own pass, over the bodies alone: the island manager numbers only
// the objects that are neither static nor kinematic, in the world's order.
void DynamicsWorld::calculateSimulationIslands() {
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    const std::vector<btCollisionObject*>& movers = bodies();
    int index = 0;
    for (btCollisionObject* o : movers) {
        // Tags must run from 0 without gaps, as they index the union-find elements. For dynamic,
        // kinematic, dynamic the two dynamic bodies get 0 and 1.
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    islands.initUnionFind(index);
    islands.findUnions(getDispatcher(), this);
    btUnionFind& unions = islands.getUnionFind();
    const auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
        // Static and kinematic objects join nothing, so two crates on one floor remain separate
        // islands.
        if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    };
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        unite(m_predictiveManifolds[i]->getBody0(), m_predictiveManifolds[i]->getBody1());
    for (int i = 0; i < m_constraints.size(); ++i)
        if (m_constraints[i]->isEnabled())
            unite(&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB());
    index = 0;
    for (btCollisionObject* o : movers) {
        if (!o->isStaticOrKinematicObject()) {
            // The second walk skips the same objects as the first, so index again names this
            // body's element. Its root becomes the island tag.
            o->setIslandTag(unions.find(index));
            // Bullet later reads m_sz to get from an element back to its object, so it holds the
            // slot in the world's array, not the position in movers. This overwrites the set size,
            // so it must follow the last unite.
            unions.getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

} // namespace engine
