#pragma once

#include "engine/core/script.hpp"

namespace game {

// Tells the log when the object named "Player" touches its object; changes nothing.
class LVL_01 final : public engine::Script {
public:
    void on_contact_enter(engine::Object& other) override;
};

} // namespace game
