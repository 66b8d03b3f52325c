#pragma once

#include <functional>
#include <vector>

namespace game {

// Every shared game flag registers its initial value here, so a test can put
// them all back with one call.
class FlagRegistry {
public:
    template <class T>
    static bool add(T& flag) {
        const T initial = flag;
        resets().push_back([&flag, initial] { flag = initial; });
        return true;
    }
    static void reset_all() {
        for (auto& r : resets()) r();
    }

private:
    static std::vector<std::function<void()>>& resets() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

} // namespace game
