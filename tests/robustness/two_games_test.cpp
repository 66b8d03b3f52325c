#include "engine/store/store.hpp"

#include "engine/core/log.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A first game in a child process: opens the store in `dir`, saves some
// progress, tells the test, and waits for a word before saving once more.
class FirstGame {
public:
    explicit FirstGame(const fs::path& dir) {
        if (pipe(m_ready) != 0 || pipe(m_go) != 0) throw std::runtime_error("no pipe");
        std::fflush(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            engine::Log log;
            auto store = engine::Store::open(dir, log);
            if (!store) _exit(3);
            store->write_int("coins", 700);
            store->flush();
            char c = 1;
            if (write(m_ready[1], &c, 1) != 1 || read(m_go[0], &c, 1) != 1) _exit(4);
            store->write_int("coins", 800);
            store->write_int("sword", 1);
            store->flush();
            store.reset();
            _exit(0);
        }
        char c = 0;
        if (read(m_ready[0], &c, 1) != 1) throw std::runtime_error("the first game did not start");
    }
    ~FirstGame() {
        for (int fd : {m_ready[0], m_ready[1], m_go[0], m_go[1]}) close(fd);
    }
    // Lets it save again and quit; its exit status.
    int finish() {
        const char c = 1;
        if (write(m_go[1], &c, 1) != 1) return -1;
        int status = 0;
        waitpid(m_pid, &status, 0);
        return status;
    }
    void kill_now() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
    int m_ready[2] = {-1, -1};
    int m_go[2] = {-1, -1};
};

// A second game on the same folder is refused, by the store and by the
// program, naming the folder; the first one's progress goes on untouched.
TEST(TwoGames, ASecondGameOnOneFolderIsRefusedAndTheFirstLosesNothing) {
    const fs::path dir = test::make_temp_dir("two-games");
    FirstGame first(dir);

    engine::Log log;
    std::string error;
    EXPECT_EQ(engine::Store::open(dir, log, &error), nullptr);
    EXPECT_NE(error.find("another copy of the game is already using the data folder \"" + dir.string() + "\""),
              std::string::npos)
        << error;
    const test::GameRun second =
        test::run_game({"--headless", "--scene", "MENU", "--frames", "5", "--data-dir", dir.string()});
    EXPECT_NE(second.status, 0);
    EXPECT_NE(second.output.find("another copy of the game is already using the data folder"), std::string::npos)
        << second.output;

    const int status = first.finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto store = engine::Store::open(dir, log, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->read_int("coins"), 800);
    EXPECT_EQ(store->read_int("sword"), 1);
    store.reset();
    fs::remove_all(dir);
}

// The lock is held on the store file itself: deleting whatever else sits in the
// folder lets no second game in.
TEST(TwoGames, DeletingWhatSitsBesideTheStoreLetsNoSecondGameIn) {
    const fs::path dir = test::make_temp_dir("two-games");
    FirstGame first(dir);
    for (const auto& entry : fs::directory_iterator(dir))
        if (!entry.path().filename().string().starts_with("progress.db")) fs::remove_all(entry.path());
    fs::remove_all(dir / "progress.lock");

    engine::Log log;
    std::string error;
    EXPECT_EQ(engine::Store::open(dir, log, &error), nullptr);
    EXPECT_NE(error.find("another copy of the game is already using the data folder"), std::string::npos) << error;

    const int status = first.finish();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto store = engine::Store::open(dir, log, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->read_int("coins"), 800);
    store.reset();
    fs::remove_all(dir);
}

// The lock goes with the process that held it, however it ended.
TEST(TwoGames, AKilledGameLeavesTheFolderFreeForTheNext) {
    const fs::path dir = test::make_temp_dir("two-games");
    {
        FirstGame first(dir);
        first.kill_now();
    }
    engine::Log log;
    std::string error;
    auto store = engine::Store::open(dir, log, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->read_int("coins"), 700);
    store.reset();
    fs::remove_all(dir);
}

} // namespace
