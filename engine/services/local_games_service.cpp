/*
 * Keeps achievements and scores both in an SQLite file and in memory, and answers reports through
 * callbacks. A report changes the in-memory maps at once and queues a closure, which the writer
 * thread applies to the database; the outcome returns through m_written, and collect_answers()
 * turns it into an answer. In the browser, collect_answers() does the writing itself. m_mutex
 * guards what the two threads share, and the writer leaves the maps alone. activate() has to open
 * and load the file before the writer starts, since the connection is the writer's from then on.
 */
#include "engine/services/local_games_service.hpp"

#include "engine/store/sqlite.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/store/web_saves.hpp"
#endif

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

constexpr const char* k_file_name = "games.db";

// Achievements and scores only; the saved progress keeps its own file.
constexpr const char* k_schema[] = {
    "CREATE TABLE IF NOT EXISTS achievements("
    "  id TEXT PRIMARY KEY, percent REAL NOT NULL, reached TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS scores("
    "  leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_best ON scores(leaderboard, score DESC)",
};
// How long a write waits for another program's lock before it is tried again later.
constexpr int k_busy_timeout_ms = 250;

// localtime_r fills the tm given here, not the buffer that localtime shares between threads. The
// pattern gives 16 characters for a four-digit year, well within the 32 bytes.
std::string local_date(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

} // namespace

LocalGamesService::LocalGamesService(Log& log, std::filesystem::path data_dir, Clock clock) :
    m_log(log), m_file(std::move(data_dir) / k_file_name), m_clock(std::move(clock)) {}

LocalGamesService::~LocalGamesService() {
    if (m_writer.joinable()) {
        {
            // Set under the mutex, or the writer could test its condition, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        // Every report asked for is in the file before it closes.
        m_writer.join();
    }
#ifdef __EMSCRIPTEN__
    std::unique_lock lock(m_mutex);
    // With the flag set, write_first() puts nothing back in line, so the loop below ends even when
    // the file refuses every write.
    m_stopping = true;
    const bool any = !m_to_write.empty();
    while (!m_to_write.empty()) write_first(lock);
    if (any) write_back_saves();
#endif
    m_db.close();
}

// Works on a local connection and hands it to m_db only when every step went through, so a failed
// try leaves m_db as it was. The local one is also gone before open() moves a damaged file aside.
bool LocalGamesService::attempt(std::string& why, bool& damaged) {
    int rc = SQLITE_OK;
    sqlite::Connection db(m_file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    std::string verdict;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db.get(), k_busy_timeout_ms);
        if ((rc = db.run("PRAGMA journal_mode=WAL")) == SQLITE_OK &&
            (rc = db.run("PRAGMA synchronous=NORMAL")) == SQLITE_OK)
            rc = sqlite::check_integrity(db, verdict);
    }
    if (rc == SQLITE_OK && verdict != "ok") {
        damaged = true;
        why = m_file.string() + ": " + verdict;
        return false;
    }
    // Runs on every start, which IF NOT EXISTS allows. After the first failure the rest are
    // skipped, so rc still holds the code that explains it.
    for (const char* sql : k_schema)
        if (rc == SQLITE_OK) rc = db.run(sql);
    if (rc != SQLITE_OK) {
        // A lock, a full disk or a folder that cannot be written is no reason
        // to set the file aside.
        damaged = sqlite::means_damage(rc);
        why = m_file.string() + ": " + db.reason(rc);
        return false;
    }
    m_db = std::move(db);
    return true;
}

// Makes at most two tries, the second only after a damaged file was moved away. A folder that
// cannot be created is not reported here: the try at opening the file fails and gives the reason.
bool LocalGamesService::open(std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    bool damaged = false;
    if (attempt(why, damaged)) return true;
    if (!damaged) return false;
    const auto aside = move_database_aside(m_file, why);
    if (aside.empty()) return false;
    m_log.warning("Games service: " + m_file.string() + " could not be used and was moved to " + aside.string() +
                  "; achievements and scores start afresh");
    return attempt(why, damaged);
}

// Does nothing once active; after a failure m_active stays false, so a later call tries again.
void LocalGamesService::activate() {
    if (m_active) return;
    std::string why;
    if (!open(why)) {
        m_log.warning("Games service: cannot keep achievements and scores (" + why + ")");
        return;
    }
    load();
    m_active = true;
#ifndef __EMSCRIPTEN__
    m_writer = std::thread([this] { run_writer(); });
#endif
}

