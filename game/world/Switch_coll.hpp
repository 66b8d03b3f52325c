#pragma once

#include "game/world/switch_volume.hpp"

namespace game {

// A switch volume: its button shows while the bear stands in it. A press cuts
// the main camera away to the gate's viewpoint from 1 s to 4 s after it and
// signals the gate at 1 s. Presses never cancel each other.
class Switch_coll final : public SwitchVolume {
public:
    static void describe(engine::TypeBuilder<Switch_coll>& type);

    void switch1_button() { m_press(1); }
    void switch2_button() { m_press(2); }
    void switch3_button() { m_press(3); }
    void switch4_button() { m_press(4); }
    void switch5_button() { m_press(5); }

    engine::Routine delay(int int_delay);
    engine::Routine delay_return(int int_delay);

private:
    void m_press(int number);

    // The gate this switch opened last; read when a press's delay fires.
    int switch_int = 0;
};

} // namespace game
