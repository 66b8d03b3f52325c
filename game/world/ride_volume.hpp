#pragma once

#include "engine/core/script.hpp"

#include <string>

namespace engine {
class Object;
}

namespace game {

// Where a train or ship ride starts or ends: the bear entering the volume
// raises that carrier's ride flag (and sends the carrier off through the
// "go_train" trigger of an animator on this object) or its finish flag.
class ride_volume final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<ride_volume>& type);

    // "train" or "ship".
    std::string ride;
    bool at_end = false;

    void start() override;
    void on_trigger_enter(engine::Object& other) override;
};

} // namespace game