void LocalGamesService::load() {
    sqlite::Statement achievements(m_db, "SELECT id, percent FROM achievements");
    while (achievements.row()) m_progress[achievements.text(0)] = achievements.real(1);
    // Gives each board the order report_score() relies on for its search: highest score first, and
    // equal scores in the order they were inserted.
    sqlite::Statement scores(m_db, "SELECT leaderboard, score, reported FROM scores ORDER BY score DESC, rowid");
    while (scores.row()) m_scores[scores.text(0)].push_back({scores.integer(1), scores.text(2)});
}

namespace {

// A write that failed because of the medium or another program, not the
// report itself: it may well go through later.
bool worth_retrying(int rc) {
    // The low byte is the primary result code, so extended codes count too: SQLITE_BUSY_SNAPSHOT,
    // 517, gives 517 & 0xff = 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

} // namespace

// Needs the lock held and a write in line. The write is taken out of the queue before unlocking,
// because write() may add or drop entries while the file is busy, and the main thread need not
// wait for the disk. The lock is held again on return.
bool LocalGamesService::write_first(std::unique_lock<std::mutex>& lock) {
    Write w = std::move(m_to_write.front());
    m_to_write.pop_front();
    lock.unlock();
    w.ok = w.apply(m_db);
    const int rc = sqlite3_errcode(m_db.get());
    if (!w.ok) w.error = m_db.reason(rc);
    lock.lock();
    // Kept at the head of the line and tried again a little later; once
    // the service closes, each gets one last try.
    if (!w.ok && worth_retrying(rc) && !m_stopping) {
        m_retry_error = w.error;
        m_to_write.push_front(std::move(w));
        return false;
    }
    // Reached by a success, by a refusal that another try would not mend, and by any outcome while
    // closing. All count as finished, hence true; w.ok tells them apart.
    m_retry_error.clear();
    m_written.push_back(std::move(w));
    return true;
}

void LocalGamesService::run_writer() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The condition looks at m_stopping alone, so a new report's notification does not cut the
        // pause short, but closing does.
        if (!m_retry_error.empty() && !m_stopping) m_wake.wait_for(lock, k_retry_after, [this] { return m_stopping; });
        m_wake.wait(lock, [this] { return m_stopping || !m_to_write.empty(); });
        // An empty queue here means the service is stopping. If writes are left, the loop goes on
        // until they are gone, and only then does the thread end.
        if (m_to_write.empty()) return;
        write_first(lock);
    }
}

// apply runs on the writer thread, so it should carry copies of its values and not reach into the
// maps. The scene serial is taken now, to tell later whether the asking scene is still there.
void LocalGamesService::write(ReportDone done, std::function<bool(const sqlite::Connection&)> apply) {
    {
        std::lock_guard lock(m_mutex);
        // Bounded: while the file refuses every write, the oldest reports make way.
        if (m_to_write.size() >= static_cast<std::size_t>(k_kept_unwritten)) {
            m_to_write.pop_front();
            ++m_dropped;
        }
        m_to_write.push_back({scene_serial(), std::move(done), std::move(apply), false, {}});
    }
    m_wake.notify_one();
}

void LocalGamesService::collect_answers() {
#ifdef __EMSCRIPTEN__
    // No threads in the browser: the writer's turn comes here, on the main
    // loop, once a frame, and a write that must wait is tried again as late.
    if (const auto now = std::chrono::steady_clock::now(); m_retry_error.empty() || now >= m_retry_at) {
        std::unique_lock lock(m_mutex);
        bool wrote = false;
        while (!m_to_write.empty() && write_first(lock)) wrote = true;
        if (!m_retry_error.empty()) m_retry_at = now + k_retry_after;
        if (wrote) write_back_saves();
    }
#endif
    std::vector<Write> written;
    std::string retry_error;
    int dropped = 0;
    {
        std::lock_guard lock(m_mutex);
        // Taken out in one swap, so the logging and answering below run without the mutex and do
        // not hold up the writer.
        written.swap(m_written);
        retry_error = m_retry_error;
        std::swap(dropped, m_dropped);
    }
    if (!retry_error.empty() && !m_retrying) {
        m_log.warning("Games service: cannot write to " + m_file.string() + " for now (" + retry_error +
                      "); its reports are kept and tried again");
        m_retrying = true;
    } else if (retry_error.empty() && m_retrying && !written.empty()) {
        m_log.message("Games service: wrote the kept reports to " + m_file.string());
        m_retrying = false;
    }
    if (dropped > 0)
        m_log.warning("Games service: " + m_file.string() + " has refused writes for so long that " +
                      std::to_string(dropped) + " of the oldest kept reports were dropped");
    for (auto& w : written) {
        if (!w.ok && !m_write_failed) {
            m_log.warning("Games service: " + m_file.string() + " refused a report: " + w.error);
            m_write_failed = true;
        }
        // The write stands even when its scene has ended; only the answer is left out.
        if (w.scene_serial == scene_serial()) answer_now(std::move(w.done), w.ok);
    }
}

