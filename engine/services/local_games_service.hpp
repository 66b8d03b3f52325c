#pragma once

#include "engine/core/log.hpp"
#include "engine/services/games_service.hpp"
#include "engine/store/sqlite.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The games service kept on the device: achievements and leaderboard scores
// in games.db beside the saved progress, shown by the game's own views. It
// answers like a remote service, a frame or so later: the file is written on
// a thread of its own, so a report never stalls a frame, and the views read
// a copy kept in memory. The player is always signed in once the file is
// open; without it, sign-in answers an internal error and reports fail.
class LocalGamesService final : public GamesService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    struct Score {
        std::int64_t score;
        std::string date; // local time, "YYYY-MM-DD HH:MM"
    };

    // Best scores kept per leaderboard; lower ones make way.
    static constexpr int k_kept_scores = 100;
    // Reports kept in memory while the file refuses them (locked by another
    // program, a full disk), tried again every k_retry_after; past this many
    // the oldest make way.
    static constexpr int k_kept_unwritten = 64;
    static constexpr std::chrono::milliseconds k_retry_after{500};

    LocalGamesService(Log& log, std::filesystem::path data_dir, Clock clock = std::chrono::system_clock::now);
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;
    ~LocalGamesService() override;

    // Opens games.db (a file that cannot be used is moved aside, and a fresh one starts).
    void activate() override;
    void sign_in_silently(SignInDone done) override;
    void sign_in_interactively(SignInDone done) override;
    // Progress only grows: a smaller report changes nothing.
    void report_progress(const std::string& achievement, double percent, ReportDone done) override;
    void report_score(std::int64_t score, const std::string& leaderboard, ReportDone done) override;
    void show_achievements() override { m_view = GamesView::Achievements; }
    void show_leaderboard() override { m_view = GamesView::Leaderboard; }

    // What the views show.
    GamesView open_view() const { return m_view; }
    void close_view() { m_view = GamesView::None; }
    // In percent; 0 for an achievement never reported.
    double progress(const std::string& achievement) const;
    // Best first; equal scores oldest first.
    std::vector<Score> best_scores(const std::string& leaderboard, int count) const;

private:
    // A change to the file, made on the writer thread.
    struct Write {
        unsigned scene_serial;
        ReportDone done;
        std::function<bool(const sqlite::Connection&)> apply;
        bool ok = false;
        std::string error;
    };

    bool open(std::string& why);
    // One try at opening the file; `damaged` when it should be set aside.
    bool attempt(std::string& why, bool& damaged);
    void load();
    void sign_in(SignInDone done);
    void answer_now(ReportDone done, bool ok);
    void write(ReportDone done, std::function<bool(const sqlite::Connection&)> apply);
    // Makes the first write in line; false when it must wait and is kept
    // there to be tried again.
    bool write_first(std::unique_lock<std::mutex>& lock);
    void run_writer();
    void collect_answers() override;

    Log& m_log;
    std::filesystem::path m_file;
    Clock m_clock;
    sqlite::Connection m_db; // the writer's alone while it runs
    GamesView m_view = GamesView::None;
    std::map<std::string, double> m_progress;
    std::map<std::string, std::vector<Score>> m_scores;
    bool m_write_failed = false;
    bool m_retrying = false; // main thread: the wait for the file has been logged
    bool m_active = false;   // the file is open and reports are taken

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Write> m_to_write;
    std::vector<Write> m_written;
    std::string m_retry_error; // why the write at the head of m_to_write waits for another try
    int m_dropped = 0;         // kept reports dropped for the bound since the last frame
    bool m_stopping = false;
    std::thread m_writer;
#ifdef __EMSCRIPTEN__
    // When a write that had to wait is tried again, on the main loop.
    std::chrono::steady_clock::time_point m_retry_at;
#endif
};

} // namespace engine
