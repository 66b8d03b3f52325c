#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class SignInStatus { Success, InternalError, Cancelled };
// The service's own screens.
enum class GamesView { None, Achievements, Leaderboard };

const char* to_string(SignInStatus status);

// A client of an online games service: one player's achievements and
// leaderboard scores. Every answer comes later, at the start of a frame on
// the main thread, never inside the call that asked. Answers still on their
// way when the scene changes are dropped: the scene that asked is gone.
class GamesService {
public:
    using SignInDone = std::function<void(SignInStatus)>;
    using ReportDone = std::function<void(bool)>;

    virtual ~GamesService() = default;

    // Makes this client the one behind the calls below.
    virtual void activate() = 0;
    virtual void sign_in_silently(SignInDone done) = 0;
    // The same, with the service's own sign-in screen.
    virtual void sign_in_interactively(SignInDone done) = 0;
    // Progress in percent, 0 to 100.
    virtual void report_progress(const std::string& achievement, double percent, ReportDone done) = 0;
    virtual void report_score(std::int64_t score, const std::string& leaderboard, ReportDone done) = 0;
    virtual void show_achievements() = 0;
    virtual void show_leaderboard() = 0;

    // Runs the answers that came in since the last frame (the engine calls
    // it at the start of every frame).
    void deliver();
    // Drops the answers not yet delivered (the engine calls it when a scene ends).
    void forget_answers() {
        m_answers.clear();
        ++m_scene_serial;
    }

protected:
    // Called first by deliver(): a backend that works on another thread hands
    // its finished answers over here.
    virtual void collect_answers() {}
    // Queues an answer for the next deliver().
    void answer_later(std::function<void()> answer) { m_answers.push_back(std::move(answer)); }
    // Changes with every scene, so a request kept waiting can tell it outlived its scene.
    unsigned scene_serial() const { return m_scene_serial; }

private:
    std::vector<std::function<void()>> m_answers;
    unsigned m_scene_serial = 0;
};

} // namespace engine
