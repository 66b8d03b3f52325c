// A game that cannot keep its saved progress says why in a message box when
// it runs in a window, and still stops with its failure status.
#include "tests/support/harness.hpp"
#include "tests/support/run_game.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace {

// The first top-level window titled `title`, or 0.
Window window_titled(Display* display, const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        // Read whatever its encoding: the box names itself in UTF-8.
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) && name.value) {
            if (title == std::string(reinterpret_cast<const char*>(name.value), name.nitems)) found = children[i];
            XFree(name.value);
        }
    }
    if (children) XFree(children);
    return found;
}

// Waits up to 20 s for a window titled `title`, then asks it to close as a
// window manager's close button would. True when one was seen.
bool close_window_when_shown(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window box = 0;
    for (int tries = 0; tries < 400 && !box; ++tries) {
        box = window_titled(display, title);
        if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (box) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = box;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        XSendEvent(display, box, False, NoEventMask, &close);
        XFlush(display);
    }
    XCloseDisplay(display);
    return box != 0;
}

TEST(ErrorBox, AStoreThatCannotBeKeptIsToldInABoxAndTheGameStops) {
    const auto dir = test::make_temp_dir("error-box");
    const auto not_a_folder = dir / "progress";
    std::ofstream(not_a_folder) << "a file where the data folder should be";
    auto closer = std::async(std::launch::async, [] { return close_window_when_shown("Bearblade"); });
    const auto run = test::run_game({"--data-dir", not_a_folder.string()});
    EXPECT_TRUE(closer.get()) << "no message box was shown";
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("bearblade: cannot keep saved progress in " + not_a_folder.string()), std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}

} // namespace
