/*
 * Runs the calendar window: builds a cell for each reward, offers the open day, announces a claim
 * and counts down to the next. awake() must find the DailyRewards on the same object before
 * on_enable() can subscribe to it, and start() must build the cells before OnInitialize() may
 * draw. From then on update() moves the shared clock each frame and redraws when a claim opens or
 * lapses. UpdateUI() is the one place that turns the calendar's state into cell states, buttons
 * and readyToClaim, so the click handlers that change that state go through it or leave it to
 * update().
 */
#include "game/rewards/DailyRewardsInterface.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/layout.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/DailyRewardUI.hpp"
#include "game/rewards/DailyRewards.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <algorithm>

namespace game {

const engine::TypeRegistration<DailyRewardsInterface> registration("DailyRewardsInterface");

// The operation names are looked up as text by m_attach(), so a name changed here must be changed
// in start() too.
void DailyRewardsInterface::describe(engine::TypeBuilder<DailyRewardsInterface>& type) {
    using I = DailyRewardsInterface;
    type.field("canvas", &I::canvas)
        .field("dailyRewardTemplate", &I::dailyRewardTemplate)
        .field("isDebug", &I::isDebug)
        .field("panelDebug", &I::panelDebug)
        .field("buttonAdvanceDay", &I::buttonAdvanceDay)
        .field("buttonAdvanceHour", &I::buttonAdvanceHour)
        .field("buttonReset", &I::buttonReset)
        .field("buttonReloadScene", &I::buttonReloadScene)
        .field("panelReward", &I::panelReward)
        .field("textReward", &I::textReward)
        .field("buttonCloseReward", &I::buttonCloseReward)
        .field("imageReward", &I::imageReward)
        .field("buttonClaim", &I::buttonClaim)
        .field("buttonClose", &I::buttonClose)
        .field("buttonCloseWindow", &I::buttonCloseWindow)
        .field("textTimeDue", &I::textTimeDue)
        .field("dailyRewardsGroup", &I::dailyRewardsGroup)
        .field("scrollRect", &I::scrollRect)
        .op("UpdateUI", &I::UpdateUI)
        .op("SnapToReward", &I::SnapToReward)
        .op("clear_databox", &I::clear_databox)
        .op("OnClaimClick", &I::OnClaimClick)
        .op("OnCloseRewardClick", &I::OnCloseRewardClick)
        .op("OnCloseClick", &I::OnCloseClick)
        .op("OnAdvanceDayClick", &I::OnAdvanceDayClick)
        .op("OnAdvanceHourClick", &I::OnAdvanceHourClick)
        .op("OnResetClick", &I::OnResetClick)
        .op("OnReloadSceneClick", &I::OnReloadSceneClick);
}

void DailyRewardsInterface::awake() {
    // The window stays hidden until OnInitialize() knows whether there is a day to offer.
    set_shown(*this, canvas, false);
    dailyRewards = object().get<DailyRewards>();
    has_ref(*this, dailyRewards);
}

void DailyRewardsInterface::on_enable() {
    if (!dailyRewards) return;
    // The owner given here is the key on_disable() removes by, so both must pass this; otherwise
    // the handler would go on running for a disabled window.
    dailyRewards->onClaimPrize.subscribe(this, [this](int day) { OnClaimPrize(day); });
    dailyRewards->onInitialize.subscribe(
        this, [this](bool error, std::string message) { OnInitialize(error, std::move(message)); });
}

void DailyRewardsInterface::on_disable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize.unsubscribe(this);
    dailyRewards->onInitialize.unsubscribe(this);
}

void DailyRewardsInterface::start() {
    InitializeDailyRewardsUI();
    m_attach(buttonClaim, "OnClaimClick");
    m_attach(buttonCloseReward, "OnCloseRewardClick");
    m_attach(buttonClose, "OnCloseClick");
    m_attach(buttonCloseWindow, "OnCloseClick");
    m_attach(buttonAdvanceDay, "OnAdvanceDayClick");
    m_attach(buttonAdvanceHour, "OnAdvanceHourClick");
    m_attach(buttonReset, "OnResetClick");
    m_attach(buttonReloadScene, "OnReloadSceneClick");
    if (panelDebug) panelDebug->set_active(isDebug);
    // OnInitialize() ignores news until this is set, so it has to come after the cells are built.
    m_started = true;
    // The timer may have started first; its news waited for the cells.
    if (dailyRewards && dailyRewards->isInitialized) OnInitialize(false, "");
}

