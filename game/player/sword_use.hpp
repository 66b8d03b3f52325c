#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The slash effects of one swing, and the request for its sound.
class sword_use final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<sword_use>& type);

    engine::ObjectRef slash;
    engine::ObjectRef slash2;

    void Particle_sword();

private:
    engine::Routine m_show_after(engine::ObjectRef effect, bool shown, float seconds);
};

} // namespace game
