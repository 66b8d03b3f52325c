/*
 * Replays saved inputs through the fuzz drivers, so that an input which once broke a target is
 * tried again in an ordinary test run. Each test asks for the files of its target by name and
 * hands their bytes, or for input and replay files their paths, to the code under test. Except for
 * scenes, a target without saved files passes without trying anything.
 */
#include "fuzz/http_input.hpp"
#include "fuzz/picture_input.hpp"
#include "fuzz/prefab_input.hpp"
#include "fuzz/scene_input.hpp"
#include "fuzz/settings_input.hpp"
#include "fuzz/store_input.hpp"

#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The inputs that once broke a fuzz target, kept where scripts/fuzz files
// them: fuzz/regressions/TARGET. A target with none yet has no folder.
std::vector<std::pair<fs::path, std::string>> regressions(const std::string& target) {
    std::vector<std::pair<fs::path, std::string>> inputs;
    const fs::path dir = fs::path(BEARBLADE_TEST_DIR) / ".." / "fuzz" / "regressions" / target;
    // An empty list makes the callers' loops do nothing; without this check the iterator below
    // would throw for a missing folder.
    if (!fs::is_directory(dir)) return inputs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Binary mode keeps the bytes exactly as saved, without line-ending conversion.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The path goes along for failure messages. Directory order is unspecified, so no test may
        // depend on which input comes first.
        inputs.emplace_back(entry.path(), bytes.str());
    }
    return inputs;
}

// Each loads or fails with a message, and the game goes on.
TEST(FuzzRegressions, EachSceneInputLoadsOrFailsCleanly) {
    // One harness plays all the inputs in turn, so damage left by one can show up in the next or
    // in the plain scene loaded at the end.
    test::Harness h;
    const auto inputs = regressions("scene");
    ASSERT_FALSE(inputs.empty());
    for (const auto& [file, bytes] : inputs) {
        const std::string outcome = fuzz::play_scene_bytes(h.engine(), bytes);
        if (!outcome.empty()) {
            EXPECT_NE(outcome.find(": "), std::string::npos) << file << ": " << outcome;
        }
    }
    h.load_text(R"({"objects":[{"name":"still here"}]})");
    EXPECT_NE(h.scene().find("still here"), nullptr);
}

TEST(FuzzRegressions, EachPrefabInputLoadsOrFailsCleanly) {
    // Declared before the harness, which reads assets from this folder, and so destroyed after it.
    const fuzz::PrefabFolder folder(test::asset_dir());
    test::Harness h({.asset_dir = folder.asset_dir()});
    for (const auto& [file, bytes] : regressions("prefab")) {
        const std::string outcome = fuzz::play_prefab_bytes(h.engine(), folder, bytes);
        if (!outcome.empty()) {
            EXPECT_NE(outcome.find("FUZZ"), std::string::npos) << file << ": " << outcome;
        }
    }
}

TEST(FuzzRegressions, EachStoreFileOpensOrIsRefusedKeepingItsBytes) {
    const fs::path dir = test::make_temp_dir("store-regressions");
    for (const auto& [file, bytes] : regressions("store")) fuzz::open_store_on_bytes(dir, bytes);
    fs::remove_all(dir);
}

TEST(FuzzRegressions, EachPictureDecodesOrIsRefusedWithAReason) {
    for (const auto& [file, bytes] : regressions("picture"))
        fuzz::decode_picture_bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(FuzzRegressions, EachSettingsFileReadsInRangeAndWritesBackTheSame) {
    for (const auto& [file, bytes] : regressions("settings")) EXPECT_TRUE(fuzz::read_settings_bytes(bytes)) << file;
}

TEST(FuzzRegressions, EachHttpResponseEndsTheDownload) {
    const auto inputs = regressions("http");
    // Returns before a server is started when there is nothing to send it.
    if (inputs.empty()) return;
    fuzz::RawHttpServer server;
    const auto client = fuzz::make_fuzz_client();
    for (const auto& [file, bytes] : inputs) fuzz::fetch_response_bytes(*client, server, bytes);
}

// Input and replay files are the program's own: it reads each and ends with
// its usual status.
TEST(FuzzRegressions, EachInputAndReplayFileEndsTheRunWithAStatus) {
    const fs::path data = test::make_temp_dir("script-regressions");
    for (const char* target : {"input", "replay"})
        for (const auto& [file, bytes] : regressions(target)) {
            // The target name doubles as the option, so "replay" becomes "--replay".
            const std::string option = std::string("--") + target;
            std::vector<std::string> args = {"--headless", "--frames", "30", option, file.string()};
            // Only input runs get the temporary data folder; it is shared by all of them and
            // removed after the loop.
            if (option == "--input") args.insert(args.end(), {"--data-dir", data.string()});
            const auto run = test::run_game(args);
            // A run killed by a signal or ending with another status fails here, and the message
            // shows the file and the program's output.
            EXPECT_TRUE(run.status == 0 || run.status == 1 || run.status == 2) << file << ": " << run.output;
        }
    fs::remove_all(data);
}

} // namespace