// Adds a binding to the button that calls the named operation on this object. It is added to the
// bindings the button already has, and an unset button is skipped.
void DailyRewardsInterface::m_attach(const engine::ComponentRef<engine::Button>& button, const char* operation) {
    if (!button) return;
    const engine::TypeInfo* type = engine().registry().find(type_name());
    button->on_click.push_back({&object(), type_name(), type->operation(operation), {}});
}

void DailyRewardsInterface::InitializeDailyRewardsUI() {
    if (!dailyRewards || !has_ref(*this, dailyRewardTemplate) || !has_ref(*this, dailyRewardsGroup)) return;
    for (std::size_t i = 0; i < dailyRewards->rewards.size(); ++i) {
        engine::Object* copy = scene().instantiate(*dailyRewardTemplate, dailyRewardsGroup.get());
        copy->set_active(true);
        const engine::Vec3 scale = copy->transform().local_scale();
        // Width and height scales are forced to 1 whatever the copy came with; only z is kept.
        copy->transform().set_local_scale({1.0f, 1.0f, scale.z});
        auto* cell = copy->get<DailyRewardUI>();
        if (!has_ref(*this, cell, "DailyRewardUI on dailyRewardTemplate")) return;
        // Days count from 1 while the list counts from 0, so rewards[0] becomes day 1. Day and
        // reward are filled in before Initialize() runs.
        cell->day = static_cast<int>(i) + 1;
        cell->reward = dailyRewards->rewards[i];
        cell->Initialize();
        dailyRewardsUI.emplace_back() = cell;
    }
}

void DailyRewardsInterface::OnInitialize(bool error, std::string /*message*/) {
    if (error || !m_started) return;
    // UpdateUI() comes first because it runs CheckRewards(), which the availability read below
    // depends on.
    UpdateUI();
    const bool available = dailyRewards->availableReward > 0;
    if (dailyRewards->keepOpen || available) set_shown(*this, canvas, true);
    SnapToReward();
    m_show_countdown();
}

void DailyRewardsInterface::UpdateUI() {
    if (!dailyRewards) return;
    dailyRewards->CheckRewards();
    const bool available = dailyRewards->availableReward > 0;
    for (const auto& cell : dailyRewardsUI) {
        if (!cell) continue;
        // The offered day is tested first, so it shows as available even if its number is not
        // above lastReward. With lastReward 2 and availableReward 3, days 1 and 2 are claimed, day
        // 3 is available and day 4 onwards is not. An availableReward of 0 matches no cell.
        if (cell->day == dailyRewards->availableReward)
            cell->state = DailyRewardState::UNCLAIMED_AVAILABLE;
        else if (cell->day <= dailyRewards->lastReward)
            cell->state = DailyRewardState::CLAIMED;
        else
            cell->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
        cell->Refresh();
    }
    // Claim and close swap places: while a day is offered buttonClose is hidden, but
    // buttonCloseWindow is left alone.
    if (buttonClaim) buttonClaim->object().set_active(available);
    if (buttonClose) buttonClose->object().set_active(!available);
    if (available) {
        SnapToReward();
        if (has_ref(*this, textTimeDue)) textTimeDue->text = "You can claim your reward!";
    }
    readyToClaim = available;
}

void DailyRewardsInterface::SnapToReward() {
    if (!dailyRewards || dailyRewardsUI.empty() || !scrollRect) return;
    const int count = static_cast<int>(dailyRewardsUI.size());
    // As days count from 1, lastReward used as an index gives the day after the last claimed one:
    // 2 gives day 3. The clamp keeps a finished calendar on its last cell, so 7 of 7 gives index
    // 6.
    const int index = std::clamp(dailyRewards->lastReward, 0, count - 1);
    const auto& cell = dailyRewardsUI[static_cast<std::size_t>(index)];
    if (!cell) return;
    const auto& siblings = cell->object().parent()->children();
    const auto at =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &cell->object(); });
    // The place is counted among all children of the parent, which may hold more than the cells.
    // The third of seven children gives 2/7, about 0.29.
    scrollRect->vertical_position = static_cast<float>(at - siblings.begin()) / static_cast<float>(siblings.size());
}

