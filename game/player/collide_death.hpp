#pragma once

#include "engine/core/script.hpp"

namespace game {

// A death zone: the player dies on touch, keeping lives and kits, and the
// level asks for a restart a second later.
class collide_death final : public engine::Script {
public:
    void on_trigger_enter(engine::Object& other) override;
    void on_contact_enter(engine::Object& other) override;

private:
    void m_touched(const engine::Object& other);
    engine::Routine m_restart_later();
};

} // namespace game
