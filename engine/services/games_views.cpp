/*
 * Shows the games service's achievements and leaderboards as an in-game screen built from ordinary
 * UI objects. An installer gives every scene a system that compares, each frame, the view the
 * service wants open with the one on display, and destroys or builds the screen when they differ.
 * The service holds the open view: Escape and the Close button only ask it to close, and the
 * system then removes the objects. Progress and scores are read once, while the screen is built,
 * so a screen that stays up keeps the values it opened with.
 */
#include "engine/services/games_views.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/local_games_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/layout.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Over every canvas a scene has.
constexpr int k_screen_sort_order = 1000;
constexpr Vec2 k_panel_size{820.0f, 580.0f};
constexpr float k_row_width = 740.0f;
constexpr float k_first_row = -80.0f; // below the title bar
const Vec4 k_ink{0.15f, 0.17f, 0.22f, 1.0f};
const Vec4 k_faint_ink{0.4f, 0.43f, 0.5f, 1.0f};

// Where an element sits: the anchor is a point in the parent as a fraction of its size, the pivot
// the matching point in the element, and the position the offset between them. Rows hang from the
// panel's top edge, so their y is negative and falls as the list goes down.
struct Placement {
    Vec2 anchor;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
};

// Both anchors get the same point, so the element keeps the given size whatever the parent's size
// is.
Object& element(Scene& scene, std::string name, Object& parent, const Placement& at) {
    Object& o = scene.create_object(std::move(name), &parent);
    auto& rect = o.add<UiRect>();
    rect.anchor_min = rect.anchor_max = at.anchor;
    rect.pivot = at.pivot;
    rect.position = at.position;
    rect.size = at.size;
    return o;
}

// Fills its parent.
Object& backdrop(Scene& scene, std::string name, Object& parent) {
    Object& o = element(scene, std::move(name), parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    // Replaces the single anchor point set by element() with the parent's opposite corners; the
    // zero size then leaves no margin.
    o.get<UiRect>()->anchor_min = {0.0f, 0.0f};
    o.get<UiRect>()->anchor_max = {1.0f, 1.0f};
    return o;
}

// Returns the text so that a caller can set what the parameters leave out, such as bold.
Text& label(Scene& scene, std::string name, Object& parent, const Placement& at, std::string text, float font_size,
            const std::string& align, const Vec4& color) {
    auto& t = element(scene, std::move(name), parent, at).add<Text>();
    t.text = std::move(text);
    t.font_size = font_size;
    t.align = align;
    t.color = color;
    return t;
}

Image& fill(Object& o, const Vec4& color, const std::string& shape) {
    auto& image = o.add<Image>();
    image.color = color;
    image.shape = shape;
    return image;
}

// Whole percents, never rounded up: 99.99998 is not yet done.
std::string percent_text(double percent) {
    // The clamp comes first, so the cast only ever sees 0 to 100 for any ordinary number: 37.5
    // gives "37%", 120 gives "100%".
    return std::to_string(static_cast<int>(std::floor(std::clamp(percent, 0.0, 100.0)))) + "%";
}

} // namespace

// The name must match the one build() looks up and puts in the button's click entry.
const TypeRegistration<GamesViewScreen> registration("GamesViewScreen");

void GamesViewScreen::describe(TypeBuilder<GamesViewScreen>& type) { type.op("close", &GamesViewScreen::close); }

void GamesViewScreen::close() {
    // The pointer is null until build() sets it, and closing then does nothing.
    if (service) service->close_view();
}

void show_games_views(Engine& engine, LocalGamesService& service, GamesCatalog catalog) {
    // The installer may run for many scenes, so it shares ownership of one catalog that lives as
    // long as the installer does. The service is held by reference and must outlive both the
    // installer and the scenes' systems.
    auto shared = std::make_shared<const GamesCatalog>(std::move(catalog));
    engine.add_system_installer([&service, shared](Scene& scene) {
        scene.add_system(std::make_unique<GamesViewSystem>(scene, service, *shared));
    });
}

void GamesViewSystem::frame_step(float) {
    // Escape is taken only while a screen is up, leaving it to the game otherwise. This runs
    // before the view is read, so a close is acted on in this same frame.
    if (m_shown != GamesView::None && m_scene.engine().input().take_key_down("Escape")) m_service.close_view();
    const GamesView wanted = m_service.open_view();
    if (wanted == m_shown) return;
    // Going straight from one view to the other also passes here, so the old screen is destroyed
    // before the new one is built.
    if (m_screen) m_scene.destroy(*m_screen);
    m_screen = wanted == GamesView::None ? nullptr : &build(wanted);
    m_shown = wanted;
}

