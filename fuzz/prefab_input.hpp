#pragma once

#include "fuzz/scene_input.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

// The game's assets seen through a temporary folder of links, whose prefab
// folder also holds the input as the prefab FUZZ: the loader finds it the way
// it finds a shipped one, and the input may place shipped prefabs in turn.
class PrefabFolder {
public:
    explicit PrefabFolder(const std::filesystem::path& assets) {
        std::string name = (std::filesystem::temp_directory_path() / "bearblade-prefab-fuzz-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder in " + name);
        m_dir = name;
        for (const auto& entry : std::filesystem::directory_iterator(assets))
            if (entry.path().filename() != "prefabs")
                std::filesystem::create_directory_symlink(entry.path(), m_dir / entry.path().filename());
        std::filesystem::create_directory(m_dir / "prefabs");
        for (const auto& entry : std::filesystem::directory_iterator(assets / "prefabs"))
            std::filesystem::create_symlink(entry.path(), m_dir / "prefabs" / entry.path().filename());
    }
    PrefabFolder(const PrefabFolder&) = delete;
    PrefabFolder& operator=(const PrefabFolder&) = delete;
    ~PrefabFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    const std::filesystem::path& asset_dir() const { return m_dir; }
    void write(std::string_view bytes) const {
        std::ofstream(m_dir / "prefabs" / "FUZZ.json", std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_dir;
};

// One input: the bytes as the prefab file FUZZ, placed twice at the top of a
// scene and played one frame (a prefab that loads is mostly a big one, and
// its first frame starts every script in it). The engine must read its
// assets from `folder`.
inline std::string play_prefab_bytes(engine::Engine& engine, const PrefabFolder& folder, std::string_view bytes) {
    folder.write(bytes);
    const nlohmann::json placed = {{"prefab", "FUZZ"}};
    return play_scene(engine, {{"objects", nlohmann::json::array({placed, placed})}}, 1);
}

} // namespace fuzz
