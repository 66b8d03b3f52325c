/*
 * Declares the sound requests that other scripts raise and the component that answers them. The
 * flags are static, so a raiser needs no reference to a player_audio object, while the source and
 * clip names belong to each instance. A request is a bool and not a queue: raising it twice before
 * the next update() gives one sound.
 */
#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class AudioSource;
}

namespace game {

// The player's sounds: a raised flag plays its clip on one source, cutting
// off the sound before it; flags raised in one frame play in the order below.
class player_audio final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<player_audio>& type);

    // Shared game flags.
    static inline Flag<bool> on_victory{
        false,
        {"player_audio::on_victory",
         "Sound request: raised by collide_finish at the finish; player_audio plays it and lowers it."}};
    // Answered with the get_fish clip, although the request comes from a medic kit.
    static inline Flag<bool> on_getfish{
        false,
        {"player_audio::on_getfish",
         "Sound request: raised by medic_box when the bear takes a kit; player_audio plays it and lowers it."}};
    static inline Flag<bool> on_player_gethit{
        false,
        {"player_audio::on_player_gethit",
         "Sound request: raised by life_script when the bear loses a life; player_audio plays it and lowers it."}};
    static inline Flag<bool> on_wrongklik{
        false,
        {"player_audio::on_wrongklik",
         "Sound request: raised by BuyingSystem when a purchase is refused; player_audio plays it and lowers it."}};
    static inline Flag<bool> on_playerdie{
        false,
        {"player_audio::on_playerdie",
         "Sound request: raised by Bears_hideunhide when the bear dies; player_audio plays it and lowers it."}};
    static inline Flag<bool> on_coinflow{
        false,
        {"player_audio::on_coinflow",
         "Sound request: raised by BuyingSystem and ChestUnlock when coins are credited; player_audio plays it "
         "and lowers it."}};
    static inline Flag<bool> on_axedrop{
        false,
        {"player_audio::on_axedrop",
         "Sound request: raised by weapon_spin as an axe falls; player_audio plays it and lowers it."}};
    static inline Flag<bool> on_jump{
        false,
        {"player_audio::on_jump",
         "Sound request: raised by ThirdPersonCharacter at a ground or air jump; player_audio plays it and lowers "
         "it."}};
    // update() serves this flag before on_jump, so a jump raised in the same frame replaces the
    // shield sound.
    static inline Flag<bool> on_shield{
        false,
        {"player_audio::on_shield",
         "Sound request: raised by life_script when a medic kit saves the bear; player_audio plays it and lowers "
         "it."}};

    // Shared by all the clips below; m_play() stops it before each new clip, so two of them never
    // overlap on it.
    engine::ComponentRef<engine::AudioSource> source_player;
    // The clip names are registered in describe() and passed to set_clip() unchanged, one for each
    // flag above.
    std::string victory;
    std::string get_fish;
    std::string player_gethit;
    std::string wrong_klik;
    std::string player_die;
    std::string coinflow;
    std::string axedrop;
    std::string shield;
    std::string jump;

    void update() override;

private:
    // Takes the flag by reference because it must lower the shared request itself; the clip is
    // only read.
    void m_play(Flag<bool>& request, const std::string& clip);
};

} // namespace game
