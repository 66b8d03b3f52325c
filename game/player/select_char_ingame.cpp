/*
 * Shows one of three character looks by switching groups of model parts, and plays the sword slash
 * on request. start() resets the choice and applies it through ingame_select_char(), which reads
 * int_select_char and sets every part in one pass. The slash is separate: another script raises
 * the static sword_slash flag and late_update() answers it.
 */
#include "game/player/select_char_ingame.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<select_char_ingame> registration("select_char_ingame");

void select_char_ingame::describe(engine::TypeBuilder<select_char_ingame>& type) {
    type.field("source_player", &select_char_ingame::source_player)
        .field("on_sword_slash", &select_char_ingame::on_sword_slash)
        .field("Bear_body", &select_char_ingame::Bear_body)
        .field("Bear_head", &select_char_ingame::Bear_head)
        .field("Bear_rompi", &select_char_ingame::Bear_rompi)
        .field("Girl_body", &select_char_ingame::Girl_body)
        .field("Girl_head", &select_char_ingame::Girl_head)
        .field("Girl_rompi", &select_char_ingame::Girl_rompi)
        .field("Man_body", &select_char_ingame::Man_body)
        .field("Man_head", &select_char_ingame::Man_head)
        .field("Man_hair", &select_char_ingame::Man_hair)
        .field("Man_rompi", &select_char_ingame::Man_rompi)
        .field("int_select_char", &select_char_ingame::int_select_char)
        .op("ingame_select_char", &select_char_ingame::ingame_select_char)
        .op("select", &select_char_ingame::select);
}

void select_char_ingame::start() {
    // Every level starts with the bear, whatever the scene or a run showed before.
    int_select_char = 0;
    // Needed after the reset, since changing the index alone leaves the parts as the scene had
    // them.
    ingame_select_char();
}

void select_char_ingame::ingame_select_char() {
    // An index such as 3 would make all three tests below false and hide the whole model, so it
    // leaves the current look alone.
    if (int_select_char < 0 || int_select_char > 2) return;
    const bool bear = int_select_char == 0, girl = int_select_char == 1, man = int_select_char == 2;
    set_shown(*this, Bear_body, bear);
    set_shown(*this, Bear_head, bear);
    set_shown(*this, Bear_rompi, bear);
    set_shown(*this, Girl_body, girl);
    set_shown(*this, Girl_head, girl);
    set_shown(*this, Girl_rompi, girl);
    set_shown(*this, Man_body, man);
    set_shown(*this, Man_head, man);
    set_shown(*this, Man_hair, man);
    set_shown(*this, Man_rompi, man);
}

// Only raises the flag; the visible parts change when ingame_select_char() runs.
void select_char_ingame::select() { select_char = true; }

void select_char_ingame::late_update() {
    if (!sword_slash) return;
    // Lowered even when no source is set, so an old slash cannot sound once a source appears.
    sword_slash = false;
    if (!has_ref(*this, source_player)) return;
    // A new slash cuts the last one off.
    source_player->stop();
    source_player->set_clip(on_sword_slash);
    source_player->play();
}

} // namespace game
