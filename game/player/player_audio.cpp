/*
 * Turns request flags raised by other scripts into sound. Each frame update() hands every flag
 * with its clip to m_play(), which lowers the flag and restarts the one source.
 */
#include "game/player/player_audio.hpp"

#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<player_audio> registration("player_audio");

void player_audio::describe(engine::TypeBuilder<player_audio>& type) {
    type.field("source_player", &player_audio::source_player)
        .field("victory", &player_audio::victory)
        .field("get_fish", &player_audio::get_fish)
        .field("player_gethit", &player_audio::player_gethit)
        .field("wrong_klik", &player_audio::wrong_klik)
        .field("player_die", &player_audio::player_die)
        .field("coinflow", &player_audio::coinflow)
        .field("axedrop", &player_audio::axedrop)
        .field("shield", &player_audio::shield)
        .field("jump", &player_audio::jump);
}

// Later calls win: with on_victory and on_jump both raised, the victory clip is started and then
// stopped by the jump clip in the same frame.
void player_audio::update() {
    m_play(on_victory, victory);
    m_play(on_getfish, get_fish);
    m_play(on_player_gethit, player_gethit);
    m_play(on_wrongklik, wrong_klik);
    m_play(on_playerdie, player_die);
    m_play(on_coinflow, coinflow);
    m_play(on_axedrop, axedrop);
    m_play(on_shield, shield);
    m_play(on_jump, jump);
}

void player_audio::m_play(Flag<bool>& request, const std::string& clip) {
    if (!request) return;
    // Lowered before the source is checked, so a request made without a source is dropped and does
    // not sound later.
    request = false;
    if (!has_ref(*this, source_player)) return;
    source_player->stop();
    source_player->set_clip(clip);
    source_player->play();
}

} // namespace game