Object& GamesViewSystem::build(GamesView view) {
    m_scene.begin_build();
    Object& root = m_scene.create_object("Games view");
    root.add<Canvas>().sort_order = k_screen_sort_order;
    root.add<GamesViewScreen>().service = &m_service;

    // The shade takes every press, so nothing beneath is touched while the screen is up.
    fill(backdrop(m_scene, "Shade", root), {0.0f, 0.0f, 0.0f, 0.6f}, "rect");

    Object& panel = element(m_scene, "Panel", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, k_panel_size});
    fill(panel, {0.96f, 0.96f, 0.98f, 1.0f}, "rounded");
    panel.add<Window>().title = view == GamesView::Achievements ? "Achievements" : "Leaderboard";
    if (view == GamesView::Achievements)
        list_achievements(panel);
    else
        list_leaderboards(panel);

    Object& close = element(m_scene, "Close", panel, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {240.0f, 64.0f}});
    fill(close, {0.96f, 0.62f, 0.18f, 1.0f}, "rounded");
    // Both lookups rely on the registration and on describe() having named "close"; renaming the
    // operation means changing it here too.
    const OperationInfo* op = m_scene.engine().registry().find("GamesViewScreen")->operation("close");
    close.add<Button>().on_click.push_back({&root, "GamesViewScreen", op, Json()});
    label(m_scene, "Label", close, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 64.0f}}, "CLOSE", 28.0f,
          "center", {1.0f, 1.0f, 1.0f, 1.0f})
        .bold = true;
    m_scene.end_build();
    return root;
}

void GamesViewSystem::list_achievements(Object& panel) {
    constexpr float row_height = 100.0f;
    constexpr float bar_height = 22.0f;
    // Each row is 90 high in a step of 100, so rows start at -80, -180, -280 and so on. A fourth
    // ends at -470, just above the Close button, whose top is 492 below the panel's top.
    float y = k_first_row;
    for (std::size_t i = 0; i < m_catalog.achievements.size(); ++i) {
        const GamesCatalog::Entry& entry = m_catalog.achievements[i];
        const double percent = m_service.progress(entry.id);
        Object& row = element(m_scene, "Achievement " + std::to_string(i + 1), panel,
                              {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {k_row_width, 90.0f}});
        label(m_scene, "Title", row, {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {560.0f, 44.0f}}, entry.title, 30.0f,
              "left", k_ink);
        label(m_scene, "Percent", row, {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {160.0f, 44.0f}},
              percent_text(percent), 30.0f, "right", k_ink)
            .bold = true;
        Object& bar =
            element(m_scene, "Bar", row, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 12.0f}, {k_row_width, bar_height}});
        fill(bar, {0.82f, 0.84f, 0.88f, 1.0f}, "rounded");
        // The bar keeps the fraction that the text drops: 37.5 percent is 277.5 of 740 wide beside
        // "37%".
        const float done = static_cast<float>(std::clamp(percent, 0.0, 100.0) / 100.0);
        Object& progress = element(m_scene, "Progress", bar,
                                   {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {k_row_width * done, bar_height}});
        fill(progress, {0.3f, 0.72f, 0.35f, 1.0f}, "rounded");
        y -= row_height;
    }
    // With no rows y has not moved, so the message stands where the first row would.
    if (m_catalog.achievements.empty())
        label(m_scene, "Empty", panel, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {k_row_width, 44.0f}},
              "No achievements yet", 28.0f, "center", k_faint_ink);
}

void GamesViewSystem::list_leaderboards(Object& panel) {
    constexpr float row_height = 44.0f;
    float y = k_first_row;
    for (std::size_t board = 0; board < m_catalog.leaderboards.size(); ++board) {
        const GamesCatalog::Entry& entry = m_catalog.leaderboards[board];
        const std::string section = "Leaderboard " + std::to_string(board + 1);
        label(m_scene, section, panel, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {k_row_width, 44.0f}}, entry.title,
              30.0f, "left", k_ink)
            .bold = true;
        // The heading takes a row and a gap of 6. A board with three scores has its heading at
        // -80, scores at -130, -174 and -218, and the next heading at -262.
        y -= row_height + 6.0f;
        const auto scores = m_service.best_scores(entry.id, k_scores_shown);
        if (scores.empty()) {
            label(m_scene, section + " empty", panel,
                  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {k_row_width, row_height}}, "No scores yet", 26.0f, "center",
                  k_faint_ink);
            y -= row_height;
        }
        // The rank is just the place in the returned list, so it is right only if the service
        // gives the best score first.
        for (std::size_t i = 0; i < scores.size(); ++i) {
            Object& row = element(m_scene, section + " score " + std::to_string(i + 1), panel,
                                  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {k_row_width, row_height}});
            label(m_scene, "Rank", row, {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {70.0f, row_height}},
                  std::to_string(i + 1) + ".", 26.0f, "left", k_faint_ink);
            label(m_scene, "Score", row, {{0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {320.0f, row_height}},
                  std::to_string(scores[i].score), 28.0f, "left", k_ink)
                .bold = true;
            label(m_scene, "Date", row, {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {320.0f, row_height}},
                  scores[i].date, 26.0f, "right", k_faint_ink);
            y -= row_height;
        }
    }
}

} // namespace engine
