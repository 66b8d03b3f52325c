#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Text;
} // namespace engine

namespace game {

// A countdown shown as "0M:SS" that asks the gates to close when it runs out.
// It runs while `gate_timer` is up; no level raises it, so gates stay open.
class timer_gate final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<timer_gate>& type);

    static inline Flag<bool> gate_timer{
        false,
        {"timer_gate::gate_timer",
         "Runs the gate countdown while up; raised by no script; lowered by timer_gate when it starts and when "
         "the countdown ends."}};

    engine::ComponentRef<engine::Text> gate_timertext;
    float gateTime = 60.0f;

    void start() override;
    void update() override;

    // Bound by scenes; the countdown length comes from the scene alone.
    void apply_gatetime() {}

private:
    bool m_counting = false;
    double m_start_time = 0.0;
};

} // namespace game
