#pragma once

#include "engine/core/component_ref.hpp"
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

    static inline Flag<int> valuemoney{
        0,
        {"ResourceTracker::valuemoney",
         "Set by ResourceTracker to the coins of the wheel prize just claimed, before it raises "
         "BuyingSystem::spincoins."}};

    // Label k shows prizes of kind k + 1.
    std::vector<engine::ComponentRef<engine::Text>> textMeshes;
    int value = 0;

    void AddResources(const WheelItem& winningItem);
};

} // namespace game
