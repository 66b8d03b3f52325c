#pragma once

#include "engine/core/script.hpp"

namespace engine {
class Object;
} // namespace engine

namespace game {

// A switch volume that only shows its button while the bear stands in it.
class Switch_coll2 final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Switch_coll2>& type);

    engine::Object* button_switch = nullptr;

    void on_trigger_enter(engine::Object& other) override;
    void on_trigger_exit(engine::Object& other) override;
};

} // namespace game
