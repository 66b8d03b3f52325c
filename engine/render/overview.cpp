/*
 * Turns a scene into one PNG seen from the side. overview_frame collects the world boxes of
 * colliders near z = 0 and derives a world rectangle, a scale and pixel sizes from them.
 * write_overview renders that rectangle tile by tile into an offscreen framebuffer, copies each
 * tile into an SDL surface, then lets Canvas paint marks, title and ruler over it before saving.
 * Tile placement and Canvas both rely on the frame's scale and offsets agreeing with each other.
 */
#include "engine/render/overview.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/gl_handles.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/view/mesh_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace engine {

namespace {

// How far in front of and behind the plane of play the picture looks: the
// level's own depth, not the far background.
constexpr float k_slab = 6.0f;
// Must stay above k_slab so that the near plane, 40 - 6 = 34, lies in front of the eye. The
// projection is orthographic, so distance does not change sizes.
constexpr float k_eye_distance = 40.0f;
constexpr float k_pixels_per_unit = 24.0f;
// Past these the scale shrinks, so a long level still fits one picture.
constexpr int k_max_width = 16000;
constexpr int k_max_height = 4000;
constexpr int k_min_width = 480;
constexpr int k_title_height = 40;
constexpr int k_ruler_height = 26;
constexpr int k_max_tile = 2048;

// Widens `box` by the eight corners of a local box taken through `world`; bits 0, 1 and 2 of `i`
// pick hi or lo for x, y and z. A turned box gets the upright box around it: a unit cube turned 45
// degrees about z comes out about 1.41 wide.
void grow(std::optional<WorldBox>& box, const glm::mat4& world, Vec3 lo, Vec3 hi) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 w(world * Vec4(corner, 1.0f));
        if (!box) box = WorldBox{w, w};
        box->lo = glm::min(box->lo, w);
        box->hi = glm::max(box->hi, w);
    }
}

void add_colliders(std::optional<WorldBox>& box, const Object& o, bool descend) {
    if (!o.active_in_hierarchy()) return;
    const glm::mat4 world = o.transform().world_matrix();
    for (const Collider* c : o.get_all<Collider>()) {
        if (!c->enabled()) continue;
        // Half extents in the object's own space; a collider of none of the types below counts as
        // a unit cube.
        Vec3 half(0.5f);
        if (const auto* b = dynamic_cast<const BoxCollider*>(c))
            half = b->size * 0.5f;
        else if (const auto* s = dynamic_cast<const SphereCollider*>(c))
            half = Vec3(s->radius);
        else if (const auto* k = dynamic_cast<const CapsuleCollider*>(c))
            half = Vec3(k->radius, std::max(k->height * 0.5f, k->radius), k->radius);
        // A capsule is never flatter than its radius allows: height 1 with radius 0.8 gives a half
        // height of 0.8, not 0.5.
        grow(box, world, c->center - half, c->center + half);
    }
    if (descend)
        for (const auto& ch : o.children()) add_colliders(box, *ch, true);
}

// Goes down into the children in every case, unlike add_colliders, and stops at an inactive
// object.
void add_meshes(std::optional<WorldBox>& box, const Object& o) {
    if (!o.active_in_hierarchy()) return;
    const glm::mat4 world = o.transform().world_matrix();
    for (const MeshRenderer* m : o.get_all<MeshRenderer>()) {
        if (!m->enabled()) continue;
        Vec3 lo, hi;
        primitive_bounds(m->primitive, lo, hi);
        grow(box, world, lo, hi);
    }
    for (const auto& ch : o.children()) add_meshes(box, *ch);
}

// Visits parents before children and inactive objects too; filtering is left to `visit`.
void each_object(const Scene& scene, const std::function<void(const Object&)>& visit) {
    std::function<void(const Object&)> walk = [&](const Object& o) {
        visit(o);
        for (const auto& ch : o.children()) walk(*ch);
    };
    for (const auto& root : scene.roots()) walk(*root);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

// Clamps before converting, since a float out of range has no defined Uint8 value, then rounds:
// 0.5 becomes 128.
SDL_Color to_sdl(Vec3 c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Mixes `colour` into the pixels of `r` (clipped to the picture).
void blend_rect(SDL_Surface* s, SDL_Rect r, Vec3 colour, float alpha) {
    // Clipping here lets the loops index pixels unchecked; a rectangle wholly outside leaves an
    // empty range.
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, s->w);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, s->h);
    const SDL_Color c = to_sdl(colour);
    for (int y = y0; y < y1; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = x0; x < x1; ++x) {
            // Counts on the byte order R, G, B, A of SDL_PIXELFORMAT_RGBA32. A channel at 100
            // mixed toward 200 with alpha 0.28 becomes 128; the picture's own alpha byte is left
            // alone.
            Uint8* p = row + x * 4;
            p[0] = static_cast<Uint8>(p[0] + (c.r - p[0]) * alpha);
            p[1] = static_cast<Uint8>(p[1] + (c.g - p[1]) * alpha);
            p[2] = static_cast<Uint8>(p[2] + (c.b - p[2]) * alpha);
        }
    }
}

