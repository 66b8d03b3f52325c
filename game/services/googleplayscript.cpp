/*
 * Connects a scene to the games service. awake() hides both controls and loads the saved level
 * numbers; the controls appear when a sign-in, silent from start() or interactive from manual(),
 * answers with success. Each time finish_lvl is raised, update() reports the achievement progress
 * and then the coin score. The achievement goes out only while scene_int is above
 * sceneplaygames_int, the level last reported, whereas the score goes out every time.
 */
#include "game/services/googleplayscript.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "game/flow/level_numbers.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/services/games_service_ids.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <cstdint>

namespace game {

const engine::TypeRegistration<googleplayscript> registration("googleplayscript");

namespace {
// The achievement's share of one level: 100 / the level count, cut to six
// decimals as the service has always been sent it.
constexpr float k_progress_per_level =
    static_cast<float>(static_cast<long long>(100'000'000 / k_level_count) / 1'000'000.0);
// For 18 levels the whole-number division gives 5,555,555, and dividing by a million gives
// 5.555555. Any other level count passes this check untested.
static_assert(k_level_count != 18 || k_progress_per_level == 5.555555f);
} // namespace

void googleplayscript::describe(engine::TypeBuilder<googleplayscript>& type) {
    type.field("trophy", &googleplayscript::trophy)
        .field("leaderboard", &googleplayscript::leaderboard)
        .op("manual", &googleplayscript::manual)
        .op("showachivementui", &googleplayscript::showachivementui)
        .op("showleaderBoard", &googleplayscript::showleaderBoard)
        .op("post_achivement", &googleplayscript::post_achivement)
        .op("post_leaderBoard", &googleplayscript::post_leaderBoard);
}

void googleplayscript::awake() {
    set_shown(*this, trophy, false);
    set_shown(*this, leaderboard, false);
    // Activated here because start() already asks the service to sign in.
    engine().services().games().activate();
    check_pref();
}

void googleplayscript::check_pref() {
    auto& store = engine().store();
    check_saving = exists(store, keys::scene_int);
    // Without a saved level scene_int keeps its initial 0.
    if (check_saving) scene_int = read(store, keys::scene_int);
    sceneplaygames_int = load_or_create(store, keys::sceneplaygames_int);
}

void googleplayscript::start() { engine().services().games().sign_in_silently(m_sign_in_answer()); }

void googleplayscript::manual() { engine().services().games().sign_in_interactively(m_sign_in_answer()); }

engine::GamesService::SignInDone googleplayscript::m_sign_in_answer() {
    // The service may answer after the script is destroyed, when `this` no longer points to
    // anything. The lambda holds only a weak pointer to m_alive, so it does not keep the marker
    // alive itself, and it tests the marker before touching `this`.
    return [this, alive = std::weak_ptr<bool>(m_alive)](engine::SignInStatus status) {
        if (!alive.expired()) ProcessAuthentication(status);
    };
}

void googleplayscript::ProcessAuthentication(engine::SignInStatus status) {
    // Any other status changes nothing, so controls shown by an earlier success stay shown.
    if (status != engine::SignInStatus::Success) return;
    set_shown(*this, trophy, true);
    set_shown(*this, leaderboard, true);
}

void googleplayscript::update() {
    if (!finish_lvl) return;
    post_achivement();
    post_leaderBoard();
    // Lowered after both reports, so one finish is reported in one frame only.
    finish_lvl = false;
}

void googleplayscript::post_achivement() {
    // A level not above the highest one reported has been counted already.
    if (sceneplaygames_int >= scene_int) return;
    // Worked out in float as the service has always received it: the last
    // level gives 99.99998, never quite 100.
    nilai_inc = static_cast<float>(scene_int) * k_progress_per_level;
    // The value is the total reached, not an addition: level 9 of 18 sends about 50. The service's
    // answer is ignored.
    engine().services().games().report_progress(GamesServiceIds::achievement_level, static_cast<double>(nilai_inc),
                                                [](bool) {});
    auto& store = engine().store();
    // Saved and flushed so that the next scene's awake() loads this level as reported and does not
    // send it again.
    write(store, keys::sceneplaygames_int, scene_int);
    store.flush();
    sceneplaygames_int = read(store, keys::sceneplaygames_int);
}

void googleplayscript::post_leaderBoard() {
    // Takes the balance held in memory, not the saved one.
    coins_toleaderboard = BuyingSystem::money;
    engine().services().games().report_score(static_cast<std::int64_t>(coins_toleaderboard),
                                             GamesServiceIds::leaderboard_coins, [](bool) {});
}

void googleplayscript::showachivementui() { engine().services().games().show_achievements(); }

void googleplayscript::showleaderBoard() { engine().services().games().show_leaderboard(); }

} // namespace game
