#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// A fixed gun: a bullet out of its muzzle every two seconds while it is
// enabled (a fire zone may hold it), each gone after `lifetime` seconds.
class bullet_enemy final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<bullet_enemy>& type);

    static constexpr float k_interval = 2.0f;

    engine::ObjectRef bulletTemplate;
    engine::ObjectRef bulletSpawn;
    float bulletspeed = 30.0f;
    float lifetime = 3.0f;

    void update() override;

    void Fire();
    void DestroyBulletAfterTime(engine::Object& bullet, float delay);

    float time_to_next_shot() const { return timeleft; }

private:
    float timeleft = k_interval;
};

} // namespace game
