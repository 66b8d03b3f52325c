/*
 * Shows a claimed wheel prize on the label of its kind, then publishes its value and raises the
 * flags that announce it.
 */
#include "game/rewards/ResourceTracker.hpp"

#include "engine/ui/text.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/WheelItem.hpp"
#include "game/rewards/spin_ads_button.hpp"
#include "game/state/scene_ref.hpp"

#include <string>

namespace game {

const engine::TypeRegistration<ResourceTracker> registration("ResourceTracker");

void ResourceTracker::describe(engine::TypeBuilder<ResourceTracker>& type) {
    type.field("textMeshes", &ResourceTracker::textMeshes);
}

void ResourceTracker::AddResources(const WheelItem& winningItem) {
    // Coin, kind 1, uses label 0; None gives -1 and is dropped below, as is a kind without a
    // label.
    const int k = static_cast<int>(winningItem.itemType) - 1;
    if (k < 0 || k >= static_cast<int>(textMeshes.size())) return;
    value = winningItem.itemValue;
    if (has_ref(*this, textMeshes[k])) textMeshes[k]->text = std::to_string(value);
    valuemoney = value;
    spin_ads_button::spin_sudah = true;
    BuyingSystem::spincoins = true;
}

} // namespace game
