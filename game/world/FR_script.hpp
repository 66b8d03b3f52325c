#pragma once

#include "engine/core/object_ref.hpp"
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

    static inline Flag<bool> awal{
        false,
        {"FR_script::awal",
         "Set by Bears_hideunhide as a rug ride starts: true from a \"fly1\" volume, false from \"fly2\"; "
         "FR_script reads it at the rug's end."}};

    engine::ObjectRef FR_awal;
    engine::ObjectRef FR_balik;
    int int_flyrug = 0;

    void start() override;
    void on_trigger_enter(engine::Object& other) override;

private:
    void m_show_rug_at_its_end();
};

} // namespace game
