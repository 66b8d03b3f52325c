#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// Lives and medic kits of the player in a level: the five life icons, the kit
// counter, the revive buttons, and every health event raised through flags.
class life_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<life_script>& type);

    // Shared game flags.
    static inline Flag<int> Health_int{0};
    static inline Flag<int> medic_int{0};
    static inline Flag<bool> kena_hit{false};
    static inline Flag<bool> kena_fire{false};
    static inline Flag<bool> klik_watchads{false};
    static inline Flag<bool> klik_medic{false};
    static inline Flag<bool> add_medic{false};

    engine::Object* life01 = nullptr;
    engine::Object* life02 = nullptr;
    engine::Object* life03 = nullptr;
    engine::Object* life04 = nullptr;
    engine::Object* life05 = nullptr;
    engine::Object* button_watchads = nullptr;
    engine::Object* button_medic = nullptr;
    engine::Text* medic_text = nullptr;

    void start() override;
    void update() override;

    void checking_pref();
    void check_life();

private:
    // True when a kit was used by itself, which ends this frame's handling.
    bool m_handle_hit();
    void m_handle_fire();
    void m_revive();
    void m_save_medic();
    void m_show_medic();
    void m_die();
};

} // namespace game
