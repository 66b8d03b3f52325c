#pragma once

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
    static inline Flag<bool> on_victory{false};
    static inline Flag<bool> on_getfish{false};
    static inline Flag<bool> on_player_gethit{false};
    static inline Flag<bool> on_wrongklik{false};
    static inline Flag<bool> on_playerdie{false};
    static inline Flag<bool> on_coinflow{false};
    static inline Flag<bool> on_axedrop{false};
    static inline Flag<bool> on_shield{false};

    engine::AudioSource* source_player = nullptr;
    std::string victory;
    std::string get_fish;
    std::string player_gethit;
    std::string wrong_klik;
    std::string player_die;
    std::string coinflow;
    std::string axedrop;
    std::string shield;

    void update() override;

private:
    void m_play(Flag<bool>& request, const std::string& clip);
};

} // namespace game
