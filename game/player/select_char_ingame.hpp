#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class AudioSource;
class Object;
} // namespace engine

namespace game {

// The character's look in a level (the bear; the girl and the man are parts
// of the same model), and the sword's slash sound, one at a time.
class select_char_ingame final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<select_char_ingame>& type);

    // Shared game flags.
    static inline Flag<bool> select_char{
        false,
        {"select_char_ingame::select_char",
         "Raised by select_char_ingame::select when a look is chosen; read by no script."}};
    static inline Flag<bool> sword_slash{
        false,
        {"select_char_ingame::sword_slash",
         "Sound request: raised by sword_use when the sword strikes; select_char_ingame plays the slash and "
         "lowers it."}};

    engine::ComponentRef<engine::AudioSource> source_player;
    std::string on_sword_slash;
    engine::ObjectRef Bear_body;
    engine::ObjectRef Bear_head;
    engine::ObjectRef Bear_rompi;
    engine::ObjectRef Girl_body;
    engine::ObjectRef Girl_head;
    engine::ObjectRef Girl_rompi;
    engine::ObjectRef Man_body;
    engine::ObjectRef Man_head;
    engine::ObjectRef Man_hair;
    engine::ObjectRef Man_rompi;
    // 0 bear, 1 girl, 2 man.
    int int_select_char = 0;

    void start() override;
    void late_update() override;

    void ingame_select_char();
    void select();
};

} // namespace game
