#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

// The moments around a level: its title while the world holds still before
// the player takes control, then fading out; and a banner when the finish is
// reached, with the world holding still again for a moment. Time stands still
// through its scale, so a moment's frames add nothing to the simulation: a
// run plays the same with the moment's frames taken out. A level resumed at
// a checkpoint goes on at once.
class level_moments final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<level_moments>& type);

    // Shared game flags.
    static inline Flag<bool> hold_time{
        true,
        {"level_moments::hold_time",
         "Whether a level's intro and finish hold the world still; tests that step a level's own time lower it. "
         "Starts true."}};

    engine::ObjectRef intro;
    engine::ComponentRef<engine::Image> intro_backdrop;
    engine::ComponentRef<engine::Text> title_text;
    engine::ComponentRef<engine::Text> name_text;
    engine::ObjectRef finish_banner;
    // The level's own name under its number; empty for none.
    std::string level_name;
    float intro_seconds = 1.5f;
    float fade_seconds = 0.6f;
    float finish_seconds = 1.0f;

    void start() override;
    void update() override;
    void on_destroy() override;

private:
    enum class Moment { intro, fading, playing, finish, finished };

    void m_hold_time();
    void m_give_time_back();
    void m_set_intro_alpha(float alpha);

    // The finish's control to go on, shown when the finish is reached, and
    // the pause menu's panel: while it shows, the moment waits.
    engine::ObjectRef m_button_next;
    engine::ObjectRef m_pause_panel;
    Moment m_moment = Moment::intro;
    float m_clock = 0.0f;
    bool m_holding = false;
    float m_backdrop_alpha = 1.0f;
};

} // namespace game
