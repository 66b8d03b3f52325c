/*
 * Declares the window that shows the reward calendar and takes the player's claim. The scene fills
 * in the panels, labels and buttons, most of which may be left unset, while the calendar itself is
 * found on the same object at awake. The cells and readyToClaim are run-time state: start() builds
 * the former, and UpdateUI() keeps both in step with the calendar.
 */
#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class ScrollView;
class Text;
} // namespace engine

namespace game {

class DailyRewardUI;
class DailyRewards;

// The calendar window: one cell a day, the claim and its announcement, the
// countdown to the next claim, and test controls that move the clock.
class DailyRewardsInterface final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<DailyRewardsInterface>& type);

    static inline Flag<int> coins_unit{
        0,
        {"DailyRewardsInterface::coins_unit",
         "Set by DailyRewardsInterface to the coins of the daily reward just claimed, before it raises "
         "BuyingSystem::spincoins."}};

    // The value clear_databox() last wrote to the store; 0 until it has run.
    int int_rate = 0;
    engine::ObjectRef canvas;
    // Copied once per reward under dailyRewardsGroup; each copy must carry a DailyRewardUI, or
    // building stops there.
    engine::ObjectRef dailyRewardTemplate;
    bool isDebug = false;
    engine::ObjectRef panelDebug;
    engine::ComponentRef<engine::Button> buttonAdvanceDay;
    engine::ComponentRef<engine::Button> buttonAdvanceHour;
    engine::ComponentRef<engine::Button> buttonReset;
    engine::ComponentRef<engine::Button> buttonReloadScene;
    engine::ObjectRef panelReward;
    engine::ComponentRef<engine::Text> textReward;
    engine::ComponentRef<engine::Button> buttonCloseReward;
    engine::ComponentRef<engine::Image> imageReward;
    engine::ComponentRef<engine::Button> buttonClaim;
    engine::ComponentRef<engine::Button> buttonClose;
    engine::ComponentRef<engine::Button> buttonCloseWindow;
    engine::ComponentRef<engine::Text> textTimeDue;
    engine::ObjectRef dailyRewardsGroup;
    engine::ComponentRef<engine::ScrollView> scrollRect;
    // True while a day is on offer; update() then watches for the lapse instead of counting down.
    bool readyToClaim = false;
    // In day order: element i is the cell of day i + 1. SnapToReward() relies on this.
    std::vector<engine::ComponentRef<DailyRewardUI>> dailyRewardsUI;
    // Not read from the scene: awake() sets it.
    engine::ComponentRef<DailyRewards> dailyRewards{"DailyRewards on the same object"};

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

    void UpdateUI();
    void SnapToReward();
    void OnClaimPrize(int day);
    void OnInitialize(bool error, std::string message);
    void clear_databox();

    // The window's controls, attached when the window starts.
    void OnClaimClick();
    void OnCloseRewardClick();
    void OnCloseClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();
    void OnResetClick();
    void OnReloadSceneClick() {}

private:
    void InitializeDailyRewardsUI();
    void m_attach(const engine::ComponentRef<engine::Button>& button, const char* operation);
    void m_show_countdown();
    // The streak the window offers to go on with has passed its 48 hours.
    bool m_streak_lapsed() const;
    // Set once start() has built the cells; until then OnInitialize() does nothing.
    bool m_started = false;
};

} // namespace game
