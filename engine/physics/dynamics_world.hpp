#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// Bullet's dynamics world, whose passes over every collision object in a step
// (bounds, kinematic state, simulation islands) visit only the bodies. A
// level is mostly plain static shapes that never wake, and each of those
// passes would do nothing for them but still cost a visit per shape per step.
// Bodies are visited in the world's own order, and a static shape is given
// once what each step would have given it, so a step comes out as Bullet's.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar dt) override;
    void calculateSimulationIslands() override;

private:
    // The bodies, in the order of the world's object list.
    const std::vector<btCollisionObject*>& bodies();

    std::vector<btCollisionObject*> m_bodies;
    // A removal moves the world's last object into the gap: when that moves
    // a body, the list is read again from the world's.
    bool m_bodies_stale = false;
};

} // namespace engine
