/*
 * Checks LocalGamesService against real files in a temporary folder: what it keeps, in which
 * order, and what it does when the file is locked, damaged or impossible to open. Answers never
 * arrive inside the reporting call but through deliver(), which the helpers here call in place of
 * the engine's frames. Many tests destroy the service and open a second one on the same folder,
 * which proves that a value came from the file and not from memory. The old service is reset
 * first, because a plain assignment would build the new one while the old still held the file.
 */
#include "engine/services/local_games_service.hpp"

#include "tests/support/harness.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

namespace {

using engine::LocalGamesService;
using engine::SignInStatus;
using namespace std::chrono_literals;

class LocalGamesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dates are expected as UTC text, so the zone is fixed for the test and put back
        // afterwards. An unset TZ stays distinct from an empty one through the optional.
        if (const char* tz = std::getenv("TZ")) m_tz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (m_tz)
            setenv("TZ", m_tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        std::filesystem::remove_all(dir);
    }

    std::unique_ptr<LocalGamesService> service(const std::filesystem::path& where) {
        // The clock reads the fixture's now at each call, so moving now changes the date of later
        // reports without any waiting.
        auto s = std::make_unique<LocalGamesService>(log, where, [this] { return now; });
        s->activate();
        return s;
    }
    std::optional<SignInStatus> sign_in(LocalGamesService& s) {
        std::optional<SignInStatus> answer;
        // One deliver() has to be enough: an answer that has not come by then is returned as an
        // empty optional, which equals no status.
        s.sign_in_silently([&](SignInStatus status) { answer = status; });
        EXPECT_FALSE(answer) << "never inside the call";
        s.deliver();
        return answer;
    }
    // Frames of a millisecond until the answer comes, at most two seconds of them.
    static bool answer_of(LocalGamesService& s, std::optional<bool>& answer) {
        EXPECT_FALSE(answer) << "never inside the call";
        for (int frame = 0; frame < 2000 && !answer; ++frame) {
            s.deliver();
            if (!answer) std::this_thread::sleep_for(1ms);
        }
        // Running out of time gives false, the same as a refused report.
        return answer.value_or(false);
    }
    bool report_progress(LocalGamesService& s, double percent) {
        std::optional<bool> answer;
        s.report_progress("level", percent, [&](bool ok) { answer = ok; });
        return answer_of(s, answer);
    }
    bool report_score(LocalGamesService& s, std::int64_t score, const std::string& board = "coins") {
        std::optional<bool> answer;
        s.report_score(score, board, [&](bool ok) { answer = ok; });
        return answer_of(s, answer);
    }

    engine::Log log;
    std::filesystem::path dir = test::make_temp_dir("games");
    // 2026-12-23 08:00 UTC
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1798012800);

private:
    std::optional<std::string> m_tz;
};

