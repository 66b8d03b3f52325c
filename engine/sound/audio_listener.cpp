/*
 * Searches the object tree depth first from the scene's roots, in stored order, and keeps no
 * state, so each call looks afresh.
 */
#include "engine/sound/audio_listener.hpp"

#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"

#include <memory>
#include <vector>

namespace engine {

const TypeRegistration<AudioListener> registration("AudioListener");

namespace {
const AudioListener* first_hearing(const std::vector<std::unique_ptr<Object>>& objects) {
    for (const auto& o : objects) {
        // Skipping here drops the children too: nothing beneath a destroyed or inactive object is
        // searched.
        if (o->destroyed() || !o->active_in_hierarchy()) continue;
        for (const AudioListener* l : o->get_all<AudioListener>())
            if (l->enabled()) return l;
        if (const AudioListener* l = first_hearing(o->children())) return l;
    }
    return nullptr;
}
} // namespace

const AudioListener* AudioListener::active(const Scene& scene) { return first_hearing(scene.roots()); }

} // namespace engine
