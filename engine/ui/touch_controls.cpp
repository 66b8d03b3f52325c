/*
 * Applies the player's touch settings to the canvas and its direct children on every update, so a
 * changed setting or input device shows at the next one.
 */
#include "engine/ui/touch_controls.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

const TypeRegistration<TouchControls> registration("TouchControls");

void TouchControls::update() {
    const Settings& s = engine().settings();
    Canvas* canvas = object().get<Canvas>();
    // Without a canvas the children are not scaled either.
    if (!canvas) return;
    canvas->alpha = engine().input().device_in_use() == InputDevice::pointer ? s.touch_opacity : 0.0f;
    for (const auto& control : object().children()) control->transform().set_local_scale(Vec3(s.touch_size));
}

} // namespace engine
