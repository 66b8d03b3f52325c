#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// The volume where a rug ride ends. Remembers in "flyrug" at which end the
// rug now waits and shows it there, on later visits too.
class FR_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<FR_script>& type);

    // Shared game flag: the ride in progress started on the first rug.
    static inline Flag<bool> awal{false};

    engine::Object* FR_awal = nullptr;
    engine::Object* FR_balik = nullptr;
    int int_flyrug = 0;

    void start() override;
    void on_trigger_enter(engine::Object& other) override;

private:
    void m_show_rug_at_its_end();
};

} // namespace game
