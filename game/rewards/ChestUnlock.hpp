#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class Animator;
class Object;
class Text;
} // namespace engine

namespace game {

// A treasure chest: opens and pays once when the bear walks in, and stays open
// through restarts of the level until the chests are reset. Also pays the
// bonus for a drone cut down with the sword.
class ChestUnlock final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<ChestUnlock>& type);

    static inline Flag<bool> update_coins_drone{
        false,
        {"ChestUnlock::update_coins_drone",
         "Request: raised by drone_script when the sword strikes a drone; ChestUnlock credits the drone's coins "
         "and lowers it."}};

    static constexpr int k_chest_coins = 100;
    static constexpr int k_drone_coins = 300;
    static constexpr int k_magic_box_coins = 100;

    engine::ComponentRef<engine::Animator> Chest_Unlock;
    engine::ObjectRef partikel1;
    engine::ObjectRef partikel2;
    engine::ObjectRef partikel3;
    engine::ComponentRef<engine::Text> scoretext;
    bool box1_bool = true;
    bool box2_bool = true;
    bool box3_bool = true;
    bool box4_bool = true;
    bool box5_bool = true;
    int box1_int = 0;
    int box2_int = 0;
    int box3_int = 0;
    int box4_int = 0;
    int box5_int = 0;
    std::string namax;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(engine::Object& other) override;

    void magic_box();
    void scoring();
    void clear_databox();

private:
    void check_databox_bool();
    void check_nama_save();
    bool& m_may_pay(int chest);
    int& m_stored(int chest);
    // "ITEM_box1 (Animator)": how the chest of `chest` names its animation.
    std::string m_chest_text(int chest) const;
    void m_play_open_sound();
    void m_show_balance();
};

} // namespace game
