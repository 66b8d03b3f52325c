#pragma once

#include "engine/core/component.hpp"

namespace engine {

// The ears of a scene, usually on its camera. Spatial sounds are heard from
// the first enabled listener on an active object; with none they are silent.
// Turning listeners on and off moves the hearing from one camera to another.
class AudioListener final : public Component {
public:
    // The listener that hears now, or nullptr.
    static const AudioListener* active(const Scene& scene);
};

} // namespace engine
