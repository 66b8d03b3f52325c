#pragma once

#include "engine/core/script.hpp"

namespace game {

// A volume the character carries at its hands: touching a ledge tagged
// "grab" starts the climb up onto it.
class collide_grab final : public engine::Script {
public:
    void on_trigger_enter(engine::Object& other) override;
};

} // namespace game
