#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/services/games_service.hpp"
#include "game/state/flag_registry.hpp"

#include <memory>

namespace engine {
class Object;
}

namespace game {

// The games service in a scene: signs the player in, shows the achievements
// and leaderboard controls once that succeeded, and reports the highest level
// finished and the coin balance whenever a level is finished.
class googleplayscript final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<googleplayscript>& type);

    static inline Flag<bool> finish_lvl{
        false,
        {"googleplayscript::finish_lvl",
         "Request: raised by collide_finish at the finish; googleplayscript reports the achievement progress and "
         "the coin score and lowers it."}};

    engine::ObjectRef trophy;
    engine::ObjectRef leaderboard;
    int scene_int = 0;
    int sceneplaygames_int = 0;
    float nilai_inc = 0.0f;
    int coins_toleaderboard = 0;
    bool check_saving = false;

    void awake() override;
    void start() override;
    void update() override;

    void manual();
    void showachivementui();
    void showleaderBoard();
    void post_achivement();
    void post_leaderBoard();
    void ProcessAuthentication(engine::SignInStatus status);

private:
    void check_pref();
    engine::GamesService::SignInDone m_sign_in_answer();

    // Expires with the script, so a sign-in answered after it is gone changes nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace game
