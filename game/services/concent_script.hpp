#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

#include <string>

namespace engine {
class Object;
}

namespace game {

// The privacy consent panel, shown at every start until the player accepts.
class concent_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<concent_script>& type);

    engine::ObjectRef concent;
    int screen_privacy = 0;
    std::string privacy_policy;

    concent_script();

    void start() override;

    void oke();
    void goto_privacy();
};

} // namespace game
