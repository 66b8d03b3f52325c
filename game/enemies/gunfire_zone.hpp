#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"

namespace game {

class bullet_enemy;

// The stretch a gun guards: the gun fires only while the bear is inside, so
// a gun no one is near costs nothing.
class gunfire_zone final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<gunfire_zone>& type);

    engine::ComponentRef<bullet_enemy> gunfire;

    void start() override;
    void on_trigger_enter(engine::Object& other) override;
    void on_trigger_exit(engine::Object& other) override;

private:
    void m_hold_fire(bool firing);
};

} // namespace game
