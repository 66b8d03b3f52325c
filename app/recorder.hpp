#pragma once

#include "app/input_script.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input_recorder.hpp"

#include <fstream>
#include <string>

namespace engine {
class Engine;
class Joystick;
class Scene;
} // namespace engine

// Writes a replay while the player plays: the start (scene, seed, clock and
// the saved keys held), then what the player does, frame by frame, as the
// lines of an input file. The format is in docs/replays.md.
class Recorder final : public engine::InputRecorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() override;

    // False with a message when the file cannot be written.
    bool open(const std::string& file, const ReplayStart& start, std::string& error);

    void key(const std::string& name, bool down) override;
    void button(const std::string& name, bool down) override;
    void control(const engine::Object& control, ControlUse use) override;
    // A line of the input file kept as it stands (a check, a saved-key write).
    void command(const std::string& line);

    // Called just before a frame runs: notes the joystick as the frame will see it.
    void before_frame(engine::Engine& engine);
    // Called after a frame ran for `dt` seconds.
    void after_frame(float dt);
    // Writes the last wait and puts the file in place. False with a message
    // when the disk failed; then nothing is left of it.
    bool close(std::string& error);

private:
    void event(const std::string& line);

    std::string m_file;
    std::string m_part; // the file being written, renamed to m_file when whole
    std::ofstream m_out;
    long m_quiet_frames = 0;
    float m_frame_time = 0.0f;
    // The joystick the next frame sees as the replay would have it.
    const engine::Scene* m_scene = nullptr;
    engine::Vec2 m_joystick{0.0f};
};

// A start for a recording of `scene` from the engine as it is now: its seed,
// the clock's present and the store's keys.
ReplayStart start_of_recording(engine::Engine& engine, const std::string& scene, std::uint32_t seed);
