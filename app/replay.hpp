#pragma once

#include "app/input_script.hpp"
#include "engine/core/clock.hpp"

#include <string>

namespace engine {
class Engine;
class Store;
struct Time;
} // namespace engine

// The clock of a recording and its replays: the recorded start, moved on by
// the game's own time, never by the machine's.
class ReplayClock final : public engine::Clock {
public:
    ReplayClock(const ReplayStart& start, const engine::Time& time) : m_start(start), m_time(time) {}
    std::chrono::system_clock::time_point now() const override;
    std::chrono::minutes utc_offset(std::chrono::system_clock::time_point) const override;
    std::string general_pattern() const override { return m_start.date_pattern; }

private:
    ReplayStart m_start;
    const engine::Time& m_time;
};

// The saved keys a replay starts with, written and flushed.
void write_start_keys(engine::Store& store, const ReplayStart& start);

// The final state of a run as the lines a recording and its replays print:
// the scene, the player's position and a digest of those and every saved key.
std::string final_state(engine::Engine& engine);
