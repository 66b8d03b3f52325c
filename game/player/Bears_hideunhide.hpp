#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

// The player's own script: routes what the character's volumes meet (enemy
// blades, ride starts), pulls the character up a grabbed ledge, and swaps it
// for its ragdoll when it dies.
class Bears_hideunhide final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Bears_hideunhide>& type);

    // Shared game flags.
    static inline Flag<bool> bears_death{
        false,
        {"Bears_hideunhide::bears_death",
         "Request: raised by collide_death, and by life_script when the lives run out or fire touches the bear; "
         "Bears_hideunhide swaps the bear for its ragdoll and lowers it."}};
    static inline Flag<bool> naik{
        false,
        {"Bears_hideunhide::naik",
         "Request: raised by collide_grab with bears_climb; Bears_hideunhide places the climb target and starts "
         "the climb, and lowers it when the climb ends."}};
    static inline Flag<bool> bears_climb{
        false,
        {"Bears_hideunhide::bears_climb",
         "Request: raised by collide_grab when the bear touches a ledge; Bears_hideunhide moves the bear toward "
         "the climb target while it is up, and lowers it when it starts and when the climb ends."}};

    engine::ObjectRef bears_real;
    engine::ObjectRef guide_position;
    engine::ObjectRef naik_position;
    engine::ObjectRef bears_RAGDOLL;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Object& other) override;

    // Ends the climb after `seconds`; one starts every frame the climb is starting.
    engine::Routine delay_naik(float seconds);

private:
    void m_switch_to_ragdoll();
    void m_start_climb();
    void m_pull_up();

    engine::ComponentRef<engine::Animator> m_naik;
};

} // namespace game
