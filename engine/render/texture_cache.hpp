#pragma once

#include "engine/core/log.hpp"
#include "engine/render/gl_handles.hpp"
#include "engine/ui/image.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

// A name under the asset folder: relative, plain characters, no "..".
bool safe_asset_path(const std::string& relative);

// GL textures for picture files under the asset folder and for pictures made
// at run time. A file that cannot be read is reported once and drawn as its
// colour alone.
class TextureCache {
public:
    TextureCache(Log& log, std::filesystem::path asset_dir) : m_log(log), m_asset_dir(std::move(asset_dir)) {}

    // 0 when the file is missing or broken.
    GLuint file(const std::string& relative, bool repeat);
    GLuint picture(const std::shared_ptr<const Picture>& picture);
    // Frees run-time pictures that went unused for a while.
    void end_frame();

private:
    struct Uploaded {
        std::weak_ptr<const Picture> source;
        unsigned revision = 0;
        GlTexture texture;
        long last_used = 0;
    };

    Log& m_log;
    std::filesystem::path m_asset_dir;
    std::map<std::string, GlTexture> m_files;
    std::map<const Picture*, Uploaded> m_pictures;
    long m_frame = 0;
};

} // namespace engine
