#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/anim/curve.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "engine/ui/button.hpp"
#include "game/rewards/WheelItem.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace game {

// The prize wheel: picks the prize first, by weight, then turns the wheel (the
// root's first child) along an ease curve so that the winning section comes to
// rest under the pointer, then shows the prize and pays it when claimed.
class WheelManager final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<WheelManager>& type);

    using ITEM_TYPES = game::ITEM_TYPES;
    enum class SPIN_DIRECTION { Clockwise = 0, CounterClockwise = 1 };

    int numberOfSections = 0;
    engine::ObjectRef wheelItemTemplate;
    std::vector<WheelItem> wheelItems;
    SPIN_DIRECTION spinDirection = SPIN_DIRECTION::Clockwise;
    std::vector<engine::Curve> spinCurves;
    int minSpinTime = 3;
    int maxSpinTime = 4;
    std::vector<std::string> itemSprites;
    std::vector<engine::ButtonBinding> onReward;
    // A curve without keys counts as missing.
    engine::Curve rewardCurve;
    engine::ObjectRef rewardEffectTemplate;
    float rewardScale = 2.0f;
    engine::Curve rewardScaleCurve;
    std::optional<WheelItem> winningItem;
    engine::ObjectRef rewardDisplay;
    // The claim control: shown only while a won prize waits to be paid.
    engine::ObjectRef button;
    // The spin control: unpressable while the wheel turns or a prize waits,
    // so a refused press runs none of its other bindings (the saved spin
    // date among them) either.
    engine::ComponentRef<engine::Button> spinButton;

    void start() override;

    void SpinTheWheel();
    void StartReward();
    void ClaimReward();
    void PickWinningItem(WheelResults* wheelResults);
    void SimulateTheWheel(int numberOfSpins);
    static engine::Curve CreateSampleAnimation();

private:
    void ResetRotation();
    engine::Routine AnimateSpin(float spinTime, WheelItem winning);
    engine::Routine AnimateReward(WheelItem winning);
    engine::Object* m_wheel();
    void m_show_claim(bool shown);
    void m_allow_spin();
    void m_save_unpaid(int coins);
    void m_offer_saved_prize();
    // Bumped by every start and claim of a reward, so an older reward
    // animation sees that it has been ended.
    unsigned m_reward_run = 0;
    // A spin is refused while the wheel turns or its prize waits, so each
    // spin's prize is paid once and no turning wheel pays an older prize.
    // The prize is saved as soon as it is picked, so leaving the screen
    // before the claim keeps it for the next visit.
    bool m_spinning = false;
    std::optional<WheelItem> m_unpaid;
    // The wheel's children that the reward display hid; a claim shows them again.
    std::vector<const engine::Object*> m_hidden;
};

} // namespace game
