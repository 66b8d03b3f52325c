#pragma once

#include "engine/services/games_service.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

// A games service for headless runs and tests: sign-ins are answered with the
// statuses a test queued, in order (one waits until its answer is queued),
// and every report and view is recorded and answered with success.
class ScriptedGamesService final : public GamesService {
public:
    struct ProgressReport {
        std::string achievement;
        double percent;
    };
    struct ScoreReport {
        std::int64_t score;
        std::string leaderboard;
    };

    // The answer to the oldest waiting sign-in, or else to the next one asked.
    void queue_sign_in_answer(SignInStatus status);

    void activate() override { ++m_activations; }
    void sign_in_silently(SignInDone done) override;
    void sign_in_interactively(SignInDone done) override;
    void report_progress(const std::string& achievement, double percent, ReportDone done) override;
    void report_score(std::int64_t score, const std::string& leaderboard, ReportDone done) override;
    void show_achievements() override { m_views.push_back(GamesView::Achievements); }
    void show_leaderboard() override { m_views.push_back(GamesView::Leaderboard); }

    int activations() const { return m_activations; }
    int silent_sign_ins() const { return m_silent_sign_ins; }
    int interactive_sign_ins() const { return m_interactive_sign_ins; }
    // Sign-ins asked for and not answered yet in this scene.
    std::size_t waiting_sign_ins() const;
    const std::vector<ProgressReport>& progress_reports() const { return m_progress; }
    const std::vector<ScoreReport>& score_reports() const { return m_scores; }
    const std::vector<GamesView>& views_shown() const { return m_views; }

private:
    void sign_in(SignInDone done);
    void answer_waiting();

    std::deque<SignInStatus> m_sign_in_answers;
    struct Waiting {
        unsigned scene_serial;
        SignInDone done;
    };
    std::deque<Waiting> m_waiting;
    int m_activations = 0;
    int m_silent_sign_ins = 0;
    int m_interactive_sign_ins = 0;
    std::vector<ProgressReport> m_progress;
    std::vector<ScoreReport> m_scores;
    std::vector<GamesView> m_views;
};

} // namespace engine
