#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// One attack of the bought sword: the hit volume takes the resting sword's
// place for half a second. Attacks in quick succession overlap, each with its
// own timing.
class Sword_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Sword_script>& type);

    engine::ObjectRef sword_hit;
    engine::ObjectRef sword_still;
    engine::ObjectRef button_sword;
    int sword_int = 0;

    void start() override;

    void use_sword();

private:
    engine::Routine m_strike_after(float seconds);
    engine::Routine m_rest_after(float seconds);
};

} // namespace game