void fill_rect(SDL_Surface* s, SDL_Rect r, Vec3 colour) { blend_rect(s, r, colour, 1.0f); }

void frame_rect(SDL_Surface* s, SDL_Rect r, Vec3 colour, int width) {
    fill_rect(s, {r.x, r.y, r.w, width}, colour);
    fill_rect(s, {r.x, r.y + r.h - width, r.w, width}, colour);
    fill_rect(s, {r.x, r.y, width, r.h}, colour);
    fill_rect(s, {r.x + r.w - width, r.y, width, r.h}, colour);
}

// Text at (x, y), its top left; returns its size.
SDL_Rect put_text(SDL_Surface* s, TTF_Font* font, const std::string& text, int x, int y, Vec3 colour) {
    Surface t(TTF_RenderUTF8_Blended(font, text.c_str(), to_sdl(colour)));
    if (!t) return {x, y, 0, 0};
    // SDL_BlitSurface writes the clipped rectangle back into `at`, so the returned size comes from
    // the text surface instead.
    SDL_Rect at{x, y, t->w, t->h};
    SDL_BlitSurface(t.get(), nullptr, s, &at);
    return {x, y, t->w, t->h};
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Keeps a reference to the frame and a bare pointer to the surface, so both must outlive it.
class Canvas final {
public:
    Canvas(const OverviewFrame& frame, SDL_Surface* surface) : m_frame(frame), m_surface(surface) {}

    // World y grows upward but rows grow downward, so y is measured from hi.y and shifted below
    // the title band. With lo.x = -2 and 24 pixels per unit, x = 3 is column 120.
    SDL_Point to_pixel(Vec2 world) const {
        return {static_cast<int>(std::lround((world.x - m_frame.lo.x) * m_frame.pixels_per_unit)),
                m_frame.world_top + static_cast<int>(std::lround((m_frame.hi.y - world.y) * m_frame.pixels_per_unit))};
    }

    // A mark's box, tinted and framed, and its label on a tag above it clear
    // of the tags already placed.
    void mark(const OverviewMark& m, TTF_Font* font, std::vector<SDL_Rect>& tags) {
        const SDL_Point a = to_pixel(Vec2(m.box.lo));
        const SDL_Point b = to_pixel(Vec2(m.box.hi));
        // Flat things (a plane, a thin plate) still get a box to see.
        SDL_Rect r{a.x, b.y, std::max(b.x - a.x, 8), std::max(a.y - b.y, 8)};
        // Centres the box when the minimum height applied: a plane of height 0 gets 8 rows and
        // moves up by 4.
        r.y -= (r.h - (a.y - b.y)) / 2;
        blend_rect(m_surface, r, m.colour, 0.28f);
        frame_rect(m_surface, r, m.colour, 2);

        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, m.label.c_str(), &w, &h) != 0) return;
        SDL_Rect tag{r.x, r.y - h - 6, w + 8, h + 2};
        const int top = m_frame.world_top;
        // Climbs one tag height plus 2 rows at a time until nothing overlaps. At the top of the
        // world part it stops, even if tags still overlap there, to keep out of the title band.
        while (tag.y > top &&
               std::any_of(tags.begin(), tags.end(), [&](const SDL_Rect& t) { return overlaps(t, tag); }))
            tag.y -= tag.h + 2;
        tag.y = std::max(tag.y, top);
        tags.push_back(tag);
        fill_rect(m_surface, tag, m.colour * 0.7f);
        // A stem from the tag down to its box, with no height when the clamp has pushed the tag
        // level with the box.
        fill_rect(m_surface, {r.x, tag.y + tag.h, 2, std::max(r.y - tag.y - tag.h, 0)}, m.colour * 0.7f);
        put_text(m_surface, font, m.label, tag.x + 4, tag.y + 1, Vec3(1.0f));
    }

    void title(TTF_Font* font, TTF_Font* small, const std::string& name) {
        fill_rect(m_surface, {0, 0, m_surface->w, k_title_height}, Vec3(0.12f, 0.13f, 0.16f));
        const SDL_Rect t = put_text(m_surface, font, name, 10, 6, Vec3(1.0f));
        char scale[96];
        std::snprintf(scale, sizeof scale, "%.0f x %.0f units, %g px per unit", m_frame.hi.x - m_frame.lo.x,
                      m_frame.hi.y - m_frame.lo.y, m_frame.pixels_per_unit);
        put_text(m_surface, small, scale, t.x + t.w + 16, 14, Vec3(0.75f));
    }

    // Ticks every unit, longer every five, and the x of every tenth.
    void ruler(TTF_Font* font) {
        const int y = m_surface->h - k_ruler_height;
        fill_rect(m_surface, {0, y, m_surface->w, k_ruler_height}, Vec3(0.12f, 0.13f, 0.16f));
        const float step = m_frame.pixels_per_unit < 6.0f ? 5.0f : 1.0f;
        // Starts at the first multiple of `step` inside the frame: lo.x = -12 with step 5 gives
        // -10.
        for (float x = std::ceil(m_frame.lo.x / step) * step; x <= m_frame.hi.x; x += step) {
            const int px = to_pixel(Vec2(x, 0.0f)).x;
            const long n = std::lround(x);
            const int len = n % 10 == 0 ? 10 : n % 5 == 0 ? 6 : 3;
            fill_rect(m_surface, {px, y, 1, len}, Vec3(0.8f));
            if (n % 10 == 0) put_text(m_surface, font, std::to_string(n), px + 3, y + 8, Vec3(0.8f));
        }
    }

