#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace game {

// A lamp switched on from a button, through a shared flag.
class sample_beacon final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<sample_beacon>& type);

    static inline Flag<bool> lit{false};

    engine::Object* lamp = nullptr;
    int brightness = 1;

    void update() override;

    void switch_on();
};

} // namespace game
