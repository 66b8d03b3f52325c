#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

#include <string>

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

// The menu's promotion button: a picture downloaded from the maker's web
// site at every start, with the logo in its place until it can be shown.
class images_url final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<images_url>& type);

    std::string TextureURL;
    std::string web_link;
    engine::ComponentRef<engine::Image> img;
    engine::ObjectRef ads;
    engine::ObjectRef bearlogo;
    int count_exit = 0;
    bool check_saving = false;

    void awake() override;
    void start() override;

    void web_klik();
    void check_pref();
    void hide();

private:
    engine::Routine m_download();
};

} // namespace game
