#include "app/replay.hpp"

#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace {

std::string exact(float f) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// FNV-1a, 64 bits: the same text gives the same digest on every machine.
std::uint64_t digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    // Read as unsigned char because the sign of plain char differs between platforms, which would
    // change the digest for bytes above 127.
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::chrono::system_clock::time_point ReplayClock::now() const {
    using Clock = std::chrono::system_clock;
    // The start is checked when the replay is read, but a recording starts
    // from the machine's clock and a run may be long: the sum is kept within
    // what the clock holds rather than left to wrap.
    const auto latest = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch());
    const std::int64_t start = std::clamp<std::int64_t>(m_start.clock_seconds, 0, latest.count());
    // A second short of the end, so rounding the double cannot step past it.
    const double room = static_cast<double>(std::max<std::int64_t>(latest.count() - start - 1, 0));
    const double since = std::clamp(m_time.unscaled_since_start, 0.0, room);
    return Clock::time_point(std::chrono::seconds(start)) +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(since));
}

// Ignores the time asked about, so the offset stays as recorded for the whole run.
std::chrono::minutes ReplayClock::utc_offset(std::chrono::system_clock::time_point) const {
    return std::chrono::minutes(m_start.utc_offset_minutes);
}

void write_start_keys(engine::Store& store, const ReplayStart& start) {
    for (const ReplayStart::Key& k : start.keys) {
        if (const auto* i = std::get_if<std::int32_t>(&k.value))
            store.write_int(k.name, *i);
        else if (const auto* f = std::get_if<float>(&k.value))
            store.write_float(k.name, *f);
        else
            store.write_string(k.name, std::get<std::string>(k.value));
    }
    store.flush();
}

std::string final_state(engine::Engine& engine) {
    const engine::Scene* scene = engine.scene();
    const engine::Object* player = scene ? scene->find("Player") : nullptr;
    std::string player_at = "none";
    if (player) {
        const engine::Vec3 p = player->transform().position();
        player_at = exact(p.x) + " " + exact(p.y) + " " + exact(p.z);
    }
    std::string state = "scene " + (scene ? scene->name() : std::string("(none)")) + "\nplayer " + player_at + "\n";
    for (const auto& [key, value] : engine.store().entries()) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            state += "int " + key + " " + std::to_string(*i) + "\n";
        else if (const auto* f = std::get_if<float>(&value))
            state += "float " + key + " " + exact(*f) + "\n";
        else
            state += "text " + key + " " + std::get<std::string>(value) + "\n";
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, digest(state));
    return "final scene: " + (scene ? scene->name() : std::string("(none)")) + "\nfinal player: " + player_at +
           "\nfinal digest: " + hex + "\n";
}
