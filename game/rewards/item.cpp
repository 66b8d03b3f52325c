/*
 * Sells level groups against the shared balance BuyingSystem::money and keeps each sale as 1 under
 * the group's saved key. awake() reads both keys and hides the padlock of a group already bought.
 * bought() tells the nearest shop above it in the scene, then m_sell() charges the price and
 * saves.
 */
#include "game/rewards/item.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<item> registration("item");

void item::describe(engine::TypeBuilder<item>& type) {
    type.field("cost", &item::cost)
        .field("itemname", &item::itemname)
        .field("gembok_2", &item::gembok_2)
        .field("gembok_3", &item::gembok_3)
        .op("bought", &item::bought);
}

void item::awake() { check_oke(); }

void item::check_oke() {
    group_2 = m_check_group(keys::panel2, gembok_2);
    group_3 = m_check_group(keys::panel3, gembok_3);
}

int item::m_check_group(const SavedKey<int>& key, const engine::ObjectRef& padlock) {
    auto& store = engine().store();
    check_saving = exists(store, key);
    if (!check_saving) {
        // The key is created as 0, so later visits find it and take the reading path.
        write(store, key, 0);
        store.flush();
        return 0;
    }
    const int bought = read(store, key);
    if (bought == 1) set_shown(*this, padlock, false);
    return bought;
}

void item::bought() {
    // A balance equal to the cost is enough.
    if (BuyingSystem::money < cost) return;
    for (engine::Object* o = &object(); o; o = o->parent())
        if (auto* shop = o->get<BuyingSystem>()) {
            shop->additem(itemname);
            break;
        }
    if (itemname == "panel2") group_2 = m_sell(keys::panel2, gembok_2);
    // The store is asked rather than group_2, because a sale made through another item script
    // updates only that script's own copy.
    if (itemname == "panel3" && read(engine().store(), keys::panel2) == 1) group_3 = m_sell(keys::panel3, gembok_3);
}

int item::m_sell(const SavedKey<int>& key, const engine::ObjectRef& padlock) {
    BuyingSystem::money -= cost;
    auto& store = engine().store();
    write(store, key, 1);
    write(store, keys::coins, BuyingSystem::money);
    // One flush covers both the sale and the lowered balance.
    store.flush();
    const int bought = read(store, key);
    if (bought == 1) {
        set_shown(*this, padlock, false);
        // The shop showed the balance before the charge; the next frame shows it after.
        BuyingSystem::update = true;
    }
    return bought;
}

} // namespace game
