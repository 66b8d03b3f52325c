/*
 * Adds the health, hazard and checkpoint scripts to the registry passed in, tying each script and
 * its listed members to the strings that name them.
 */
#include "game/game_types.hpp"

#include "engine/scene/registry.hpp"
#include "engine/sound/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/player/Bears_hideunhide.hpp"
#include "game/player/checkpoint.hpp"
#include "game/player/collide_death.hpp"
#include "game/player/collide_fire.hpp"
#include "game/player/life_script.hpp"
#include "game/player/medic_box.hpp"

namespace game {

// life_script and medic_box list the same members in their own describe functions, so a change to
// either list has to be made in both places to keep them equal.
void register_health_types(engine::Registry& r) {
    r.add<life_script>("life_script")
        .field("life01", &life_script::life01)
        .field("life02", &life_script::life02)
        .field("life03", &life_script::life03)
        .field("life04", &life_script::life04)
        .field("life05", &life_script::life05)
        .field("button_watchads", &life_script::button_watchads)
        .field("button_medic", &life_script::button_medic)
        .field("medic_text", &life_script::medic_text)
        .op("checking_pref", &life_script::checking_pref)
        .op("check_life", &life_script::check_life);
    r.add<medic_box>("medic_box")
        .field("medic", &medic_box::medic)
        .field("medic_audio", &medic_box::medic_audio)
        .field("again", &medic_box::again);
    // Added by name alone: neither hazard has a field to bind, since both report a touch through
    // static flags of other classes.
    r.add<collide_fire>("collide_fire");
    r.add<collide_death>("collide_death");
    r.add<Bears_hideunhide>("Bears_hideunhide")
        .field("bears_real", &Bears_hideunhide::bears_real)
        .field("bears_RAGDOLL", &Bears_hideunhide::bears_RAGDOLL);
    // Taking a member's address needs the complete class, hence the include of each script's own
    // header above.
    r.add<checkpoint>("checkpoint")
        .field("bear", &checkpoint::bear)
        .field("dummy", &checkpoint::dummy)
        .field("cameraman", &checkpoint::cameraman)
        .field("chkpoint", &checkpoint::chkpoint)
        .field("namax", &checkpoint::namax)
        .op("checking_pref", &checkpoint::checking_pref)
        .op("check_nama", &checkpoint::check_nama);
}

} // namespace game
