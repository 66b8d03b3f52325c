#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class AudioSource;
class Object;
} // namespace engine

namespace game {

// A medic kit lying in a level. One saved key covers every kit, so a kit once
// taken stays gone in every level until a level is finished.
class medic_box final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<medic_box>& type);

    engine::ObjectRef medic;
    engine::ComponentRef<engine::AudioSource> medic_audio;
    bool again = false;

    void start() override;
    void on_trigger_enter(engine::Object& other) override;

    engine::Routine delay_gone();
};

} // namespace game