private:
    const OverviewFrame& m_frame;
    SDL_Surface* m_surface;
};

} // namespace

std::optional<WorldBox> collider_box(const Object& object, bool descend) {
    std::optional<WorldBox> box;
    add_colliders(box, object, descend);
    return box;
}

std::optional<WorldBox> mesh_box(const Object& object) {
    std::optional<WorldBox> box;
    add_meshes(box, object);
    return box;
}

std::optional<OverviewFrame> overview_frame(const Scene& scene) {
    std::optional<WorldBox> all;
    each_object(scene, [&](const Object& o) {
        // Boxed without its children, because the walk reaches them itself; a child far from the
        // plane can then be left out while its parent counts.
        const auto box = collider_box(o, false);
        // A box that reaches into the slab at all counts with its full width and height.
        if (!box || box->hi.z < -k_slab || box->lo.z > k_slab) return;
        if (!all) all = box;
        all->lo = glm::min(all->lo, box->lo);
        all->hi = glm::max(all->hi, box->hi);
    });
    if (!all) return std::nullopt;
    OverviewFrame f;
    // Room for the labels above and a little ground below.
    f.lo = Vec2(all->lo) - Vec2(2.0f, 1.0f);
    f.hi = Vec2(all->hi) + Vec2(2.0f, 4.0f);
    const Vec2 span = f.hi - f.lo;
    // The tightest limit wins: a span of 1000 by 50 units gives min(24, 16, 80) = 16. The margins
    // make the span at least 4 by 5, so neither division meets zero.
    f.pixels_per_unit = std::min({k_pixels_per_unit, k_max_width / span.x, k_max_height / span.y});
    // At 24 pixels per unit this is 20 units, so a span of 10 gains 5 on each side.
    const float min_span = k_min_width / f.pixels_per_unit;
    if (span.x < min_span) {
        f.lo.x -= (min_span - span.x) * 0.5f;
        f.hi.x = f.lo.x + min_span;
    }
    f.world_pixels = glm::ivec2(glm::ceil((f.hi - f.lo) * f.pixels_per_unit));
    // Rounding up to whole pixels adds a sliver of world at the right and top; moving hi there
    // makes the rectangle, scale and pixel size agree again.
    f.hi = f.lo + Vec2(f.world_pixels) / f.pixels_per_unit;
    f.world_top = k_title_height;
    f.picture_pixels = f.world_pixels + glm::ivec2(0, k_title_height + k_ruler_height);
    return f;
}

