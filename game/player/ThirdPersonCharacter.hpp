#pragma once

#include "engine/core/script.hpp"

namespace game {

class ThirdPersonCharacter final : public engine::Script {
public:
    // Shared game flags.
    static inline bool kanan = true;
};

} // namespace game
