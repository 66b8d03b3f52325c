/*
 * Runs a countdown on a text while the shared flag `gate_timer` is up, then hides the text, raises
 * Gate_open::gate_toclose and lowers its own flag, so that a later raise starts a full new
 * countdown.
 */
#include "game/world/timer_gate.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/state/scene_ref.hpp"
#include "game/world/Gate_open.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

const engine::TypeRegistration<timer_gate> registration("timer_gate");

void timer_gate::describe(engine::TypeBuilder<timer_gate>& type) {
    type.field("gate_timertext", &timer_gate::gate_timertext)
        .field("gateTime", &timer_gate::gateTime)
        .op("apply_gatetime", &timer_gate::apply_gatetime);
}

void timer_gate::start() { gate_timer = false; }

void timer_gate::update() {
    if (!gate_timer) return;
    const double now = engine().time().since_start;
    // Taken once per countdown: without m_counting each update would move the start, and the time
    // left would never fall.
    if (!m_counting) {
        m_start_time = now;
        m_counting = true;
    }
    if (!has_ref(*this, gate_timertext)) return;
    gate_timertext->object().set_active(true);
    const double elapsed = now - m_start_time;
    const double remaining = std::max(0.0, static_cast<double>(gateTime) - elapsed);
    // The casts drop the fraction: 47.5 s left shows as "00:47", 75 s as "01:15".
    const int minutes = static_cast<int>(remaining / 60.0) % 60;
    const int seconds = static_cast<int>(remaining) % 60;
    char shown[16];
    std::snprintf(shown, sizeof shown, "0%d:%02d", minutes, seconds);
    gate_timertext->text = shown;
    if (elapsed < gateTime) return;
    gate_timertext->object().set_active(false);
    Gate_open::gate_toclose = true;
    gate_timer = false;
    m_counting = false;
}

} // namespace game
