// The windowed game as a player runs it, measured from outside: frames per
// second of LVL_01 at 1280x720 without vsync next to a loop that only clears
// the screen (same binary, a scene with nothing in it), the time from launch
// to the first presented frame of MENU, and the game's peak resident memory.
// Goals: >= 60 fps and <= 8x the clear-only frame cost; start-up <= 300 ms;
// peak memory <= 200 MB. Without a display it starts its own Xvfb, so the
// software renderer is what gets measured.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int k_frames = 300;

// A private X server for the whole run when there is no display.
class Display {
public:
    Display() {
        if (std::getenv("DISPLAY")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) m_pid = 0;
        close(fds[1]);
        std::string number;
        char c;
        while (m_pid && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~Display() {
        if (!m_pid) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = 0;
};

fs::path game_binary() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "bearblade"; }

struct Report {
    bool ok = false;
    double fps = 0.0;
    double peak_mb = 0.0;
    double first_frame_ms = 0.0;
    std::string output;
};

// Runs the game with `args` plus a fresh data folder and reads its report.
Report run_game(std::vector<std::string> args) {
    static Display display;
    const fs::path data = fs::temp_directory_path() / ("bearblade-bench-" + std::to_string(getpid()));
    fs::remove_all(data);
    args.insert(args.end(), {"--data-dir", data.string()});
    const std::string binary = game_binary().string();
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Report r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto launched = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return r;
    }
    std::array<char, 4096> buf;
    for (ssize_t n; (n = read(fds[0], buf.data(), buf.size())) > 0;) {
        r.output.append(buf.data(), static_cast<std::size_t>(n));
        if (r.first_frame_ms == 0.0 && r.output.find("first frame presented") != std::string::npos)
            r.first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(data);
    long frames = 0;
    const auto at = r.output.find("frames: ");
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos &&
           std::sscanf(r.output.c_str() + at, "frames: %ld, %lf fps after the first, peak memory %lf MB", &frames,
                       &r.fps, &r.peak_mb) == 3;
    return r;
}

// An asset folder with one empty scene: the frame is a clear and a swap.
fs::path empty_assets() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("bearblade-bench-empty-" + std::to_string(getpid()));
        fs::create_directories(d / "scenes");
        std::ofstream(d / "scenes" / "EMPTY.json") << R"({"objects": []})";
        return d;
    }();
    return dir;
}

std::vector<std::string> frames_args(const std::string& scene) {
    return {"--scene", scene, "--frames", std::to_string(k_frames), "--no-vsync", "--size", "1280x720"};
}

void BM_level_frames(benchmark::State& state) {
    Report clear, level;
    for (auto _ : state) {
        auto args = frames_args("EMPTY");
        args.insert(args.end(), {"--assets", empty_assets().string()});
        clear = run_game(args);
        level = run_game(frames_args("LVL_01"));
        if (!clear.ok || !level.ok) {
            state.SkipWithError(("the game did not run: " + (clear.ok ? level.output : clear.output)).c_str());
            return;
        }
        state.SetIterationTime(1.0 / level.fps);
    }
    state.counters["fps"] = level.fps;
    state.counters["clear_only_fps"] = clear.fps;
    state.counters["cost_vs_clear"] = clear.fps / level.fps;
    state.counters["peak_MB"] = level.peak_mb;
}
BENCHMARK(BM_level_frames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_startup_menu(benchmark::State& state) {
    Report r;
    for (auto _ : state) {
        r = run_game({"--scene", "MENU", "--frames", "1"});
        if (!r.ok || r.first_frame_ms == 0.0) {
            state.SkipWithError(("the game did not run: " + r.output).c_str());
            return;
        }
        state.SetIterationTime(r.first_frame_ms / 1000.0);
    }
    state.counters["first_frame_ms"] = r.first_frame_ms;
}
BENCHMARK(BM_startup_menu)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
