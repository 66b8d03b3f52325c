#pragma once

#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// What a bullet or a trap weapon does when it touches something is its own;
// what counts as a touch is shared. They are trigger volumes, so that a hit
// costs the bear a life without shoving it: a touch is a contact, or entering
// something solid. Passing through another volume (a fire zone, a checkpoint)
// is no touch.
class BulletContact : public engine::Script {
public:
    void on_contact_enter(engine::Object& other) final;
    void on_trigger_enter(engine::Object& other) final;

private:
    virtual void m_touched(const engine::Object& other) = 0;
};

} // namespace game
