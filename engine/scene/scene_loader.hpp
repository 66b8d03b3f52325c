#pragma once

#include "engine/core/engine.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// How the scene file described an object, prefabs expanded; kept so a copy
// can be built from it at run time.
struct ObjectSource {
    nlohmann::json definition;
    std::string origin_path;
};

// Builds the scene NAME from <assets>/scenes/NAME.json, with its prefabs. The
// new scene is left in build mode; the caller ends the build once the old
// scene is gone. Returns null and a message naming the file, the object path
// and the field on any fault.
std::unique_ptr<Scene> build_scene(Engine& engine, const std::string& name,
                                   const std::vector<Engine::SystemInstaller>& installers, std::string& error);

std::unique_ptr<Scene> build_scene_from_document(Engine& engine, const std::string& name, const nlohmann::json& document,
                                                 const std::vector<Engine::SystemInstaller>& installers,
                                                 std::string& error);

// Builds the objects of a definition list into `scene` (a scene file's
// "objects"), for tests and tools that make scenes from text. Call between
// scene.begin_build() and scene.end_build().
bool build_objects(Scene& scene, const nlohmann::json& objects, const std::string& file, std::string& error);

// Reads a JSON file with a nesting limit; returns false with a message.
bool read_json_file(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

// Scene and prefab names are plain words, never paths.
bool valid_asset_name(const std::string& name);

} // namespace engine
