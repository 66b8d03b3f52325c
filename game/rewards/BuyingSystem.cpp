/*
 * Runs the shop on a shared balance that is mirrored in saved data. A purchase asks m_can_pay(),
 * subtracts the price, updates the label, saves, and then calls check_pref() to load the state
 * again. Rewards arrive differently: claimants leave amounts in their own flags and raise
 * spincoins, which late_update() turns into credit.
 */
#include "game/rewards/BuyingSystem.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/panel_level.hpp"
#include "game/player/player_audio.hpp"
#include "game/rewards/DailyRewardsInterface.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "game/rewards/coin_balance.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <utility>

namespace game {

const engine::TypeRegistration<BuyingSystem> registration("BuyingSystem");

void BuyingSystem::describe(engine::TypeBuilder<BuyingSystem>& type) {
    type.field("PriceText", &BuyingSystem::PriceText)
        .field("medictext", &BuyingSystem::medictext)
        .field("button_sword", &BuyingSystem::button_sword)
        .op("sword", &BuyingSystem::sword)
        .op("medic", &BuyingSystem::medic)
        .op("panel1", &BuyingSystem::panel1)
        .op("panel2", &BuyingSystem::panel2)
        .op("additem", &BuyingSystem::additem);
}

void BuyingSystem::awake() {
    medic_int = read(engine().store(), keys::medic);
    m_show_medic();
    check_pref();
}

// Replaces the fields with what the store holds, so a purchase must write its new values before
// calling this; an unwritten medic_int would be lost.
void BuyingSystem::check_pref() {
    auto& store = engine().store();
    check_saving = exists(store, keys::medic);
    medic_int = load_or_create(store, keys::medic);
    // Reuses the field, so after this call check_saving tells whether the coins key existed, not
    // the medic key. It is tested before load_balance() touches the store.
    check_saving = exists(store, keys::coins);
    load_balance(store);
    m_show_balance();
    int_sword = read(store, keys::sword);
    if (int_sword == 1) set_shown(*this, button_sword, false);
}

void BuyingSystem::m_show_balance() {
    if (has_ref(*this, PriceText)) PriceText->text = std::to_string(money);
}

void BuyingSystem::m_show_medic() {
    if (has_ref(*this, medictext)) medictext->text = std::to_string(medic_int);
}

void BuyingSystem::sword() {
    if (!m_can_pay(k_sword_price)) return;
    money -= k_sword_price;
    m_show_balance();
    auto& store = engine().store();
    // The reduced balance and the sword are written before a single flush, so they are saved
    // together.
    write(store, keys::coins, money);
    write(store, keys::sword, 1);
    store.flush();
    check_pref();
}

void BuyingSystem::medic() {
    if (!m_can_pay(k_medic_price)) return;
    money -= k_medic_price;
    m_show_balance();
    ++medic_int;
    m_show_medic();
    auto& store = engine().store();
    write(store, keys::medic, medic_int);
    write(store, keys::coins, money);
    store.flush();
    check_pref();
}

// Refusal sounds inside m_can_pay(), so nothing more is needed here.
void BuyingSystem::panel1() {
    if (!m_can_pay(k_panel_price)) return;
    m_buy_panel(panel_level::pan1_beli);
}

void BuyingSystem::panel2() {
    // The first panel is a precondition for the second. This is tested before the price, so the
    // refusal comes whatever the balance.
    if (panel_level::int_panel1 == 0) {
        player_audio::on_wrongklik = true;
        return;
    }
    if (!m_can_pay(k_panel_price)) return;
    m_buy_panel(panel_level::pan2_beli);
}

// Records the purchase by raising the caller's flag; the only thing saved here is the balance. The
// caller must have checked the price, as the subtraction has no test of its own.
void BuyingSystem::m_buy_panel(bool& bought_flag) {
    money -= k_panel_price;
    m_show_balance();
    bought_flag = true;
    save_balance(engine().store());
    check_pref();
}

bool BuyingSystem::m_can_pay(int price) const {
    // An exact balance is enough: 500 coins buy a 500 coin kit and leave 0.
    if (money >= price) return true;
    player_audio::on_wrongklik = true;
    return false;
}

void BuyingSystem::additem(std::string /*item*/) { m_show_balance(); }

void BuyingSystem::late_update() {
    if (update) {
        m_show_balance();
        update = false;
    }
    if (spincoins) {
        // Each claimant leaves its amount in its own flag; both are taken and
        // emptied here, so a wheel prize never pays a daily amount again (or
        // the reverse), and two claims within one frame both pay.
        const long long claimed = static_cast<long long>(std::exchange<int>(DailyRewardsInterface::coins_unit, 0)) +
                                  std::exchange<int>(ResourceTracker::valuemoney, 0);
        // The claims were added as long long, so two large int amounts cannot overflow before
        // with_credit() receives them.
        money = with_credit(money, claimed);
        // A request with nothing to collect stays silent but is still lowered below.
        if (claimed > 0) player_audio::on_coinflow = true;
        m_show_balance();
        spincoins = false;
        save_balance(engine().store());
    }
}

} // namespace game
