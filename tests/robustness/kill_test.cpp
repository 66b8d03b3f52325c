#include "engine/store/store.hpp"
#include "tests/support/database_check.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/simulated_play.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Bumped and flushed at the end of every frame, after whatever the game flushed
// in it: a flush is appended to an ordered log, so the probe's value on restart
// says which frame's flushes are the last ones kept.
constexpr const char* k_probe = "kill_probe";

std::string hex(std::string_view bytes) {
    std::string out;
    char digits[3];
    for (const unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

// A value as one word: its type's letter and its exact value.
std::string encode(const engine::Store::Value& value) {
    char text[64];
    if (const auto* i = std::get_if<std::int32_t>(&value))
        std::snprintf(text, sizeof text, "i%" PRId32, *i);
    else if (const auto* f = std::get_if<float>(&value))
        std::snprintf(text, sizeof text, "f%a", static_cast<double>(*f));
    else
        return "s" + hex(std::get<std::string>(value));
    return text;
}

void write_all(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n <= 0) _exit(5);
        sent += static_cast<std::size_t>(n);
    }
}

// The game, in a child: simulated play from the menu on the store in `dir`.
// After each frame's flush it reports every key that changed ("K key value")
// and the frame ("F probe"); a report is only ever written after its flush
// returned.
[[noreturn]] void play_and_report(const fs::path& dir, std::uint32_t seed, int fd) {
    test::Harness h;
    std::string error;
    auto opened = engine::Store::open(dir, h.log(), &error);
    if (!opened) _exit(3);
    h.engine().set_store(std::move(opened));
    engine::Store& store = h.store();
    if (!h.engine().load_scene_now("MENU")) _exit(4);
    test::SimulatedPlayer player(h.engine(), seed);
    std::map<std::string, std::string> reported;
    for (int probe = store.read_int(k_probe) + 1;; ++probe) {
        player.frame();
        store.write_int(k_probe, probe);
        store.flush();
        if (store.pending_changes() != 0) _exit(6);
        std::string report;
        for (const auto& [key, value] : store.entries()) {
            std::string& last = reported[key];
            if (const std::string now = encode(value); now != last) {
                last = now;
                report += "K " + hex(key) + " " + now + "\n";
            }
        }
        report += "F " + std::to_string(probe) + "\n";
        write_all(fd, report);
    }
}

// What the reports said up to their last whole frame.
struct Reported {
    int frames = 0;
    int probe = 0;
    std::map<std::string, std::string> values; // hex key -> encoded value
};

Reported read_reports(const std::string& text) {
    Reported r;
    std::map<std::string, std::string> pending;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line.starts_with("K ")) {
            const auto space = line.find(' ', 2);
            pending[line.substr(2, space - 2)] = line.substr(space + 1);
        } else if (line.starts_with("F ")) {
            r.probe = std::stoi(line.substr(2));
            ++r.frames;
            for (auto& [key, value] : pending) r.values[key] = value;
            pending.clear();
        }
    }
    return r;
}

int kills_wanted() { return std::getenv("BEARBLADE_MANY_KILLS") ? 200 : 20; }

// Kills the game with SIGKILL at random moments of simulated play, restarting
// it on the same folder after each: the file opens whole, and the last frame
// the game reported as flushed, with every value it reported, is there; a
// later value only for a key the cut frame wrote again.
TEST(Kill, EveryReportedFlushSurvivesSigkillAtRandomMoments) {
    const fs::path dir = test::make_temp_dir("kill");
    std::mt19937 random(1223);
    const int kills = kills_wanted();
    int frames_played = 0;
    int cut_frames_with_newer_values = 0;
    for (int kill_number = 0; kill_number < kills; ++kill_number) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            play_and_report(dir, static_cast<std::uint32_t>(kill_number + 1), fds[1]);
        }
        close(fds[1]);
        // A seeded moment: after some whole frames, then part of a frame.
        const int frames_before_kill = std::uniform_int_distribution<int>(1, 150)(random);
        const auto then = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random));
        std::string text;
        char chunk[4096];
        int seen = 0;
        while (seen < frames_before_kill) {
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            text.append(chunk, static_cast<std::size_t>(n));
            seen = read_reports(text).frames;
        }
        std::this_thread::sleep_for(then);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill_number << ": the game stopped by itself, status " << status;
        const Reported reported = read_reports(text);
        ASSERT_GT(reported.frames, 0) << "kill " << kill_number;
        frames_played += reported.frames;

        ASSERT_EQ(test::integrity_of(dir / "progress.db"), "ok") << "kill " << kill_number;
        engine::Log log;
        std::string error;
        auto store = engine::Store::open(dir, log, &error);
        ASSERT_TRUE(store) << "kill " << kill_number << ": " << error;
        for (const auto& entry : fs::directory_iterator(dir))
            ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << "kill " << kill_number;
        const int probe = store->read_int(k_probe);
        ASSERT_TRUE(probe == reported.probe || probe == reported.probe + 1)
            << "kill " << kill_number << ": reported frame " << reported.probe << ", kept frame " << probe;
        std::map<std::string, std::string> kept;
        for (const auto& [key, value] : store->entries()) kept[hex(key)] = encode(value);
        bool newer = false;
        for (const auto& [key, value] : reported.values) {
            if (key == hex(k_probe)) continue;
            const auto it = kept.find(key);
            ASSERT_NE(it, kept.end()) << "kill " << kill_number << ": key " << key << " is gone";
            ASSERT_EQ(it->second.front(), value.front())
                << "kill " << kill_number << ": key " << key << " changed type";
            newer = newer || it->second != value;
        }
        cut_frames_with_newer_values += newer;
    }
    std::printf("%d kills after %d reported frames; %d cut a frame that had written a key again\n", kills,
                frames_played, cut_frames_with_newer_values);
    fs::remove_all(dir);
}

} // namespace
