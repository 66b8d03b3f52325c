/*
 * Shows or hides the consent panel by a saved number, where 0 means not yet accepted and 1
 * accepted, and opens the privacy page on request.
 */
#include "game/services/concent_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/links.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<concent_script> registration("concent_script");

void concent_script::describe(engine::TypeBuilder<concent_script>& type) {
    type.field("concent", &concent_script::concent)
        .op("oke", &concent_script::oke)
        .op("goto_privacy", &concent_script::goto_privacy);
}

concent_script::concent_script() : privacy_policy(Links::privacy_page) {}

void concent_script::start() {
    // Creates the key when it is missing, so later starts find a value.
    screen_privacy = load_or_create(engine().store(), keys::privacy);
    // Any other value leaves the panel as the scene has it.
    if (screen_privacy == 0) set_shown(*this, concent, true);
    if (screen_privacy == 1) set_shown(*this, concent, false);
}

void concent_script::oke() {
    auto& store = engine().store();
    // Saved and flushed before the panel goes, so the acceptance is there at the next start.
    // screen_privacy keeps the value loaded by start().
    write(store, keys::privacy, 1);
    store.flush();
    set_shown(*this, concent, false);
}

void concent_script::goto_privacy() { engine().open_url(privacy_policy); }

} // namespace game
