/*
 * Carries the coin balance between the shared money value and the store, and adds credits to it.
 */
#include "game/rewards/coin_balance.hpp"

#include "engine/store/store.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/state/saved_keys.hpp"

#include <algorithm>
#include <cstdint>

namespace game {

int with_credit(int balance, long long amount) {
    // Adding in 64 bits lets the sum pass the 32-bit limit before it is clamped: 2147483647 plus 5
    // stays 2147483647.
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

void load_balance(engine::Store& store) { BuyingSystem::money = load_or_create(store, keys::coins); }

void save_balance(engine::Store& store) {
    write(store, keys::coins, BuyingSystem::money);
    store.flush();
}

} // namespace game
