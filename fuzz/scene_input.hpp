#pragma once

#include "engine/core/engine.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/state/game_flags.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace fuzz {

// A scene document loaded, played `frames` frames and unloaded again, so
// building, the first updates and tear-down all see it. Returns "" when it
// loaded, else the loader's message.
inline std::string play_scene(engine::Engine& engine, const nlohmann::json& document, int frames = 3) {
    game::reset_game_flags();
    if (!engine.load_scene_document("FUZZ", document)) return engine.log().entries().back().text;
    for (int i = 0; i < frames; ++i) {
        engine.input().begin_frame();
        engine.frame(1.0f / 60.0f);
    }
    engine.load_scene_document("EMPTY", {{"objects", nlohmann::json::array()}});
    return {};
}

// One input: the bytes as a scene file.
inline std::string play_scene_bytes(engine::Engine& engine, std::string_view bytes) {
    nlohmann::json document;
    std::string error;
    if (!engine::parse_json_text(bytes, document, error)) return error;
    return play_scene(engine, document);
}

} // namespace fuzz
