/*
 * Checks that registering a second type under a used name throws std::logic_error with the name
 * and the second type in its text, while registering the same type again is accepted and find()
 * still returns it.
 */
#include "engine/scene/registry.hpp"

#include "engine/core/script.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class First final : public engine::Script {};
class Second final : public engine::Script {};

TEST(Registry, TwoTypesUnderOneNameStopTheStartNamingTheName) {
    engine::Registry registry;
    registry.add<First>("Shared");
    try {
        registry.add<Second>("Shared");
        // FAIL returns from the test, so reaching this line reports the missing exception.
        FAIL() << "the second type replaced the first";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Shared\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Second"), std::string::npos) << e.what();
    }
}

TEST(Registry, OneTypeDescribedAgainKeepsItsName) {
    engine::Registry registry;
    registry.add<First>("First");
    EXPECT_NO_THROW(registry.add<First>("First"));
    ASSERT_NE(registry.find("First"), nullptr);
    EXPECT_EQ(registry.find("First")->type, std::type_index(typeid(First)));
}

} // namespace
