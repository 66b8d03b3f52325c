#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test {

// Names a parameterised case by what its printer (a PrintTo beside the case
// type) writes, so a failing case reads the same in its name and its message,
// in every build. Characters a test name may not hold become '_'.
struct NamedByPrinter {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = ::testing::PrintToString(info.param);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

} // namespace test
