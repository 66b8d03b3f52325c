#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"

namespace engine {
class Object;
} // namespace engine

namespace game {

// What the switch volumes share: the button shows while the bear stands in it.
class SwitchVolume : public engine::Script {
public:
    template <class T>
    static void describe(engine::TypeBuilder<T>& type) {
        type.template field<engine::ObjectRef>("button_switch", &SwitchVolume::button_switch);
    }

    engine::ObjectRef button_switch;

    void on_trigger_enter(engine::Object& other) override;
    void on_trigger_exit(engine::Object& other) override;
};

} // namespace game
