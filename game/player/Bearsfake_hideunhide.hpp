#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

// The stairs of a level: the up control swaps the playable character for a
// stairs double that climbs by its own animation, and the double's arrival
// at the top swaps the character back in at the double's place.
class Bearsfake_hideunhide final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Bearsfake_hideunhide>& type);

    engine::ObjectRef bears_real;
    engine::ObjectRef bears_stair;
    bool detach_stair = false;

    void start() override;
    void update() override;

    // The up control: the double appears in the character's place and climbs.
    void naik_stair();
    // The end of the climb, called by the double's animation.
    void not_stair();

private:
    engine::ComponentRef<engine::Animator> m_climb;
};

} // namespace game
