#pragma once

#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"

namespace game {

// Greys its offer's button out while the balance is short of the price, so a
// purchase that would do nothing does not look as if it could.
class price_tag final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<price_tag>& type);

    int price = 0;

    void start() override;
    void late_update() override;
};

} // namespace game
