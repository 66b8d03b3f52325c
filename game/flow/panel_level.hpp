#pragma once

#include "engine/core/script.hpp"

namespace game {

class panel_level final : public engine::Script {
public:
    // Shared game flags.
    static inline int int_panel1 = 0;
    static inline int int_panel2 = 0;
    static inline bool pan1_beli = false;
    static inline bool pan2_beli = false;
};

} // namespace game
