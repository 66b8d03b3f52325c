#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The trident trap: the bear stepping in throws the trident from its launch
// point to its target, with one sound per throw. Stepping in again while it
// flies changes nothing.
class weapon_trisulascript final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<weapon_trisulascript>& type);

    engine::ObjectRef trisula_obj;
    engine::ObjectRef target_trisula;
    engine::ObjectRef awal_trisula;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Object& other) override;

    bool flying() const { return trisula; }

private:
    bool trisula = false;
    bool sfx_trisula = true;
};

} // namespace game
