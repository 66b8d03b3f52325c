#pragma once

#include "engine/core/script.hpp"

namespace game {

// Tells the log when the player touches its object; changes nothing.
class collide final : public engine::Script {
public:
    void on_contact_enter(engine::Object& other) override;
};

} // namespace game
