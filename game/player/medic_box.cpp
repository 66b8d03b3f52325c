#include "game/player/medic_box.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/player/life_script.hpp"
#include "game/player/player_audio.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<medic_box> registration("medic_box");

void medic_box::describe(engine::TypeBuilder<medic_box>& type) {
    type.field("medic", &medic_box::medic)
        .field("medic_audio", &medic_box::medic_audio)
        .field("again", &medic_box::again);
}

void medic_box::start() {
    again = true;
    const int taken = read(engine().store(), keys::medic_true);
    if (taken == 0) set_shown(*this, medic, true);
    if (taken == 1) set_shown(*this, medic, false);
}

void medic_box::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player") || !again) return;
    again = false;
    life_script::add_medic = true;
    player_audio::on_getfish = true;
    // Saved with the count, so a reload while the kit is still in sight cannot
    // offer it a second time.
    auto& store = engine().store();
    write(store, keys::medic_true, 1);
    store.flush();
    if (has_ref(*this, medic_audio)) medic_audio->play();
    start_routine(delay_gone());
}

engine::Routine medic_box::delay_gone() {
    // The kit stays in sight for a moment after it is taken.
    co_await engine::WaitSeconds{1.0f};
    set_shown(*this, medic, false);
}

} // namespace game
