#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

// Draws the bought sword from the shoulder into the hand and puts it back,
// from two controls that take turns. The state flips at the press; the
// objects follow when the arm gets there.
class bear_sword final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<bear_sword>& type);

    engine::ObjectRef sword_hand;
    engine::ObjectRef sword_soulder;
    engine::ObjectRef swordhit;
    engine::ObjectRef btn_get;
    engine::ObjectRef btn_put;
    bool sword_inhand = false;
    int sword_int = 0;

    void start() override;

    void pick_sword();

private:
    engine::Routine m_end_pick_pulse();
    engine::Routine m_show_drawn(bool drawn);

    engine::ComponentRef<engine::Animator> m_picksword;
};

} // namespace game
