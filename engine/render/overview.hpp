#pragma once

#include "engine/core/math.hpp"
#include "engine/render/font_files.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Object;
class Scene;
class SceneRenderer;

// A whole scene seen square-on from the side at one scale, for the people
// who design and review levels: what the colliders span near the plane of
// play, drawn in tiles into one picture, with labelled boxes over the things
// a reader should find at a glance.

// An axis-aligned box in world space.
struct WorldBox {
    Vec3 lo{0.0f};
    Vec3 hi{0.0f};
};

// The world box of the colliders on `object` alone, or on it and everything
// below it when `descend`; nothing when there are none.
std::optional<WorldBox> collider_box(const Object& object, bool descend);
// The same for the mesh renderers.
std::optional<WorldBox> mesh_box(const Object& object);

struct OverviewMark {
    WorldBox box;
    // 0..1 per channel.
    Vec3 colour{1.0f};
    std::string label;
};

// The world rectangle (x right, y up) the picture shows and its pixel size.
struct OverviewFrame {
    Vec2 lo{0.0f};
    Vec2 hi{0.0f};
    float pixels_per_unit = 0.0f;
    // The world part of the picture, which starts `world_top` rows down below
    // a title band and has a ruler below it.
    glm::ivec2 world_pixels{0};
    int world_top = 0;
    glm::ivec2 picture_pixels{0};
};

// Frames every active collider within reach of the plane z = 0, with room
// around it; nothing when the scene has none.
std::optional<OverviewFrame> overview_frame(const Scene& scene);

// Renders the scene through `renderer` (its GL context current) and writes
// the PNG. False with the reason in `error`.
bool write_overview(SceneRenderer& renderer, const FontFiles& fonts, const Scene& scene, const OverviewFrame& frame,
                    const std::vector<OverviewMark>& marks, const std::filesystem::path& file, std::string& error);

} // namespace engine
