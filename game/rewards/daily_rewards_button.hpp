#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"

#include <string>

namespace engine {
class Object;
}

namespace game {

// The menu's rewards button, hidden for a day after the wheel's spin control
// was pressed.
class daily_rewards_button final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<daily_rewards_button>& type);

    engine::ObjectRef spin_button;
    std::string saved;
    long long days = 0;

    void start() override;
};

} // namespace game
