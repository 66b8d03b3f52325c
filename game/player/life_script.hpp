/*
 * Keeps lives and kits in static flags shared by all instances, while other scripts only raise
 * requests. Each update answers those in a fixed order: hit, fire, the two revives, a kit picked
 * up, then a level restart. At the start checking_pref must run before check_life, which writes
 * Health_int to the store and would otherwise overwrite the saved lives with an old value.
 */
#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// Lives and medic kits of the player in a level: the five life icons, the kit
// counter, the revive buttons, and every health event raised through flags.
class life_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<life_script>& type);

    // Shared game flags.
    static inline Flag<int> Health_int{
        0,
        {"life_script::Health_int",
         "Mirror of \"health_int\": lives left, 0 to 5; loaded and changed by life_script only."}};
    static inline Flag<int> medic_int{
        0,
        {"life_script::medic_int", "Mirror of \"medic\": medic kits owned; loaded and changed by life_script only."}};
    // Being a bool, it merges hits: two raised before the same update cost one life.
    static inline Flag<bool> kena_hit{
        false,
        {"life_script::kena_hit",
         "Request: raised by Bears_hideunhide on an enemy blade and by bullets and tridents on contact; "
         "life_script takes one life and lowers it, and lowers it when it starts."}};
    // Unlike a last hit, fire does not spend a kit by itself; with one owned, button_medic is
    // offered instead.
    static inline Flag<bool> kena_fire{
        false,
        {"life_script::kena_fire",
         "Request: raised by collide_fire when fire touches the bear; life_script takes every life and lowers it."}};
    // Starting a level leaves this flag up, so a request raised before a reload is answered by the
    // first update after it.
    static inline Flag<bool> klik_watchads{
        false,
        {"life_script::klik_watchads",
         "Request: raised by LVL_controller::watchads_klik before the level reloads; life_script revives with "
         "five lives and lowers it."}};
    static inline Flag<bool> klik_medic{
        false,
        {"life_script::klik_medic",
         "Request: raised by LVL_controller::medic_klik before the level reloads; life_script uses a kit, revives "
         "with five lives and lowers it."}};
    static inline Flag<bool> add_medic{
        false,
        {"life_script::add_medic",
         "Request: raised by medic_box when the bear takes a kit; life_script adds one kit and lowers it."}};

    engine::ObjectRef life01;
    engine::ObjectRef life02;
    engine::ObjectRef life03;
    engine::ObjectRef life04;
    engine::ObjectRef life05;
    engine::ObjectRef button_watchads;
    engine::ObjectRef button_medic;
    engine::ComponentRef<engine::Text> medic_text;

    void start() override;
    void update() override;

    // Raises a stored count below 1 to 1 in memory only; the check_life that follows in start
    // stores it.
    void checking_pref();
    // Shows as many icons as there are lives, so 3 lights life01 to life03. Outside 0 to 5 the
    // icons stay as they were, yet the count is still stored.
    void check_life();

private:
    // True when a kit was used by itself, which ends this frame's handling.
    bool m_handle_hit();
    void m_handle_fire();
    // Takes no kit itself; the klik_medic branch has already counted one off and saved it.
    void m_revive();
    void m_save_medic();
    void m_show_medic();
    void m_die();
};

} // namespace game
