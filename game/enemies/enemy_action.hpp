#pragma once

#include "engine/core/script.hpp"

namespace game {

// The volume in front of a ninja: the bear walking in makes a ninja swing.
class enemy_action final : public engine::Script {
public:
    void on_trigger_enter(engine::Object& other) override;
};

} // namespace game
