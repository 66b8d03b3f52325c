#pragma once

#include "engine/core/script.hpp"

namespace game {

// A listener a scene may attach anywhere: keeps a running total of the
// quantities claimed from the calendar in a key of its own.
class IntegrationDailyRewards final : public engine::Script {
public:
    void on_enable() override;
    void on_disable() override;

private:
    void m_on_claim(int day);
};

} // namespace game
