#pragma once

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
    static inline Flag<bool> select_char{false, {"select_char_ingame::select_char",
            "Raised by select_char_ingame::select when a look is chosen; read by no script."}};
    static inline Flag<bool> sword_slash{false, {"select_char_ingame::sword_slash",
            "Sound request: raised by sword_use when the sword strikes; select_char_ingame plays the slash and "
            "lowers it."}};

    engine::AudioSource* source_player = nullptr;
    std::string on_sword_slash;
    engine::Object* Bear_body = nullptr;
    engine::Object* Bear_head = nullptr;
    engine::Object* Bear_rompi = nullptr;
    engine::Object* Girl_body = nullptr;
    engine::Object* Girl_head = nullptr;
    engine::Object* Girl_rompi = nullptr;
    engine::Object* Man_body = nullptr;
    engine::Object* Man_head = nullptr;
    engine::Object* Man_hair = nullptr;
    engine::Object* Man_rompi = nullptr;
    // 0 bear, 1 girl, 2 man.
    int int_select_char = 0;

    void start() override;
    void late_update() override;

    void ingame_select_char();
    void select();
};

} // namespace game
