#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class ParticleEmitter;
}

namespace game {

// Sparkles once when the bear first touches a pickup, so taking it is seen.
class pickup_sparkle final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<pickup_sparkle>& type);

    engine::ComponentRef<engine::ParticleEmitter> sparkle;

    void on_trigger_enter(engine::Object& other) override;

private:
    bool m_done = false;
};

} // namespace game
