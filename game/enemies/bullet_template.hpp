#pragma once

#include "engine/core/script.hpp"

namespace game {

// A bullet that hits the bear and is gone on whatever it touches.
class bullet_template final : public engine::Script {
public:
    void on_contact_enter(engine::Object& other) override;
    void on_trigger_enter(engine::Object& other) override;

private:
    void m_touched(const engine::Object& other);
};

} // namespace game