void DailyRewardsInterface::update() {
    if (!dailyRewards) return;
    dailyRewards->TickTime();
    if (!dailyRewards->isInitialized) return;
    if (readyToClaim) {
        // Left open past the 48 hours, the offered day has lapsed: show day
        // 1 from then on, as the screen opened afresh would.
        if (m_streak_lapsed()) UpdateUI();
        return;
    }
    if (dailyRewards->GetTimeDifference() <= Ticks(0)) {
        // UpdateUI() overwrites this with what CheckRewards() really offers, so it falls back to
        // false if no day is available.
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
    } else {
        m_show_countdown();
    }
}

bool DailyRewardsInterface::m_streak_lapsed() const {
    // The difference reaches zero 24 hours after the claim and minus 24 hours at 48. Without the
    // lastReward test, a calendar with nothing claimed and a very old lastRewardTime would be
    // redrawn every frame.
    return dailyRewards->lastReward > 0 && dailyRewards->GetTimeDifference() <= -std::chrono::hours(24);
}

void DailyRewardsInterface::m_show_countdown() {
    // While a claim is open the label keeps the claim text set by UpdateUI().
    if (readyToClaim || !textTimeDue) return;
    textTimeDue->text = "Come back in " + DailyRewardsCore::GetFormattedTime(dailyRewards->GetTimeDifference()) +
                        " for your next reward";
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    set_shown(*this, panelReward, true);
    const Reward* reward = dailyRewards->GetReward(day);
    if (!reward) {
        engine().log().warning("DailyRewardsInterface on \"" + object().path() + "\": day " + std::to_string(day) +
                               " has no reward in the list");
        return;
    }
    if (has_ref(*this, imageReward)) imageReward->picture_file = reward->sprite;
    auto& log = engine().log();
    // A quantity of 100 with unit "coins" reads "You got 100 coins!" and pays; a quantity of 0 or
    // less shows the unit alone and pays nothing.
    if (reward->reward >= 1) {
        if (has_ref(*this, textReward))
            textReward->text = "You got " + std::to_string(reward->reward) + " " + reward->unit + "!";
        log.message("rewardQt: " + std::to_string(reward->reward));
        log.message("unit: " + reward->unit);
        coins_unit = reward->reward;
        log.message("coins: " + std::to_string(reward->reward));
        // Raised after coins_unit is set, as code acting on the flag would otherwise read the
        // previous amount.
        BuyingSystem::spincoins = true;
        clear_databox();
    } else if (has_ref(*this, textReward)) {
        textReward->text = "You got " + reward->unit + "!";
    }
}

void DailyRewardsInterface::clear_databox() {
    auto& store = engine().store();
    const int rate = read(store, keys::rate);
    // Counts up by one per call and stops at 3: 0 becomes 1, 2 becomes 3, and 3 stays.
    int_rate = rate < 3 ? rate + 1 : rate;
    write(store, keys::rate, int_rate);
    store.flush();
}

void DailyRewardsInterface::OnClaimClick() {
    if (!dailyRewards) return;
    dailyRewards->ClaimPrize();
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::OnCloseRewardClick() {
    set_shown(*this, panelReward, false);
    // Closing the announcement also closes the calendar unless keepOpen is set.
    set_shown(*this, canvas, dailyRewards && dailyRewards->keepOpen);
}

void DailyRewardsInterface::OnCloseClick() { set_shown(*this, canvas, false); }

void DailyRewardsInterface::OnAdvanceDayClick() {
    if (!dailyRewards) return;
    // Offsets add up over clicks, so two clicks put the calendar 48 hours ahead. The device clock
    // is not touched.
    dailyRewards->debugTime += std::chrono::hours(24);
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    if (!dailyRewards) return;
    dailyRewards->debugTime += std::chrono::hours(1);
    UpdateUI();
}

void DailyRewardsInterface::OnResetClick() {
    if (!dailyRewards) return;
    dailyRewards->Reset();
    dailyRewards->debugTime = Ticks(0);
    dailyRewards->lastRewardTime = earliest_date();
    // Lowering this lets the next update() get past its early return and judge the claim time
    // afresh.
    readyToClaim = false;
}

} // namespace game
