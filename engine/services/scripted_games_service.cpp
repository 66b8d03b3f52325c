/*
 * Pairs sign-in requests with the statuses a test has queued, whichever come first, and records
 * reports for the test to look at. Both queues meet in answer_waiting(), which runs after either
 * one grows; reports bypass them and are answered with success.
 */
#include "engine/services/scripted_games_service.hpp"

#include <algorithm>

namespace engine {

void ScriptedGamesService::queue_sign_in_answer(SignInStatus status) {
    m_sign_in_answers.push_back(status);
    answer_waiting();
}

void ScriptedGamesService::sign_in_silently(SignInDone done) {
    ++m_silent_sign_ins;
    sign_in(std::move(done));
}

void ScriptedGamesService::sign_in_interactively(SignInDone done) {
    ++m_interactive_sign_ins;
    sign_in(std::move(done));
}

void ScriptedGamesService::sign_in(SignInDone done) {
    m_waiting.push_back({scene_serial(), std::move(done)});
    answer_waiting();
}

void ScriptedGamesService::answer_waiting() {
    // Requests from an ended scene go first, or they would use up statuses meant for the present
    // one: with one old request, one new and a single status, the new one gets it.
    std::erase_if(m_waiting, [this](const Waiting& w) { return w.scene_serial != scene_serial(); });
    while (!m_waiting.empty() && !m_sign_in_answers.empty()) {
        answer_later([done = std::move(m_waiting.front().done), status = m_sign_in_answers.front()] {
            if (done) done(status);
        });
        m_waiting.pop_front();
        m_sign_in_answers.pop_front();
    }
}

// Filters by scene because old requests stay in the queue until answer_waiting() next runs.
std::size_t ScriptedGamesService::waiting_sign_ins() const {
    return static_cast<std::size_t>(std::count_if(
        m_waiting.begin(), m_waiting.end(), [this](const Waiting& w) { return w.scene_serial == scene_serial(); }));
}

void ScriptedGamesService::report_progress(const std::string& achievement, double percent, ReportDone done) {
    m_progress.push_back({achievement, percent});
    answer_later([done = std::move(done)] {
        if (done) done(true);
    });
}

void ScriptedGamesService::report_score(std::int64_t score, const std::string& leaderboard, ReportDone done) {
    m_scores.push_back({score, leaderboard});
    answer_later([done = std::move(done)] {
        if (done) done(true);
    });
}

} // namespace engine
