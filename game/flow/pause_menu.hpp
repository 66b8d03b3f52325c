#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The pause menu of a level: the back key (a gamepad's start button) or the
// on-screen pause control stops the level's time and shows the menu; resume,
// restart from the last checkpoint, or go back to the main menu.
class pause_menu final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<pause_menu>& type);

    engine::ObjectRef panel;

    void update() override;
    void on_destroy() override;

    void pause();
    void resume();
    // The level starts over; the checkpoint script puts the bear where it last passed one.
    void restart();
    void menu();

private:
    void m_leave_to(const std::string& scene);

    bool m_paused = false;
    float m_scale_before = 1.0f;
};

} // namespace game
