#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class Object;
}

namespace game {

// Around the wheel: counts claimed prizes, records when the spin control was
// pressed (the menu's rewards button waits a day after it), and shows the
// further-spin button and the cover that blocks spins after the third claim.
class spin_ads_button final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<spin_ads_button>& type);

    // Shared game flags.
    static inline Flag<bool> spin_sudah{
        false,
        {"spin_ads_button::spin_sudah",
         "Request: raised by ResourceTracker when a wheel prize is claimed; spin_ads_button counts the spin and "
         "lowers it."}};
    static inline Flag<int> count_ads_int{
        0,
        {"spin_ads_button::count_ads_int",
         "Mirror of \"count_ads_int\": wheel prizes claimed so far; loaded and counted up by spin_ads_button."}};

    engine::ObjectRef button_must_ads;
    engine::ObjectRef button_go_spin;
    engine::ObjectRef button_stop_klik;
    std::string saved;

    void start() override;
    void update() override;

    void saving_date_klik();
    void klik_watchads();
    void go_spin() {}
};

} // namespace game
