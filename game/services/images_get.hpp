#pragma once

#include "engine/core/script.hpp"

#include <string>

namespace game {

// Puts a picture downloaded at every start on the surface of its object's
// mesh; the mesh keeps its own texture when the download fails.
class images_get final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<images_get>& type);

    // Empty in the scene for the maker's picture.
    std::string TextureURL;

    void awake() override;
    void start() override;

private:
    engine::Routine m_download();
};

} // namespace game
