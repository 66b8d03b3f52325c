#pragma once

#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

#include <vector>

namespace engine {
class Text;
}

namespace game {

struct WheelItem;

// The prize row of the wheel screen: shows a claimed prize on the label of its
// kind and hands its coins to the balance.
class ResourceTracker final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<ResourceTracker>& type);

    // Shared game flag: the coins of the last prize claimed, until credited.
    static inline Flag<int> valuemoney{0};

    // Label k shows prizes of kind k + 1.
    std::vector<engine::Text*> textMeshes;
    int value = 0;

    void AddResources(const WheelItem& winningItem);
};

} // namespace game
