#include "app/recorder.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/joystick.hpp"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shortest text that reads back as the same float.
std::string exact(float f) {
    char buf[32];
    // to_chars adds no terminator, so the string is cut at `end`; a failed conversion gives an
    // empty string.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// A word of an input file: quoted when it holds a blank or is empty.
std::string quoted(const std::string& word) {
    return word.empty() || word.find_first_of(" \t") != std::string::npos ? "\"" + word + "\"" : word;
}

// Depth first, parent before children: the first joystick that is active and enabled wins, and
// null means there is none below `o`.
const engine::Joystick* find_joystick(const engine::Object& o) {
    if (const auto* j = o.get<engine::Joystick>(); j && j->active_and_enabled()) return j;
    for (const auto& child : o.children())
        if (const engine::Joystick* j = find_joystick(*child)) return j;
    return nullptr;
}

} // namespace

Recorder::~Recorder() {
    // A run that never closed its recording leaves no half of one behind.
    if (m_out.is_open()) {
        m_out.close();
        std::remove(m_part.c_str());
    }
}

bool Recorder::open(const std::string& file, const ReplayStart& start, std::string& error) {
    m_file = file;
    // Written beside the target under a name of its own, and put in its place
    // only when whole: a failed run leaves any earlier file as it was.
    std::string part = file + ".part-XXXXXX";
    const int fd = mkstemp(part.data());
    if (fd < 0) {
        error = file + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    // Readable by others, as a replay meant to be shared is.
    ::fchmod(fd, 0644);
    ::close(fd);
    m_part = part;
    m_out.open(m_part, std::ios::trunc);
    if (!m_out) {
        std::remove(m_part.c_str());
        error = file + ": cannot be written";
        return false;
    }
    m_out << "replay 1\n"
          << "scene " << start.scene << "\n"
          << "seed " << start.seed << "\n"
          << "clock " << start.clock_seconds << " " << start.utc_offset_minutes << " " << start.date_pattern << "\n";
    for (const ReplayStart::Key& k : start.keys) {
        if (const auto* i = std::get_if<std::int32_t>(&k.value))
            m_out << "start-int " << quoted(k.name) << " " << *i << "\n";
        else if (const auto* f = std::get_if<float>(&k.value))
            m_out << "start-float " << quoted(k.name) << " " << exact(*f) << "\n";
        else
            m_out << "start-text " << quoted(k.name) << " " << std::get<std::string>(k.value) << "\n";
    }
    return true;
}

// After 30 quiet frames a key press writes "wait 30" and then its own line. The count is cleared,
// so a second event before the next frame follows with no wait between them.
void Recorder::event(const std::string& line) {
    if (m_quiet_frames > 0) m_out << "wait " << m_quiet_frames << "\n";
    m_quiet_frames = 0;
    m_out << line << "\n";
}

void Recorder::key(const std::string& name, bool down) {
    event(std::string(down ? "press" : "release") + " key " + quoted(name));
}

void Recorder::button(const std::string& name, bool down) {
    event(std::string(down ? "press" : "release") + " button " + quoted(name));
}

void Recorder::control(const engine::Object& control, ControlUse use) {
    const char* verb = use == ControlUse::click ? "click " : use == ControlUse::press ? "hold " : "let-go ";
    event(verb + control.path());
}

void Recorder::command(const std::string& line) { event(line); }

void Recorder::before_frame(engine::Engine& engine) {
    const engine::Scene* scene = engine.scene();
    // A new scene's joystick starts at rest in the replay too.
    if (scene != m_scene) m_joystick = engine::Vec2(0.0f);
    m_scene = scene;
    const engine::Joystick* joystick = nullptr;
    if (scene)
        for (const auto& root : scene->roots())
            if ((joystick = find_joystick(*root))) break;
    // Only a change is written; a held stick adds no lines and its frames go on counting as quiet.
    if (!joystick || joystick->direction() == m_joystick) return;
    m_joystick = joystick->direction();
    event("joystick " + exact(m_joystick.x) + " " + exact(m_joystick.y));
}

// m_frame_time starts at 0, so the first frame with a real length writes its frame-time before any
// wait. Three frames of 0.5 s and one of 0.25 s give "frame-time 0.5", "wait 3", "frame-time
// 0.25", and leave one frame pending.
void Recorder::after_frame(float dt) {
    if (dt != m_frame_time) {
        // The frame just run is the first of the new frame time.
        if (m_quiet_frames > 0) m_out << "wait " << m_quiet_frames << "\n";
        m_quiet_frames = 0;
        m_out << "frame-time " << exact(dt) << "\n";
        m_frame_time = dt;
    }
    ++m_quiet_frames;
}

bool Recorder::close(std::string& error) {
    if (m_quiet_frames > 0) m_out << "wait " << m_quiet_frames << "\n";
    m_quiet_frames = 0;
    m_out.close();
    if (m_out.fail()) {
        std::remove(m_part.c_str());
        error = m_file + ": the replay could not be written whole";
        return false;
    }
    if (std::rename(m_part.c_str(), m_file.c_str()) != 0) {
        error = m_file + ": the replay could not be put in place (" + std::strerror(errno) + ")";
        std::remove(m_part.c_str());
        return false;
    }
    return true;
}

ReplayStart start_of_recording(engine::Engine& engine, const std::string& scene, std::uint32_t seed) {
    ReplayStart start;
    start.scene = scene;
    start.seed = seed;
    // Read once, so the seconds and the UTC offset belong to the same moment.
    const auto now = engine.clock().now();
    start.clock_seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    start.utc_offset_minutes = engine.clock().utc_offset(now).count();
    start.date_pattern = engine.clock().general_pattern();
    for (auto& [name, value] : engine.store().entries()) start.keys.push_back({name, value});
    return start;
}
