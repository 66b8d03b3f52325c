#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The end of a level: a touch by the player clears what belongs to this run
// of the level, opens the next level on the level select and shows the way on.
class collide_finish final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<collide_finish>& type);

    engine::ObjectRef button_next;

    void start() override;
    void on_contact_enter(engine::Object& other) override;
};

} // namespace game
