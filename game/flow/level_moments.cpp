/*
 * Runs a level's title, its fade and the finish banner as one small state machine. start fills the
 * texts, borrows the next button from collide_finish and the panel from pause_menu, and picks the
 * first moment; update then moves from intro through fading, playing and finish to finished.
 * m_clock counts seconds within the current moment and is zeroed where a timed one begins. The
 * time scale is shared with the rest of the game, so m_holding records whether this script stopped
 * it.
 */
#include "game/flow/level_moments.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/collide_finish.hpp"
#include "game/flow/pause_menu.hpp"
#include "game/player/checkpoint.hpp"
#include "game/state/scene_ref.hpp"

#include <algorithm>
#include <cstdlib>

namespace game {

const engine::TypeRegistration<level_moments> registration("level_moments");

void level_moments::describe(engine::TypeBuilder<level_moments>& type) {
    type.field("intro", &level_moments::intro)
        .field("intro_backdrop", &level_moments::intro_backdrop)
        .field("title_text", &level_moments::title_text)
        .field("name_text", &level_moments::name_text)
        .field("finish_banner", &level_moments::finish_banner)
        .field("level_name", &level_moments::level_name)
        .field("intro_seconds", &level_moments::intro_seconds)
        .field("fade_seconds", &level_moments::fade_seconds)
        .field("finish_seconds", &level_moments::finish_seconds);
}

void level_moments::start() {
    // "LVL_07" is level 7.
    const std::string& scene_name = scene().name();
    // atoi gives 0 when no digits follow the prefix, and such a scene shows its own name as the
    // title, as does one without "LVL_".
    const int number = scene_name.starts_with("LVL_") ? std::atoi(scene_name.c_str() + 4) : 0;
    if (has_ref(*this, title_text)) title_text->text = number > 0 ? "LEVEL " + std::to_string(number) : scene_name;
    if (has_ref(*this, name_text)) name_text->text = level_name;
    if (const auto* finish = scene().find_script<collide_finish>()) m_button_next = finish->button_next;
    if (const auto* pause = scene().find_script<pause_menu>()) m_pause_panel = pause->panel;
    // The scene's own backdrop alpha is kept because the fade multiplies it: a backdrop at 0.5
    // stands at 0.25 halfway through instead of jumping to full strength.
    if (intro_backdrop) m_backdrop_alpha = intro_backdrop->color.a;
    const bool resumed = checkpoint::saved_for(engine().store(), scene_name) != 0;
    set_shown(*this, intro, !resumed);
    set_shown(*this, finish_banner, false);
    m_moment = resumed ? Moment::playing : Moment::intro;
    m_clock = 0.0f;
    if (!resumed) m_hold_time();
}

void level_moments::update() {
    // A pause holds the title or the banner where it is.
    if (m_pause_panel && m_pause_panel->active_in_hierarchy()) return;
    // Scaled time would stay at zero during a hold, and the moment would never end.
    m_clock += engine().time().unscaled_delta;
    switch (m_moment) {
    case Moment::intro:
        if (m_clock < intro_seconds) return;
        m_give_time_back();
        m_moment = Moment::fading;
        m_clock = 0.0f;
        return;
    case Moment::fading:
        // With fade_seconds at 0.6, a clock of 0.3 gives alpha 0.5. A fade of zero seconds skips
        // the division and goes straight to 0.
        m_set_intro_alpha(fade_seconds > 0.0f ? 1.0f - std::min(m_clock / fade_seconds, 1.0f) : 0.0f);
        if (m_clock < fade_seconds) return;
        set_shown(*this, intro, false);
        m_moment = Moment::playing;
        [[fallthrough]];
    case Moment::playing:
        // The finish is noticed by its button becoming visible; without a button the level stays
        // in this moment.
        if (!m_button_next || !m_button_next->active_in_hierarchy()) return;
        set_shown(*this, intro, false);
        set_shown(*this, finish_banner, true);
        m_moment = Moment::finish;
        m_clock = 0.0f;
        m_hold_time();
        return;
    case Moment::finish:
        if (m_clock < finish_seconds) return;
        m_give_time_back();
        m_moment = Moment::finished;
        return;
    case Moment::finished:
        return;
    }
}

// Time's scale outlives the scene: a level left during a moment must not
// leave the next one standing still.
void level_moments::on_destroy() { m_give_time_back(); }

void level_moments::m_hold_time() {
    if (!hold_time) return;
    engine().time().scale = 0.0f;
    m_holding = true;
}

// Does nothing unless m_hold_time stopped the clock, so on_destroy can call it in any moment
// without undoing a scale set elsewhere.
void level_moments::m_give_time_back() {
    if (!m_holding) return;
    m_holding = false;
    engine().time().scale = 1.0f;
}

void level_moments::m_set_intro_alpha(float alpha) {
    if (title_text) title_text->color.a = alpha;
    if (name_text) name_text->color.a = alpha;
    if (intro_backdrop) intro_backdrop->color.a = m_backdrop_alpha * alpha;
}

} // namespace game
