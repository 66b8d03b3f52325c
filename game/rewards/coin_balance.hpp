#pragma once

namespace engine {
class Store;
}

namespace game {

// The balance is one signed 32-bit number: a credit stops at its top instead
// of wrapping round to a debt.
int with_credit(int balance, long long amount);

// `BuyingSystem::money` from "coins", creating the key as 0 on a fresh install.
// Scripts that credit coins call it first, so a level entered straight from
// the menu adds to the saved balance instead of starting from 0.
void load_balance(engine::Store& store);

// `BuyingSystem::money` to "coins", flushed.
void save_balance(engine::Store& store);

} // namespace game
