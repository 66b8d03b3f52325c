#pragma once

#include "engine/core/script.hpp"

namespace game {

// A harmless bullet: gone on whatever it touches.
class bullets final : public engine::Script {
public:
    void on_contact_enter(engine::Object& other) override;
    void on_trigger_enter(engine::Object& other) override;

private:
    void m_gone();
};

} // namespace game
