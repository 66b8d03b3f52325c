#pragma once

#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The arrow trap: two seconds after the bear steps in, the arrow shoots from
// its launch point to its target. Every step in schedules its own shot.
class weapon_arrowscript final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<weapon_arrowscript>& type);

    engine::Object* arrow_obj = nullptr;
    engine::Object* target_arrow = nullptr;
    engine::Object* awal_arrow = nullptr;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Object& other) override;

    engine::Routine delay_start();

    bool flying() const { return arrow; }

private:
    bool arrow = false;
};

} // namespace game
