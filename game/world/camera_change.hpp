#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class AudioListener;
class Object;
} // namespace engine

namespace game {

// Hands the view, and the hearing with it, from the first camera to the
// second one second after it is asked; there is no way back.
class camera_change final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<camera_change>& type);

    engine::ObjectRef cam1;
    engine::ObjectRef cam2;
    // Looked up on the cameras at start.
    engine::ComponentRef<engine::AudioListener> cam1_audiolistener{"cam1_audiolistener"};
    engine::ComponentRef<engine::AudioListener> cam2_audiolistener{"cam2_audiolistener"};

    void start() override;

    void switch_turn_on();
    engine::Routine delay(int int_delay);
};

} // namespace game
