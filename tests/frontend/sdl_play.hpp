#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/view/ui_layout.hpp"
#include "engine/view/ui_pointer.hpp"
#include "engine/window/sdl_input.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// A real level or screen played through the SDL events the window reads, in
// a 1280x720 window.
class SdlPlay : public ::testing::Test {
protected:
    // A frame as the window runs it: fresh key states, the events, the
    // joysticks, then the engine's frame.
    void frame(const std::vector<SDL_Event>& events = {}) {
        engine::Input& in = g.engine().input();
        in.begin_frame();
        ui = engine::layout_ui(g.scene(), pixels);
        pointer.sync(ui);
        for (const SDL_Event& e : events) {
            engine::SdlInput::Actions a;
            sdl.handle(e, in, pointer, ui, pixels, pixels, a);
        }
        sdl.drive_joysticks(ui, in, pointer);
        g.engine().frame(Harness::k_frame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A level, past its title card.
    void start(const std::string& level) {
        g.load(level);
        frames(95);
    }
    // The centre of a control in window pixels, y up.
    engine::Vec2 centre(const std::string& path) {
        const engine::UiElement* e = ui.find(g.object(path));
        EXPECT_TRUE(e) << path << " is not shown";
        return e ? ui.point(*e, engine::Vec2(0.5f)) : engine::Vec2(0.0f);
    }
    engine::Object& bear() { return g.object("Player"); }

    Harness g;
    engine::SdlInput sdl;
    engine::UiPointer pointer;
    engine::UiFrame ui;
    const engine::Vec2 pixels{1280, 720};
};

} // namespace test
