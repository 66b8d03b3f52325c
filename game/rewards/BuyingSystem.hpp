#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

#include <string>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

// The shop: shows the balance and the kits owned, sells the sword, medic kits
// and the two level panels, and credits the coins that a daily reward or a
// wheel prize pays out.
class BuyingSystem final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<BuyingSystem>& type);

    // Shared game flags.
    static inline Flag<int> money{
        0,
        {"BuyingSystem::money",
         "Mirror of \"coins\": loaded by BuyingSystem, changed by its purchases and credits, by item purchases "
         "and by ChestUnlock payouts; every change but the chest bonus is written back at once."}};
    static inline Flag<bool> update{
        false,
        {"BuyingSystem::update",
         "Request: raised by item after a purchase; BuyingSystem shows the balance again and lowers it."}};
    static inline Flag<bool> spincoins{
        false,
        {"BuyingSystem::spincoins",
         "Request: raised by DailyRewardsInterface and ResourceTracker after a claim; BuyingSystem adds "
         "DailyRewardsInterface::coins_unit or ResourceTracker::valuemoney to the balance and lowers it."}};

    static constexpr int k_sword_price = 10000;
    static constexpr int k_medic_price = 500;
    static constexpr int k_panel_price = 10000;

    engine::ComponentRef<engine::Text> PriceText;
    engine::ComponentRef<engine::Text> medictext;
    engine::ObjectRef button_sword;
    int int_sword = 0;
    int medic_int = 0;
    bool check_saving = false;

    void awake() override;
    // The request flag `update` takes the frame hook's name, so requests are
    // handled after all updates of the frame.
    void late_update() override;

    void sword();
    void medic();
    void panel1();
    void panel2();
    void additem(std::string item);

private:
    void check_pref();
    void m_show_balance();
    void m_show_medic();
    void m_buy_panel(bool& bought_flag);
    // True when the balance pays `price`; a refusal sounds.
    bool m_can_pay(int price) const;
};

} // namespace game
