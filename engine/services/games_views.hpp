#pragma once

#include "engine/core/scene.hpp"
#include "engine/core/script.hpp"
#include "engine/services/games_service.hpp"

#include <string>
#include <vector>

namespace engine {

class Engine;
class LocalGamesService;

// What the games service's screens list, by the titles the game registered
// its achievements and leaderboards with.
struct GamesCatalog {
    struct Entry {
        std::string id;
        std::string title;
    };
    std::vector<Entry> achievements;
    std::vector<Entry> leaderboards;
};

// Shows the local games service's screens over every scene `engine` loads
// from now on: the achievements with their progress, or the leaderboards
// with their best scores and dates, until the close control or the back key.
void show_games_views(Engine& engine, LocalGamesService& service, GamesCatalog catalog);

// The open screen's root; its close control calls close().
class GamesViewScreen final : public Script {
public:
    static void describe(TypeBuilder<GamesViewScreen>& type);

    LocalGamesService* service = nullptr;

    void close();
};

// Builds the screen the service has open into its scene, and takes it down
// once the service closes it.
class GamesViewSystem final : public SceneSystem {
public:
    // Scores listed per leaderboard.
    static constexpr int k_scores_shown = 8;

    GamesViewSystem(Scene& scene, LocalGamesService& service, const GamesCatalog& catalog) :
        m_scene(scene), m_service(service), m_catalog(catalog) {}

    // After the frame's updates, so a screen opened by a control shows in the
    // same frame, and before late update, so the back key that closes the
    // screen is not seen by the scene beneath as well.
    void frame_step(float dt) override;

private:
    Object& build(GamesView view);
    void list_achievements(Object& panel);
    void list_leaderboards(Object& panel);

    Scene& m_scene;
    LocalGamesService& m_service;
    const GamesCatalog& m_catalog;
    GamesView m_shown = GamesView::None;
    Object* m_screen = nullptr;
};

} // namespace engine
