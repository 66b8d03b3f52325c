#pragma once

#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The axe trap: the bear stepping in throws the spinning axe from its launch
// point to its target, with one whoosh per throw. Stepping in again while it
// flies changes nothing.
class weapon_spin final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<weapon_spin>& type);

    engine::Object* arrow_obj = nullptr;
    engine::Object* target_arrow = nullptr;
    engine::Object* awal_arrow = nullptr;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Object& other) override;

    bool flying() const { return arrow; }

private:
    bool arrow = false;
    bool sfx_axe = true;
};

} // namespace game
