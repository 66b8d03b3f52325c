/*
 * Shows saved progress on the level select. The start method loads the finish count, opens or
 * shuts the buttons for levels 2 to 6, and then sets the marks and locks. That order matters,
 * because a lock is drawn from the button's interactable state.
 */
#include "game/flow/Level.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<Level> registration("Level");

void Level::describe(engine::TypeBuilder<Level>& type) {
    type.field("button02", &Level::button02)
        .field("button03", &Level::button03)
        .field("button04", &Level::button04)
        .field("button05", &Level::button05)
        .field("button06", &Level::button06)
        .field("levels", &Level::levels);
}

void Level::start() {
    auto& store = engine().store();
    check_saving = exists(store, keys::level_finish);
    level_finish = load_or_create(store, keys::level_finish);
    check_level_kebuka();
    m_show_marks();
}

void Level::m_show_marks() {
    if (!levels) return;
    // One bit per level, level N in bit N - 1: a value of 5 means levels 1 and 3 are done.
    const int done = read(engine().store(), keys::levels_done);
    int number = 0;
    for (const auto& button_object : levels->children()) {
        // Numbered by position, so the children must be in level order and hold nothing but level
        // buttons.
        ++number;
        const engine::Button* button = button_object->get<engine::Button>();
        // Saves from before each level was kept count the levels that opened the next.
        const bool finished = (number <= 30 && (done >> (number - 1)) & 1) || number <= level_finish;
        if (engine::Object* mark = button_object->find_child("Done")) mark->set_active(finished);
        engine::Object* lock = button_object->find_child("Lock");
        if (!lock) continue;
        // A child with no Button counts as unlocked.
        const bool locked = button && !button->interactable;
        lock->set_active(locked);
        if (engine::Text* words = lock->get<engine::Text>(); words && locked)
            words->text = "FINISH " + std::to_string(number - 1);
    }
}

void Level::check_level_kebuka() {
    // Values outside 0 to 5 leave the buttons as the scene set them.
    if (level_finish < 0 || level_finish > 5) return;
    const engine::ComponentRef<engine::Button>* const buttons[] = {&button02, &button03, &button04, &button05,
                                                                   &button06};
    // Index 0 is level 2's button: with level_finish at 2, levels 2 and 3 open and 4 to 6 shut.
    for (int i = 0; i < 5; ++i)
        if (has_ref(*this, *buttons[i])) (*buttons[i])->interactable = i < level_finish;
}

} // namespace game
