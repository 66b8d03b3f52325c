#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct TypeInfo;
struct FieldInfo;

// Limits on what a file may ask of the loader; far above any real level.
inline constexpr std::size_t k_max_scene_file_bytes = 4 * 1024 * 1024;
inline constexpr int k_max_json_depth = 64;
inline constexpr std::size_t k_max_scene_objects = 50000;

// A component as a file describes it: its type and the field values to set,
// checked against the type when the file is read, applied when it is built.
struct ComponentTemplate {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<std::pair<const FieldInfo*, nlohmann::json>> fields;
};

// An object as a scene or prefab file describes it, prefabs expanded. Nodes
// are shared: every instance of a prefab, and every copy made at run time,
// builds from the same ones.
struct ObjectTemplate {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation; // Euler degrees
    std::optional<Vec3> scale;
    std::vector<ComponentTemplate> components;
    std::vector<std::shared_ptr<const ObjectTemplate>> children;
    // Relative references below a prefab's root start at it.
    bool prefab_root = false;
    // This object and everything below it, once built.
    std::size_t object_count = 1;
};

// What a built object was made from, so a copy can be built at run time.
struct ObjectSource {
    std::shared_ptr<const ObjectTemplate> node;
    // The path the object had in its file: references into it are remapped
    // onto the copy.
    std::string origin_path;
};

// Builds the scene NAME from <assets>/scenes/NAME.json, with its prefabs. The
// new scene is left in build mode; the caller ends the build once the old
// scene is gone. Returns null and a message naming the file, the object path
// and the field on any fault.
std::unique_ptr<Scene> build_scene(Engine& engine, const std::string& name,
                                   const std::vector<Engine::SystemInstaller>& installers, std::string& error);

std::unique_ptr<Scene> build_scene_from_document(Engine& engine, const std::string& name,
                                                 const nlohmann::json& document,
                                                 const std::vector<Engine::SystemInstaller>& installers,
                                                 std::string& error);

// Parses file text within the size and nesting limits; returns false with a
// message.
bool parse_json_text(std::string_view text, nlohmann::json& out, std::string& error);

// Reads and parses a JSON file within the same limits; the message starts
// with the file's name.
bool read_json_file(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

// Scene and prefab names are plain words, never paths.
bool valid_asset_name(const std::string& name);

} // namespace engine
