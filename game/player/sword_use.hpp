#pragma once

#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The slash effects of one swing, and the request for its sound.
class sword_use final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<sword_use>& type);

    engine::Object* slash = nullptr;
    engine::Object* slash2 = nullptr;

    void Particle_sword();

private:
    engine::Routine m_show_after(engine::Object* effect, const char* field, bool shown, float seconds);
};

} // namespace game
