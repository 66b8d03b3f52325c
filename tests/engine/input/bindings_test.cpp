#include "engine/input/bindings.hpp"

#include <gtest/gtest.h>

namespace {

using engine::InputAction;

TEST(Bindings, ActionsAreNamedBothWays) {
    for (InputAction a : {InputAction::left, InputAction::right, InputAction::up, InputAction::down, InputAction::jump,
                          InputAction::pause})
        EXPECT_EQ(engine::action_named(engine::action_name(a)), a);
    EXPECT_EQ(engine::action_named("fly"), std::nullopt);
}

// A key taken from another action leaves it this action's old key, never nothing.
TEST(Bindings, BindingAKeyMovesItAndSwapsWhenItLeavesAnActionWithout) {
    engine::Bindings b = engine::Bindings::defaults();
    b.bind_key(InputAction::jump, "K");
    EXPECT_EQ(b.action_of_key("K"), InputAction::jump);
    EXPECT_EQ(b.action_of_key("Space"), std::nullopt);

    b.bind_key(InputAction::jump, "A"); // left keeps its arrow
    EXPECT_EQ(b.action_of_key("A"), InputAction::jump);
    EXPECT_EQ(b.keys[0], std::vector<std::string>{"Left"});

    b.bind_key(InputAction::pause, "A"); // jump had only A: it gets pause's P
    EXPECT_EQ(b.action_of_key("A"), InputAction::pause);
    EXPECT_EQ(b.action_of_key("P"), InputAction::jump);

    b.bind_pad_button(InputAction::jump, "start");
    EXPECT_EQ(b.action_of_pad_button("start"), InputAction::jump);
    EXPECT_EQ(b.action_of_pad_button("back"), InputAction::pause);
    EXPECT_EQ(b.action_of_pad_button("a"), std::nullopt);
}

} // namespace
