// Platform services on the main thread: what a frame pays while pictures
// download (the hand-over of finished transfers), what a level finish pays to
// keep a score and a progress report on the device, and how long the worker
// needs for the largest picture it accepts. Goal: no frame pays more than
// 1 ms for any of them (p99 and max beside the median).
#include "bench/timings.hpp"
#include "engine/net/curl_http_client.hpp"
#include "engine/net/sdl_image_decoder.hpp"
#include "engine/services/local_games_service.hpp"
#include "tests/support/http_server.hpp"
#include "tests/support/picture_files.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Eight 300 x 200 pictures always on their way from a loopback server; each
// iteration is one frame's hand-over, the frames 2 ms apart.
void BM_DeliverWhileDownloading(benchmark::State& state) {
    test::HttpServer server;
    server.on("/images/coba.jpg", {200, {}, test::picture_file(300, 200, test::PictureFormat::Jpeg)});
    engine::CurlHttpClient http(std::make_unique<engine::SdlImageDecoder>());
    std::vector<std::shared_ptr<const engine::HttpRequest>> requests(8);
    long pictures = 0;
    bench::Timings timings;
    for (auto _ : state) {
        for (auto& r : requests) {
            if (r && r->done()) pictures += r->succeeded();
            if (!r || r->done()) r = http.get_picture(server.url("/images/coba.jpg"));
        }
        timings.start();
        http.deliver();
        state.SetIterationTime(timings.stop());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (pictures == 0) state.SkipWithError("no picture arrived");
    state.counters["pictures"] = static_cast<double>(pictures);
    timings.report(state);
}
BENCHMARK(BM_DeliverWhileDownloading)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A level finish: one progress report and one score, answered next frame.
void BM_LevelFinishReports(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("bearblade_games_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        engine::Log log;
        engine::LocalGamesService games(log, dir);
        games.activate();
        bench::Timings timings;
        double percent = 0.0;
        std::int64_t score = 0;
        for (auto _ : state) {
            timings.start();
            games.report_progress("level", percent += 0.001, {});
            games.report_score(++score, "coins", {});
            games.deliver();
            state.SetIterationTime(timings.stop());
        }
        timings.report(state);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFinishReports)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The largest picture a download may bring, decoded on the worker.
void BM_DecodeLargestPicture(benchmark::State& state) {
    const int side = engine::SdlImageDecoder::k_default_max_side;
    const std::string file = test::picture_file(side, side, test::PictureFormat::Jpeg);
    const engine::SdlImageDecoder decoder;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(decoder.decode(bytes, error));
    }
}
BENCHMARK(BM_DecodeLargestPicture)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
