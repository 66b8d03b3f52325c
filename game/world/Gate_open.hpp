#pragma once

#include "engine/core/component_ref.hpp"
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

    static inline Flag<int> gate{
        0,
        {"Gate_open::gate",
         "Set by Switch_coll's routine to the number of the gate to open; the Gate_open of that number opens."}};
    static inline Flag<bool> gate_toopen{
        false,
        {"Gate_open::gate_toopen",
         "Request: raised by Switch_coll's routine with Gate_open::gate; the Gate_open of that number opens and "
         "lowers it; lowered when a Gate_open starts."}};
    static inline Flag<bool> gate_toclose{
        false,
        {"Gate_open::gate_toclose",
         "Request: raised by timer_gate when its countdown ends; Gate_open lowers it (gates do not close again)."}};

    void start() override;
    void update() override;

private:
    int m_number = 0;
    engine::ComponentRef<engine::Animator> m_animator;
    engine::ComponentRef<engine::AudioSource> m_sound;
    bool m_opened = false;
};

} // namespace game
