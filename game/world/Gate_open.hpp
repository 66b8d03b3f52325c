#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Animator;
class AudioSource;
} // namespace engine

namespace game {

// A gate that a switch opens: when the number signalled is its own it plays
// its opening clip (the "open" trigger of its animator) and its sound, once.
// Gates stay open for the rest of the scene.
class Gate_open final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Gate_open>& type);

    // Number of the gate to open, and the request to open it.
    static inline Flag<int> gate{0};
    static inline Flag<bool> gate_toopen{false};
    // Raised when a gate countdown runs out; gates do not close again.
    static inline Flag<bool> gate_toclose{false};

    void start() override;
    void update() override;

private:
    int m_number = 0;
    engine::Animator* m_animator = nullptr;
    engine::AudioSource* m_sound = nullptr;
    bool m_opened = false;
};

} // namespace game
