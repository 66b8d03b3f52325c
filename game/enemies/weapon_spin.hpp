#pragma once

#include "game/enemies/arrow_trap.hpp"

namespace game {

// The axe trap: the bear stepping in throws the spinning axe from its launch
// point to its target, with one whoosh per throw. Stepping in again while it
// flies changes nothing.
class weapon_spin final : public ArrowTrap {
public:
    weapon_spin();

    void start() override;
    void on_trigger_enter(engine::Object& other) override;

private:
    void m_arrived() override;

    bool sfx_axe = true;
};

} // namespace game
