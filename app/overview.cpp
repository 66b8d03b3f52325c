/*
 * Turns a loaded scene into a labelled picture file. run_overview gets the frame and fonts first,
 * so a scene without colliders or a missing font ends the run before a window opens. It then opens
 * a small window, sets up the renderer and passes write_overview the marks from level_marks, which
 * walks the object tree and matches script names against k_kinds. Each failure prints to stderr
 * and returns 1.
 */
#include "app/overview.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/font_files.hpp"
#include "engine/render/overview.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/window/game_window.hpp"

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

struct MarkKind {
    std::string_view script;
    const char* label; // empty: the object's own name
    engine::Vec3 colour;
};

const engine::Vec3 k_goal(0.1f, 0.75f, 0.25f);
const engine::Vec3 k_burn(1.0f, 0.45f, 0.05f);
const engine::Vec3 k_enemy(0.9f, 0.1f, 0.15f);
const engine::Vec3 k_trap(0.85f, 0.15f, 0.75f);
const engine::Vec3 k_help(0.2f, 0.5f, 1.0f);

// What a reader of a level looks for, by the script that makes it so.
const std::array k_kinds{
    MarkKind{"checkpoint", "", k_help},
    MarkKind{"collide_finish", "FINISH", k_goal},
    MarkKind{"medic_box", "MEDIC KIT", k_goal},
    MarkKind{"ChestUnlock", "CHEST", k_goal},
    MarkKind{"collide_fire", "FIRE", k_burn},
    MarkKind{"collide_death", "DEATH ZONE", engine::Vec3(0.45f, 0.1f, 0.6f)},
    MarkKind{"enemy_script", "NINJA", k_enemy},
    MarkKind{"drone_script", "DRONE", k_enemy},
    MarkKind{"gun_lookup", "GUN", k_enemy},
    MarkKind{"gunfire_zone", "gun's fire zone", engine::Vec3(1.0f, 0.55f, 0.55f)},
    MarkKind{"weapon_arrowscript", "ARROW TRAP", k_trap},
    MarkKind{"weapon_spin", "AXE TRAP", k_trap},
    MarkKind{"weapon_trisulascript", "TRIDENT TRAP", k_trap},
};

// Compares the whole type name, case included, so a k_kinds entry must be spelled exactly as the
// component reports itself.
bool has_script(const engine::Object& o, std::string_view script) {
    for (const auto& c : o.components())
        if (c->type_name() == script) return true;
    return false;
}

std::vector<engine::OverviewMark> level_marks(const engine::Scene& scene) {
    std::vector<engine::OverviewMark> marks;
    // A std::function, since the lambda has to call itself by name for the children.
    std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
        // Returning here skips the children too, so nothing below an inactive object is marked.
        if (!o.active_in_hierarchy()) return;
        // There is no break after a match: an object carrying two of the listed scripts gets two
        // marks, in table order.
        for (const MarkKind& k : k_kinds) {
            if (!has_script(o, k.script)) continue;
            // A script on an object without a shape of its own marks what it looks like.
            auto box = engine::collider_box(o, false);
            if (!box) box = engine::mesh_box(o);
            if (!box) box = engine::collider_box(o, true);
            if (!box) {
                // With no box at all the mark is a unit cube around the position: an object at (2,
                // 3, 0) gets (1.5, 2.5, -0.5) to (2.5, 3.5, 0.5).
                const engine::Vec3 at = o.transform().position();
                box = engine::WorldBox{at - engine::Vec3(0.5f), at + engine::Vec3(0.5f)};
            }
            // An empty label starts with its terminating zero, so the test is false and the
            // object's name is used, as for a checkpoint.
            marks.push_back({*box, k.colour, *k.label ? std::string(k.label) : o.name()});
        }
        for (const auto& ch : o.children()) visit(*ch);
    };
    for (const auto& root : scene.roots()) visit(*root);
    return marks;
}

} // namespace

int run_overview(const RunOptions& options, engine::Engine& engine) {
    const engine::Scene& scene = *engine.scene();
    const auto frame = engine::overview_frame(scene);
    if (!frame) {
        std::fprintf(stderr, "bearblade: %s has no colliders to draw an overview of\n", scene.name().c_str());
        return 1;
    }
    std::string error;
    const auto fonts = engine::find_fonts(error);
    if (!fonts) {
        std::fprintf(stderr, "bearblade: %s\n", error.c_str());
        return 1;
    }
    engine::WindowSettings settings;
    // This size is not the picture's, which is frame->picture_pixels.
    settings.width = 320;
    settings.height = 240;
    settings.vsync = false;
    settings.player_window = false;
    // Declared before the textures and the renderer, so it is destroyed after them.
    engine::GameWindow window(engine, settings);
    if (!window.open(error)) {
        std::fprintf(stderr, "bearblade: %s\n", error.c_str());
        return 1;
    }
    engine::TextureCache textures(engine.log(), engine.asset_dir());
    engine::SceneRenderer renderer(textures);
    // The || stops at a failed init, so write_overview runs only with a ready renderer, and error
    // holds the message of the step that failed.
    if (!renderer.init(error) ||
        !engine::write_overview(renderer, *fonts, scene, *frame, level_marks(scene), options.overview, error)) {
        std::fprintf(stderr, "bearblade: overview: %s\n", error.c_str());
        return 1;
    }
    std::printf("overview of %s: %s, %dx%d\n", scene.name().c_str(), options.overview.c_str(), frame->picture_pixels.x,
                frame->picture_pixels.y);
    return 0;
}
