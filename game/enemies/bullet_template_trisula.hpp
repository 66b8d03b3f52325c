#pragma once

#include "engine/core/script.hpp"

namespace game {

// A weapon that stays whole: each new touch of the bear is a hit.
class bullet_template_trisula final : public engine::Script {
public:
    void on_contact_enter(engine::Object& other) override;
    void on_trigger_enter(engine::Object& other) override;

private:
    void m_touched(const engine::Object& other);
};

} // namespace game
