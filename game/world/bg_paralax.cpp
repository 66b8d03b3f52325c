/*
 * Works out the layer's place afresh from the camera's position at each fixed step, so no error
 * adds up over time.
 */
#include "game/world/bg_paralax.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<bg_paralax> registration("bg_paralax");

void bg_paralax::describe(engine::TypeBuilder<bg_paralax>& type) {
    type.field("cam", &bg_paralax::cam).field("parallaxeffect", &bg_paralax::parallaxeffect);
}

void bg_paralax::start() {
    const engine::Vec3 p = transform().position();
    startpos = p.x;
    startpos_y = p.y;
    has_ref(*this, cam);
}

void bg_paralax::fixed_update() {
    if (!cam) return;
    const engine::Vec3 view = cam->transform().position();
    // With a factor of 0.5, a start x of 10 and the camera at x 4, the layer stands at 12.
    transform().set_position(
        {view.x * parallaxeffect + startpos, view.y * parallaxeffect + startpos_y, transform().position().z});
}

} // namespace game