void LocalGamesService::answer_now(ReportDone done, bool ok) {
    answer_later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGamesService::sign_in_silently(SignInDone done) { sign_in(std::move(done)); }

void LocalGamesService::sign_in_interactively(SignInDone done) { sign_in(std::move(done)); }

void LocalGamesService::sign_in(SignInDone done) {
    const SignInStatus status = m_active ? SignInStatus::Success : SignInStatus::InternalError;
    answer_later([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalGamesService::report_progress(const std::string& achievement, double percent, ReportDone done) {
    // Tested before the clamp, which would let NaN through, as NaN is neither below 0 nor above
    // 100.
    if (!m_active || !std::isfinite(percent)) return answer_now(std::move(done), false);
    percent = std::clamp(percent, 0.0, 100.0);
    if (const auto it = m_progress.find(achievement); it == m_progress.end() || percent > it->second)
        m_progress[achievement] = percent;
    // The date is taken when the report is made, not when a delayed write succeeds. The SQL
    // repeats the rule used for the map: 40 reported after 60 changes neither, yet still counts as
    // a success.
    write(std::move(done), [achievement, percent, date = local_date(m_clock())](const sqlite::Connection& db) {
        return sqlite::Statement(db,
                                 "INSERT INTO achievements(id, percent, reached) VALUES(?1, ?2, ?3) "
                                 "ON CONFLICT(id) DO UPDATE SET percent = excluded.percent, reached = excluded.reached "
                                 "WHERE excluded.percent > achievements.percent")
                   .bind(1, achievement)
                   .bind(2, percent)
                   .bind(3, date)
                   .run() == SQLITE_DONE;
    });
}

void LocalGamesService::report_score(std::int64_t score, const std::string& leaderboard, ReportDone done) {
    if (!m_active) return answer_now(std::move(done), false);
    const std::string date = local_date(m_clock());
    auto& board = m_scores[leaderboard];
    // Finds the first lower score, so a new one goes behind its equals: 70 reported to 90, 70, 70,
    // 50 lands just before the 50. A score placed past the limit is cut off again by the resize.
    const auto place = std::upper_bound(board.begin(), board.end(), score,
                                        [](std::int64_t s, const Score& kept) { return s > kept.score; });
    board.insert(place, {score, date});
    if (board.size() > static_cast<std::size_t>(k_kept_scores)) board.resize(k_kept_scores);
    // Trims the table by the same order as the board in memory, so both keep the same scores after
    // a restart.
    write(std::move(done), [score, leaderboard, date](const sqlite::Connection& db) {
        return sqlite::Statement(db, "INSERT INTO scores(leaderboard, score, reported) VALUES(?1, ?2, ?3)")
                       .bind(1, leaderboard)
                       .bind(2, score)
                       .bind(3, date)
                       .run() == SQLITE_DONE &&
               sqlite::Statement(
                   db,
                   "DELETE FROM scores WHERE leaderboard = ?1 AND rowid NOT IN "
                   "(SELECT rowid FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, rowid LIMIT ?2)")
                       .bind(1, leaderboard)
                       .bind(2, std::int64_t{k_kept_scores})
                       .run() == SQLITE_DONE;
    });
}

double LocalGamesService::progress(const std::string& achievement) const {
    const auto it = m_progress.find(achievement);
    return it != m_progress.end() ? it->second : 0.0;
}

std::vector<LocalGamesService::Score> LocalGamesService::best_scores(const std::string& leaderboard, int count) const {
    const auto it = m_scores.find(leaderboard);
    if (it == m_scores.end() || count <= 0) return {};
    const auto& board = it->second;
    return {board.begin(), board.begin() + std::min<std::ptrdiff_t>(count, static_cast<std::ptrdiff_t>(board.size()))};
}

} // namespace engine