bool write_overview(SceneRenderer& renderer, const FontFiles& fonts, const Scene& scene, const OverviewFrame& frame,
                    const std::vector<OverviewMark>& marks, const std::filesystem::path& file, std::string& error) {
    GLint max_buffer = 0;
    GLint max_viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max_buffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, max_viewport);
    // A tile has to fit the renderbuffer and viewport limits alike. A query that yields nothing
    // leaves 0, which the check below turns into an error.
    const int tile = std::min({k_max_tile, static_cast<int>(max_buffer), max_viewport[0], max_viewport[1]});
    if (tile < 64) {
        error = "the GL driver offers no framebuffer to draw the overview in";
        return false;
    }

    GLuint id = 0;
    // Each name goes straight into an owning handle, so every return below deletes it while the
    // context is still current.
    glGenFramebuffers(1, &id);
    const GlFramebuffer fbo(id);
    glGenRenderbuffers(1, &id);
    const GlRenderbuffer colour(id);
    glGenRenderbuffers(1, &id);
    const GlRenderbuffer depth(id);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glBindRenderbuffer(GL_RENDERBUFFER, colour.get());
    // One size serves all tiles; narrower or lower ones fill just the lower left part.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, tile, tile);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.get());
    glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tile, tile);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.get());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        error = "the GL driver cannot draw into a framebuffer of " + std::to_string(tile) + " pixels";
        return false;
    }

    Surface picture(
        SDL_CreateRGBSurfaceWithFormat(0, frame.picture_pixels.x, frame.picture_pixels.y, 32, SDL_PIXELFORMAT_RGBA32));
    if (!picture) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        error = std::string("cannot make a picture of ") + std::to_string(frame.picture_pixels.x) + "x" +
                std::to_string(frame.picture_pixels.y) + ": " + SDL_GetError();
        return false;
    }

    // A flat sky: a gradient would restart in every tile.
    const Camera* camera = scene.main_camera();
    const Camera plain;
    const Vec4 sky =
        glm::mix(camera ? camera->background : plain.background, camera ? camera->horizon : plain.horizon, 0.6f);
    // Puts the eye at z = -40 looking toward +z with x still running right. Flipping z makes what
    // lies ahead negative, as glm::ortho expects: z = 2 becomes -42. The near and far planes then
    // keep z from -6 to 6.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) *
                           glm::translate(glm::mat4(1.0f), Vec3(0.0f, 0.0f, k_eye_distance));
    std::vector<Uint8> pixels(static_cast<std::size_t>(tile) * static_cast<std::size_t>(tile) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A world part 5000 pixels wide with tiles of 2048 is drawn in columns of 2048, 2048 and 904.
    for (int y0 = 0; y0 < frame.world_pixels.y; y0 += tile) {
        for (int x0 = 0; x0 < frame.world_pixels.x; x0 += tile) {
            const int w = std::min(tile, frame.world_pixels.x - x0);
            const int h = std::min(tile, frame.world_pixels.y - y0);
            const float ppu = frame.pixels_per_unit;
            const float left = frame.lo.x + static_cast<float>(x0) / ppu;
            const float top = frame.hi.y - static_cast<float>(y0) / ppu;
            const glm::mat4 proj =
                glm::ortho(left, left + static_cast<float>(w) / ppu, top - static_cast<float>(h) / ppu, top,
                           k_eye_distance - k_slab, k_eye_distance + k_slab);
            const Vec3 eye(left, top, -k_eye_distance);
            // The framebuffer bound above must still be bound when draw returns, because
            // glReadPixels reads from whichever one is bound.
            renderer.draw(scene, {w, h}, SceneView{proj * view, eye, Vec3(0.0f, 0.0f, 1.0f), sky, sky});
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // GL's rows run bottom to top; the picture's top to bottom.
            for (int row = 0; row < h; ++row) {
                const Uint8* src =
                    pixels.data() + static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w) * 4;
                auto* dst = static_cast<Uint8*>(picture->pixels) +
                            static_cast<std::ptrdiff_t>(frame.world_top + y0 + row) * picture->pitch + x0 * 4;
                std::copy(src, src + static_cast<std::ptrdiff_t>(w) * 4, dst);
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Makes the whole picture opaque whatever alpha the render left. This comes before the
    // painting because blend_rect does not write alpha.
    for (int y = 0; y < picture->h; ++y) {
        auto* row = static_cast<Uint8*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch;
        for (int x = 0; x < picture->w; ++x) row[x * 4 + 3] = 255;
    }

    const Font title(TTF_OpenFont(fonts.bold.c_str(), 22));
    const Font label(TTF_OpenFont(fonts.bold.c_str(), 13));
    const Font small(TTF_OpenFont(fonts.regular.c_str(), 13));
    if (!title || !label || !small) {
        error = std::string("cannot open the font: ") + TTF_GetError();
        return false;
    }
    Canvas draw(frame, picture.get());
    std::vector<SDL_Rect> tags;
    // Order matters: `tags` grows with each mark, so earlier marks get the places nearest their
    // boxes. Title and ruler come last to cover boxes that run into their bands.
    for (const OverviewMark& m : marks) draw.mark(m, label.get(), tags);
    draw.title(title.get(), small.get(), scene.name());
    draw.ruler(small.get());

    if (IMG_SavePNG(picture.get(), file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine
