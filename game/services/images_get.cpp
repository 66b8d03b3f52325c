/*
 * Fetches one picture over HTTP when the object starts and puts it on the mesh renderer of the
 * same object. awake settles the address, and the routine launched by start then waits for the
 * request without blocking the frame.
 */
#include "game/services/images_get.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/view/mesh_renderer.hpp"
#include "game/state/links.hpp"

namespace game {

const engine::TypeRegistration<images_get> registration("images_get");

void images_get::describe(engine::TypeBuilder<images_get>& type) { type.field("TextureURL", &images_get::TextureURL); }

void images_get::awake() {
    // An address set in the scene wins, so the site chosen for this run affects only the default
    // picture.
    if (TextureURL.empty()) TextureURL = Links::web_site_of(engine()) + "/images/coba.jpg";
}

void images_get::start() { start_routine(m_download()); }

engine::Routine images_get::m_download() {
    const auto request = engine().services().http().get_picture(TextureURL);
    co_await request->finished();
    if (!request->succeeded()) {
        engine().log().message(request->outcome().error);
        co_return;
    }
    // Looked up after the wait, so no renderer pointer is held across it.
    auto* renderer = object().get<engine::MeshRenderer>();
    if (!renderer) {
        engine().log().warning("images_get on \"" + object().path() + "\": no MeshRenderer to show the picture");
        co_return;
    }
    renderer->main_texture = request->outcome().picture;
}

} // namespace game
