#pragma once

#include "game/enemies/arrow_trap.hpp"

namespace game {

// The arrow trap: two seconds after the bear steps in, the arrow shoots from
// its launch point to its target. Every step in schedules its own shot.
class weapon_arrowscript final : public ArrowTrap {
public:
    weapon_arrowscript();

    void on_trigger_enter(engine::Object& other) override;

    engine::Routine delay_start();
};

} // namespace game