TEST_F(LocalGamesServiceTest, ProgressOnlyGrowsAndOutlivesTheRun) {
    auto s = service(dir);
    EXPECT_EQ(sign_in(*s), SignInStatus::Success);
    EXPECT_EQ(s->progress("level"), 0.0);
    // Multiplied as float and then widened, so the exact comparisons below also show that the
    // double is stored without loss.
    const double level5 = static_cast<double>(5 * 5.555555f);
    EXPECT_TRUE(report_progress(*s, level5));
    // A lower value is still answered with true, though the higher one stays.
    EXPECT_TRUE(report_progress(*s, 16.666665));
    EXPECT_EQ(s->progress("level"), level5);
    // The file too keeps the higher one.
    s.reset();
    s = service(dir);
    EXPECT_EQ(s->progress("level"), level5);
    // NaN is refused, while a value above the range is accepted and cut to 100.
    EXPECT_FALSE(report_progress(*s, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(report_progress(*s, 250.0));
    EXPECT_EQ(s->progress("level"), 100.0);
    EXPECT_EQ(s->progress("another"), 0.0);
    s.reset();
    EXPECT_EQ(service(dir)->progress("level"), 100.0);
    // Kept apart from the saved progress.
    EXPECT_TRUE(std::filesystem::exists(dir / "games.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / "progress.db"));
}

TEST_F(LocalGamesServiceTest, ScoresAreListedBestFirstWithTheirDate) {
    auto s = service(dir);
    // The clock moves on by a day and five minutes after each score: 10 is dated the 23rd at
    // 08:00, 50 the 24th at 08:05 and 30 the 25th at 08:10. The second 50 then falls on the 26th
    // at 08:15, and of equal scores the earlier comes first.
    for (std::int64_t score : {10, 50, 30}) {
        EXPECT_TRUE(report_score(*s, score));
        now += 24h + 5min;
    }
    EXPECT_TRUE(report_score(*s, 50));
    // The score does not fit in 32 bits, and the board's name would end an SQL string if it were
    // pasted into a statement. It must come back as an ordinary name, with the scores of "coins"
    // untouched.
    EXPECT_TRUE(report_score(*s, 5'000'000'000, "other'); DROP TABLE scores; --"));
    const auto best = s->best_scores("coins", 10);
    ASSERT_EQ(best.size(), 4u);
    EXPECT_EQ(best[0].score, 50);
    EXPECT_EQ(best[0].date, "2026-12-24 08:05");
    EXPECT_EQ(best[1].score, 50);
    EXPECT_EQ(best[1].date, "2026-12-26 08:15");
    EXPECT_EQ(best[2].score, 30);
    EXPECT_EQ(best[3].score, 10);
    EXPECT_EQ(best[3].date, "2026-12-23 08:00");
    EXPECT_EQ(s->best_scores("coins", 2).size(), 2u);
    s.reset();
    s = service(dir);
    EXPECT_EQ(s->best_scores("coins", 10).at(1).date, "2026-12-26 08:15");
    EXPECT_EQ(s->best_scores("other'); DROP TABLE scores; --", 10).at(0).score, 5'000'000'000);
}

TEST_F(LocalGamesServiceTest, OnlyTheBestScoresAreKept) {
    auto s = service(dir);
    // Scores rise, so each new one is the best so far and pushes out the lowest once the board is
    // full. With 20 more than are kept, 1 to 20 go and 21 is the last left.
    for (int score = 1; score <= LocalGamesService::k_kept_scores + 20; ++score) report_score(*s, score);
    const auto best = s->best_scores("coins", 1000);
    ASSERT_EQ(best.size(), static_cast<std::size_t>(LocalGamesService::k_kept_scores));
    EXPECT_EQ(best.front().score, LocalGamesService::k_kept_scores + 20);
    EXPECT_EQ(best.back().score, 21);
    s.reset();
    const auto kept = service(dir)->best_scores("coins", 1000);
    ASSERT_EQ(kept.size(), best.size());
    EXPECT_EQ(kept.back().score, 21);
}

TEST_F(LocalGamesServiceTest, AnAnswerForALeftSceneIsDroppedButTheReportKept) {
    auto s = service(dir);
    bool answered = false;
    s->report_score(42, "coins", [&](bool) { answered = true; });
    // Called before any deliver(), so the answer cannot have been given yet. The pause lets the
    // report be worked on, and the frames after it would hand over an answer that had survived.
    s->forget_answers();
    std::this_thread::sleep_for(50ms);
    for (int frame = 0; frame < 5; ++frame) s->deliver();
    EXPECT_FALSE(answered);
    s.reset();
    EXPECT_EQ(service(dir)->best_scores("coins", 1).at(0).score, 42);
}

// Another program holding games.db (or a full disk) makes the writes wait, not
// vanish: each is kept and tried again until the file takes it.
class LockedGamesFile : public LocalGamesServiceTest {
protected:
    void lock() {
        ASSERT_EQ(sqlite3_open((dir / "games.db").c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so writes
        // from other connections are refused until the COMMIT. The service has to be open before
        // this, as the tests do.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void unlock() {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }
    // Frames until the service has told the log that it waits for the file.
    void until_waiting(LocalGamesService& s) {
        for (int frame = 0; frame < 3000 && !log.contains("tried again"); ++frame) {
            s.deliver();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(log.contains("its reports are kept and tried again"));
    }
    // The second connection, open only between lock() and unlock().
    sqlite3* other = nullptr;
};

TEST_F(LockedGamesFile, AReportTheFileRefusesIsWrittenOnceItIsFree) {
    auto s = service(dir);
    lock();
    std::optional<bool> answer;
    s->report_score(700, "coins", [&](bool ok) { answer = ok; });
    until_waiting(*s);
    // Still no answer at all, rather than false: a report that waits has not failed.
    EXPECT_FALSE(answer);
    unlock();
    EXPECT_TRUE(answer_of(*s, answer));
    EXPECT_TRUE(log.contains("wrote the kept reports"));
    s.reset();
    const auto best = service(dir)->best_scores("coins", 1);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].score, 700);
}

TEST_F(LockedGamesFile, WhileTheFileRefusesEverythingTheNewestReportsAreKept) {
    auto s = service(dir);
    lock();
    // This first report brings the service into its waiting state, so the ones that follow pile up
    // behind it. A null callback is allowed for a report nobody waits on.
    s->report_score(0, "coins", nullptr);
    until_waiting(*s);
    // Scores 0 to k_reports - 1 make ten more than may wait, so the oldest, 0 to 9, are dropped
    // and 10 is the lowest kept. The count below also needs k_kept_scores to be no smaller than
    // k_kept_unwritten, or the board itself would cut the list.
    constexpr int k_reports = LocalGamesService::k_kept_unwritten + 10;
    for (int score = 1; score < k_reports; ++score) s->report_score(score, "coins", nullptr);
    s->deliver();
    EXPECT_TRUE(log.contains("10 of the oldest kept reports were dropped"));
    unlock();
    // No deliver() runs after the unlock, so what still waits must be written by the time the
    // service is gone.
    s.reset();
    const auto kept = service(dir)->best_scores("coins", k_reports);
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(LocalGamesService::k_kept_unwritten));
    EXPECT_EQ(kept.front().score, k_reports - 1);
    EXPECT_EQ(kept.back().score, 10);
}

TEST_F(LocalGamesServiceTest, ADamagedFileIsMovedAsideAndANewOneStarts) {
    // These bytes lack SQLite's file header, so the file cannot be read as a database at all.
    std::ofstream(dir / "games.db") << std::string(4096, 'x');
    auto s = service(dir);
    EXPECT_EQ(sign_in(*s), SignInStatus::Success);
    EXPECT_TRUE(report_score(*s, 7));
    EXPECT_TRUE(log.contains("could not be used and was moved to"));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        aside += entry.path().filename().string().starts_with("games.db.corrupt-");
    EXPECT_EQ(aside, 1);
}

// As the saved progress does: a file whose pages fail the integrity check is
// set aside byte for byte, and a folder in its place is no damaged file.
TEST_F(LocalGamesServiceTest, AFileFailingTheIntegrityCheckIsMovedAsideWhole) {
    {
        // The scope closes the service before the file is read, and 300 reports over three boards
        // make it several pages long.
        auto s = service(dir);
        for (int i = 0; i < 300; ++i) EXPECT_TRUE(report_score(*s, i, "board" + std::to_string(i % 3)));
    }
    const auto file = dir / "games.db";
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // SQLite stores its page size big-endian at offset 16: bytes 0x10 and 0x00 give 4096.
    const std::size_t page = static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    // Overwrites the start of the third page, bytes 8192 to 8291 with pages of 4096. The header on
    // the first page stays intact, so the damage lies deeper than in the test above.
    for (std::size_t i = 2 * page; i < 2 * page + 100; ++i) bytes[i] = static_cast<char>(0xff);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    auto s = service(dir);
    EXPECT_EQ(sign_in(*s), SignInStatus::Success);
    // The new file starts empty; nothing is carried over from the damaged one.
    EXPECT_TRUE(s->best_scores("board0", 1).empty());
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Side files of the database may be moved under the same prefix, so they are left out and
        // only the main file is counted.
        if (name.starts_with("games.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes);
}

TEST_F(LocalGamesServiceTest, AFolderInTheFilesPlaceIsLeftAsItIs) {
    std::filesystem::create_directories(dir / "games.db");
    auto s = service(dir);
    // Sign-in reports the failure, and the folder is neither renamed nor replaced.
    EXPECT_EQ(sign_in(*s), SignInStatus::InternalError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "games.db"));
    EXPECT_FALSE(log.contains("moved to"));
}

TEST_F(LocalGamesServiceTest, WithoutAFileSignInFailsAndReportsAreRefused) {
    // A plain file where the folder should be, so games.db cannot be created beneath it. Reports
    // are then answered with false through deliver() as usual, and reading gives an empty list.
    std::ofstream(dir / "not-a-folder") << "x";
    auto s = service(dir / "not-a-folder");
    EXPECT_EQ(sign_in(*s), SignInStatus::InternalError);
    EXPECT_FALSE(report_progress(*s, 50.0));
    EXPECT_FALSE(report_score(*s, 5));
    EXPECT_TRUE(s->best_scores("coins", 10).empty());
    EXPECT_TRUE(log.contains("Games service: cannot keep achievements and scores"));
    EXPECT_TRUE(std::filesystem::exists(dir / "not-a-folder"));
}

TEST_F(LocalGamesServiceTest, TheViewsOpenForTheGameToShow) {
    auto s = service(dir);
    EXPECT_EQ(s->open_view(), engine::GamesView::None);
    s->show_achievements();
    EXPECT_EQ(s->open_view(), engine::GamesView::Achievements);
    // Showing a second view replaces the first without a close between them, as only one is open
    // at a time.
    s->show_leaderboard();
    EXPECT_EQ(s->open_view(), engine::GamesView::Leaderboard);
    s->close_view();
    EXPECT_EQ(s->open_view(), engine::GamesView::None);
}

} // namespace
