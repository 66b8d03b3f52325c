#pragma once

#include "engine/core/script.hpp"

namespace game {

// Five-second periods; every second one plays the panel's "gt" animation and
// makes its feed button usable again.
class timer final : public engine::Script {
public:
    float timeleft = 5.0f;
    // Periods since the panel was last refreshed.
    int tick_feed = 0;

    void start() override;
    void update() override;
};

} // namespace game
