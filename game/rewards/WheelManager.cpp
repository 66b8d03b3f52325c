/*
 * Runs the prize wheel: draws a section by weight, turns the wheel to it, displays the prize and
 * pays it once on claim. SpinTheWheel() picks the winner before anything moves, and AnimateSpin()
 * only brings the wheel to that result. When the wheel rests, the prize moves into m_unpaid, which
 * blocks further spins until ClaimReward() clears it and passes the prize to the ResourceTracker.
 * A coin prize is also kept in the store from the start of the spin until the claim, so start()
 * can offer it again on a later visit.
 */
#include "game/rewards/WheelManager.hpp"

#include "engine/core/engine.hpp"
#include "game/rewards/ResourceTracker.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace game {

namespace {
// 45 for 45, 22.5 for 22.5.
std::string plain_number(float value) {
    // A stream drops trailing zeros, where std::to_string would give 22.500000.
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

const engine::TypeRegistration<WheelManager> registration("WheelManager");

void WheelManager::describe(engine::TypeBuilder<WheelManager>& type) {
    // The onReward reader below keeps a reference to this registry, so the registry must outlive
    // the reader.
    const engine::Registry& registry = type.registry();
    type.field("numberOfSections", &WheelManager::numberOfSections)
        .field("wheelItemTemplate", &WheelManager::wheelItemTemplate)
        .field_custom("wheelItems", [](WheelManager& w, const engine::Json& j,
                                       engine::RefSink& refs) { return WheelItem::read_list(w.wheelItems, j, refs); })
        .field_custom("spinDirection",
                      [](WheelManager& w, const engine::Json& j, engine::RefSink&) -> std::string {
                          // An empty string means success; any other text is the error, and
                          // spinDirection then keeps its value.
                          if (j == "Clockwise")
                              w.spinDirection = SPIN_DIRECTION::Clockwise;
                          else if (j == "CounterClockwise")
                              w.spinDirection = SPIN_DIRECTION::CounterClockwise;
                          else
                              return "expected \"Clockwise\" or \"CounterClockwise\"";
                          return {};
                      })
        .field("spinCurves", &WheelManager::spinCurves)
        .field("minSpinTime", &WheelManager::minSpinTime)
        .field("maxSpinTime", &WheelManager::maxSpinTime)
        .field("itemSprites", &WheelManager::itemSprites)
        .field_custom("onReward",
                      [&registry](WheelManager& w, const engine::Json& j, engine::RefSink& refs) {
                          return engine::Button::read_bindings(w.onReward, j, refs, registry);
                      })
        .field("rewardCurve", &WheelManager::rewardCurve)
        .field("rewardEffectTemplate", &WheelManager::rewardEffectTemplate)
        .field("rewardScale", &WheelManager::rewardScale)
        .field("rewardScaleCurve", &WheelManager::rewardScaleCurve)
        .field("button", &WheelManager::button)
        .field("spinButton", &WheelManager::spinButton)
        .op("SpinTheWheel", &WheelManager::SpinTheWheel)
        .op("StartReward", &WheelManager::StartReward)
        .op("ClaimReward", &WheelManager::ClaimReward)
        .op("SimulateTheWheel", &WheelManager::SimulateTheWheel);
}

// A stand-by curve from 0 at time 0 to 1 at time 1, the span over which the animations evaluate
// their progress.
engine::Curve WheelManager::CreateSampleAnimation() {
    return engine::Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

void WheelManager::PickWinningItem(WheelResults* wheelResults) {
    // Keeps section_for_draw() from returning -1 as an index below. winningItem is left as it was.
    if (wheelItems.empty()) return;
    const float total = std::accumulate(wheelItems.begin(), wheelItems.end(), 0.0f,
                                        [](float sum, const WheelItem& item) { return sum + item.dropChance; });
    // Weights need not add up to 1. With chances 1, 1 and 2 the total is 4, and a draw of 2.5
    // lands in the third section, which therefore wins half the time.
    const float draw = engine().random().range(0.0f, total);
    winningItem = wheelItems[section_for_draw(wheelItems, draw)];
    if (wheelResults) wheelResults->itemsWon.push_back(*winningItem);
}

void WheelManager::start() {
    // Hides the claim control first, since offering a saved prize shows it again.
    m_show_claim(false);
    m_offer_saved_prize();
}

// A prize left unclaimed on an earlier visit waits as if its spin had just
// come to rest, shown on its section when the wheel still has one worth it.
void WheelManager::m_offer_saved_prize() {
    // Zero stands for no prize waiting, which is also what ClaimReward() writes.
    const int coins = read(engine().store(), keys::spin_unpaid);
    if (coins == 0) return;
    const auto section = std::find_if(wheelItems.begin(), wheelItems.end(), [coins](const WheelItem& item) {
        return item.itemType == ITEM_TYPES::Coin && item.itemValue == coins;
    });
    if (section != wheelItems.end()) {
        winningItem = *section;
        m_unpaid = *section;
    } else {
        // No section is worth this amount any more, so there is nothing for StartReward() to
        // display, but the bare coin item in m_unpaid still lets ClaimReward() pay it.
        winningItem.reset();
        m_unpaid.emplace();
        m_unpaid->itemType = ITEM_TYPES::Coin;
        m_unpaid->itemValue = coins;
    }
    m_show_claim(true);
    engine::run_bindings(*this, onReward);
}

void WheelManager::m_save_unpaid(int coins) {
    auto& store = engine().store();
    write(store, keys::spin_unpaid, coins);
    store.flush();
}

void WheelManager::m_show_claim(bool shown) {
    // The scene may leave the claim control unset (it then binds ClaimReward elsewhere).
    if (button) button->set_active(shown);
    m_allow_spin();
}

void WheelManager::m_allow_spin() {
    // Has to be called after each change to m_spinning or m_unpaid, as the button does not follow
    // them by itself.
    if (spinButton) spinButton->interactable = !m_spinning && !m_unpaid;
}

void WheelManager::SpinTheWheel() {
    // The button may be unset or the operation bound elsewhere, so the rule is enforced here as
    // well as on the button.
    if (m_spinning || m_unpaid) return;
    PickWinningItem(nullptr);
    // Without sections there is no section angle to turn to.
    if (!winningItem || wheelItems.empty()) return;
    const int spinTime = engine().random().range(minSpinTime, maxSpinTime);
    // Only coins are paid, so only coins need keeping.
    if (winningItem->itemType == ITEM_TYPES::Coin) m_save_unpaid(winningItem->itemValue);
    m_spinning = true;
    m_allow_spin();
    start_routine(AnimateSpin(static_cast<float>(spinTime), *winningItem));
}

engine::Object* WheelManager::m_wheel() {
    const auto& children = object().children();
    engine::Object* wheel = children.empty() ? nullptr : children.front().get();
    has_ref(*this, wheel, "the wheel (first child)");
    return wheel;
}

// The prize is taken by value because the routine outlives the call that starts it, and
// winningItem may change meanwhile.
engine::Routine WheelManager::AnimateSpin(float spinTime, WheelItem winning) {
    auto& log = engine().log();
    const float target = winning.angle();
    log.message("Winning item: " + std::string(item_type_name(winning.itemType)) + winning.prefix +
                std::to_string(winning.itemValue) + winning.affix + "\nTarget angle: " + plain_number(target));
    if (spinCurves.empty()) {
        log.warning("No spin animation curves defined! Creating and using an example curve...");
        spinCurves.push_back(CreateSampleAnimation());
    }
    // The index is valid only because the integer range leaves out its upper bound.
    const engine::Curve curve = spinCurves[engine().random().range(0, static_cast<int>(spinCurves.size()))];
    engine::Object* wheel = m_wheel();
    if (!wheel) {
        m_spinning = false;
        m_allow_spin();
        co_return;
    }
    const int n = static_cast<int>(wheelItems.size());
    const int q = 360 / n;
    const float start = static_cast<float>(-q);
    const float k = spinDirection == SPIN_DIRECTION::Clockwise ? 360.0f : -360.0f;
    // k is one full turn, so a whole spinTime of 3 adds three turns that do not alter the resting
    // angle. With 6 sections q is 60, and at a curve value of 1 the wheel stands at -60 - (1080 +
    // target - 60), which is -target after whole turns: the winning section's own angle is
    // cancelled. An odd q, such as 45 for 8 sections, rests one degree further, at -target - 1.
    const float landing = spinTime * k + target - static_cast<float>(2 * (q / 2));
    float timer = 0.0f;
    while (timer < spinTime) {
        wheel->transform().set_local_rotation(
            engine::from_euler({0.0f, 0.0f, start - landing * curve.evaluate(timer / spinTime)}));
        timer += engine().time().delta;
        co_await engine::WaitEndOfFrame{};
    }
    co_await engine::WaitSeconds{1.0f};
    m_spinning = false;
    // Set before the claim control is shown and the bindings run, so that a binding calling
    // ClaimReward() finds the prize, and the spin button stays locked.
    m_unpaid = winning;
    m_show_claim(true);
    engine::run_bindings(*this, onReward);
}

void WheelManager::StartReward() {
    if (!winningItem) return;
    start_routine(AnimateReward(*winningItem));
}

engine::Routine WheelManager::AnimateReward(WheelItem winning) {
    // Gives this display a number of its own; a later start or a claim raises the counter, which
    // ends the older routine's loop.
    const unsigned run = ++m_reward_run;
    // A display still shown from an earlier start gives way to the new one.
    if (rewardDisplay) scene().destroy(*rewardDisplay);
    rewardDisplay = nullptr;
    for (const auto& child : object().children()) {
        // Only children that are active now are hidden and noted, so ClaimReward() does not switch
        // on ones the scene had off. The display is made after this loop and so is not among them.
        if (!child->active_self() || child->destroyed()) continue;
        child->set_active(false);
        m_hidden.push_back(child.get());
    }
    if (!has_ref(*this, winning.itemObject)) co_return;
    engine::Object* display = scene().instantiate(*winning.itemObject, &object());
    display->set_active(true);
    display->transform().set_local_position({0.0f, 0.0f, 0.0f});
    display->transform().set_local_rotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    display->transform().set_local_scale({1.0f, 1.0f, 1.0f});
    rewardDisplay = display;
    if (display->children().empty()) {
        has_ref(*this, nullptr, "the prize picture (first child of the section)");
        co_return;
    }
    engine::Object& picture = *display->children().front();
    const engine::Vec3 startPosition = picture.transform().local_position();
    const engine::Vec3 startScale = picture.transform().local_scale();
    auto& log = engine().log();
    engine::Curve rise = rewardCurve;
    if (rise.keys().empty()) {
        log.message("Creating an example curve to use for the reward...");
        rise = CreateSampleAnimation();
    }
    engine::Curve growth = rewardScaleCurve;
    if (growth.keys().empty()) {
        log.message("Creating an example curve to use for the reward scale...");
        growth = CreateSampleAnimation();
    }
    // Checked after each wait and before the picture is touched, because a claim or a new start
    // may have destroyed the display in between.
    const auto still_shown = [&] { return run == m_reward_run && rewardDisplay == display; };
    float timer = 0.0f;
    while (timer < 1.0f && still_shown()) {
        const float c = timer / 1.0f;
        // The picture rises from height 0 to its own height over one second: with a height of 120
        // and a curve value of 0.5 it stands at 60.
        picture.transform().set_local_position({0.0f, startPosition.y * rise.evaluate(c), 0.0f});
        // The growth is added to the scale, not multiplied: a scale of 1 with rewardScale 1.5 ends
        // near 2.5 when the curve reaches 1.
        picture.transform().set_local_scale(startScale + engine::Vec3(rewardScale * growth.evaluate(c)));
        timer += engine().time().delta;
        co_await engine::WaitEndOfFrame{};
    }
    if (rewardEffectTemplate && still_shown()) scene().instantiate(*rewardEffectTemplate, display);
    co_await engine::WaitNextFrame{};
}

void WheelManager::ClaimReward() {
    if (!m_unpaid) return;
    // Copied before the reset, as the prize is handed over only at the end.
    const WheelItem prize = *m_unpaid;
    m_unpaid.reset();
    // The stored prize is cleared before the payment, so the same prize is not offered again on
    // the next visit.
    m_save_unpaid(0);
    m_show_claim(false);
    ++m_reward_run;
    ResetRotation();
    if (rewardDisplay) scene().destroy(*rewardDisplay);
    rewardDisplay = nullptr;
    // Goes through the present children and compares addresses, so a noted child that has since
    // been removed is never dereferenced.
    for (const auto& child : object().children())
        if (std::find(m_hidden.begin(), m_hidden.end(), child.get()) != m_hidden.end()) child->set_active(true);
    m_hidden.clear();
    auto* tracker = scene().find_script<ResourceTracker>();
    if (has_ref(*this, tracker, "ResourceTracker of the scene")) tracker->AddResources(prize);
}

void WheelManager::ResetRotation() {
    engine::Object* wheel = m_wheel();
    if (!wheel || wheelItems.empty()) return;
    const int n = static_cast<int>(wheelItems.size());
    // The same angle as the start of AnimateSpin(), so the next spin begins without a jump: -60
    // for 6 sections.
    wheel->transform().set_local_rotation(engine::from_euler({0.0f, 0.0f, static_cast<float>(-360 / n)}));
}

void WheelManager::SimulateTheWheel(int numberOfSpins) {
    WheelResults results;
    for (int i = 0; i < numberOfSpins; ++i) PickWinningItem(&results);
    // Starts at 1 to leave out None, whose wins still count in the total: 10 spins with 4 coin
    // wins report 10 items and 4 for Coin. Nothing is saved or paid.
    for (int t = 1; t <= static_cast<int>(k_last_item_type); ++t) {
        const auto type = static_cast<ITEM_TYPES>(t);
        const auto won = std::count_if(results.itemsWon.begin(), results.itemsWon.end(),
                                       [type](const WheelItem& item) { return item.itemType == type; });
        results.output += "Found " + std::string(item_type_name(type)) + " " + std::to_string(won) + " time(s).\n";
    }
    engine().log().message("Results from " + std::to_string(results.itemsWon.size()) + " won items:\n" +
                           results.output);
}

} // namespace game
