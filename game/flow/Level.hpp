#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Button;
class Object;
} // namespace engine

namespace game {

// The level select's buttons for levels 2 to 6, opened by levels finished.
class Level final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<Level>& type);

    // Shared game flags.
    static inline Flag<int> level_finish{
        0,
        {"Level::level_finish",
         "Mirror of \"level_finish\": loaded by Level when it starts; collide_finish raises it to N when level N "
         "(1 to 5) is finished for the first time."}};

    engine::ComponentRef<engine::Button> button02;
    engine::ComponentRef<engine::Button> button03;
    engine::ComponentRef<engine::Button> button04;
    engine::ComponentRef<engine::Button> button05;
    engine::ComponentRef<engine::Button> button06;
    bool check_saving = false;
    // The level buttons in level order, each with a "Done" mark and a "Lock"
    // label that says what opens it.
    engine::ObjectRef levels;

    void start() override;

    void check_level_kebuka();

private:
    void m_show_marks();
};

} // namespace game
