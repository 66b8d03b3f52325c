#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

// The ninja guarding a station: swings its katana when the bear comes near,
// loses a life to each sword hit, and when the last one goes falls where it
// stood while it moves on to the next station and gets up again two seconds
// later with every life back.
class enemy_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<enemy_script>& type);

    // Shared game flags.
    static inline Flag<bool> bear_in{
        false,
        {"enemy_script::bear_in",
         "Request: raised by enemy_action when the bear enters a ninja's detection volume; enemy_script swings "
         "once and lowers it."}};
    static inline Flag<int> pos_enemy_int{
        0,
        {"enemy_script::pos_enemy_int",
         "The ninja's station, 1 to 5: set to 1 by enemy_script when it starts, advanced after each defeat, set "
         "by checkpoint to the restored checkpoint's number."}};
    static inline Flag<bool> update_enemy_pos{
        false,
        {"enemy_script::update_enemy_pos",
         "Request: raised by checkpoint when it restores the bear; enemy_script places the ninja at pos_enemy_int "
         "and lowers it."}};

    static constexpr int k_lives = 5;

    engine::ObjectRef katana_use;
    engine::ObjectRef katana_still;
    engine::ComponentRef<engine::Animator> use_katana;
    engine::ObjectRef enemy_life01;
    engine::ObjectRef enemy_life02;
    engine::ObjectRef enemy_life03;
    engine::ObjectRef enemy_life04;
    engine::ObjectRef enemy_life05;
    engine::ObjectRef ninja;
    engine::ObjectRef ninja_ragdool;
    engine::ObjectRef POS1;
    engine::ObjectRef POS2;
    engine::ObjectRef POS3;
    engine::ObjectRef POS4;
    engine::ObjectRef POS5;
    engine::ObjectRef look1;
    engine::ObjectRef look2;
    engine::ObjectRef look3;
    engine::ObjectRef look4;
    engine::ObjectRef look5;
    // The keyboard's "A" also runs left, so striking the ninja with it is a
    // developer's aid a scene has to ask for.
    bool debug_key_hit = false;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Object& other) override;

    void check_enemy_life();
    void list_pos_enemy();

    engine::Routine delay_usekatana(float float_delay);
    engine::Routine delay_dropkatana(float float_delay);
    engine::Routine delay_wakeagain(float float_delay);

    int lives() const { return enemy_int; }

private:
    void m_take_hit();
    static void m_play_sound(engine::Object& on);
    static void m_fire_trigger(engine::Object& figure, const char* trigger);

    int enemy_int = k_lives;
    bool enemy_hit = false;
};

} // namespace game
