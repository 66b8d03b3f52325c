/*
 * Turns two shared requests into showing or hiding one rating panel. awake and check_pref leave it
 * hidden; update then answers each request once and lowers its flag.
 */
#include "game/services/manual_review.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<manual_review> registration("manual_review");

void manual_review::describe(engine::TypeBuilder<manual_review>& type) {
    type.field("review", &manual_review::review).op("check_pref", &manual_review::check_pref);
}

void manual_review::awake() {
    for_review = false;
    set_shown(*this, review, false);
}

void manual_review::start() { check_pref(); }

void manual_review::check_pref() {
    int_udh_review = load_or_create(engine().store(), keys::review);
    set_shown(*this, review, false);
}

void manual_review::update() {
    if (for_review) {
        // Reads the store rather than int_udh_review, so a value saved since start counts at once.
        // The request is lowered even when the panel stays hidden.
        if (read(engine().store(), keys::review) == 0) set_shown(*this, review, true);
        for_review = false;
    }
    // After the check above, so a finish and the rating link in one frame end hidden.
    if (go_review) {
        set_shown(*this, review, false);
        go_review = false;
    }
}

} // namespace game
