/*
 * Adds LVL_controller to the registry passed in, tying text names to its members so that they can
 * be reached by name.
 */
#include "game/game_types.hpp"

#include "engine/scene/registry.hpp"
#include "game/flow/LVL_controller.hpp"

namespace game {

// Fields are bound as member pointers and ops as member functions without arguments. That is why
// every level has its own op: scene_07, for example, carries its number by calling start_level(7).
// A renamed member needs its pointer changed here, while the quoted name can stay as it is.
void register_flow_types(engine::Registry& r) {
    using C = LVL_controller;
    r.add<C>("LVL_controller")
        .field("double_exit", &C::double_exit)
        .field("games_link", &C::games_link)
        .field("store_link", &C::store_link)
        .op("scene_01", &C::scene_01)
        .op("scene_02", &C::scene_02)
        .op("scene_03", &C::scene_03)
        .op("scene_04", &C::scene_04)
        .op("scene_05", &C::scene_05)
        .op("scene_06", &C::scene_06)
        .op("scene_07", &C::scene_07)
        .op("scene_08", &C::scene_08)
        .op("scene_09", &C::scene_09)
        .op("scene_10", &C::scene_10)
        .op("scene_11", &C::scene_11)
        .op("scene_12", &C::scene_12)
        .op("scene_13", &C::scene_13)
        .op("scene_14", &C::scene_14)
        .op("scene_15", &C::scene_15)
        .op("scene_16", &C::scene_16)
        .op("scene_17", &C::scene_17)
        .op("scene_18", &C::scene_18)
        .op("check_level", &C::check_level)
        .op("level", &C::level)
        .op("menu", &C::menu)
        .op("rewards", &C::rewards)
        .op("claim_reward", &C::claim_reward)
        .op("Rateus", &C::Rateus)
        .op("more_games", &C::more_games)
        .op("exit", &C::exit)
        .op("medic_klik", &C::medic_klik)
        .op("watchads_klik", &C::watchads_klik);
}

} // namespace game
