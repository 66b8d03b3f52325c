#pragma once

#include "engine/core/script.hpp"

namespace game {

// Fire: a touch by the player costs every life at once.
class collide_fire final : public engine::Script {
public:
    void on_trigger_enter(engine::Object& other) override;
    void on_contact_enter(engine::Object& other) override;

private:
    void m_touched(const engine::Object& other);
};

} // namespace game
