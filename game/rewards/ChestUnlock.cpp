/*
 * Pays coins for chests, struck drones and the magic box, and remembers which of five numbered
 * chests were opened. start() makes every chest payable, then closes those saved as opened. When
 * the player enters the trigger, the text of this chest's animator is compared with that of each
 * numbered chest, and a match that may still pay opens, credits and saves. Drone and magic box
 * payments skip that lookup and go straight to the shared BuyingSystem::money.
 */
#include "game/rewards/ChestUnlock.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/sound/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/player/player_audio.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/rewards/coin_balance.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <array>

namespace game {

const engine::TypeRegistration<ChestUnlock> registration("ChestUnlock");

namespace {
// Chests are numbered from 1 to 5 in the methods, while the name and key arrays are indexed by
// number minus one.
constexpr int k_chests = 5;
constexpr std::array<const char*, k_chests> k_chest_names = {"ITEM_box1", "ITEM_box2", "ITEM_box3", "ITEM_box4",
                                                             "ITEM_box5"};

// Builds both sides of the comparison in check_nama_save(), so a change of format here keeps them
// matching.
std::string display_text(const engine::Component& c) { return c.object().name() + " (" + c.type_name() + ")"; }
} // namespace

void ChestUnlock::describe(engine::TypeBuilder<ChestUnlock>& type) {
    type.field("Chest_Unlock", &ChestUnlock::Chest_Unlock)
        .field("partikel1", &ChestUnlock::partikel1)
        .field("partikel2", &ChestUnlock::partikel2)
        .field("partikel3", &ChestUnlock::partikel3)
        .field("scoretext", &ChestUnlock::scoretext)
        .op("magic_box", &ChestUnlock::magic_box)
        .op("scoring", &ChestUnlock::scoring)
        .op("clear_databox", &ChestUnlock::clear_databox);
}

void ChestUnlock::awake() {
    load_balance(engine().store());
    m_show_balance();
}

void ChestUnlock::start() {
    // Must come before check_databox_bool(), which only ever turns these off; the other order
    // would make opened chests pay again.
    for (int n = 1; n <= k_chests; ++n) m_may_pay(n) = true;
    set_shown(*this, partikel1, false);
    set_shown(*this, partikel3, false);
    check_databox_bool();
}

void ChestUnlock::check_databox_bool() {
    auto& store = engine().store();
    for (int n = 1; n <= k_chests; ++n) {
        m_stored(n) = read(store, keys::box[n - 1]);
        // Only a stored 1 means opened; other values leave the chest payable.
        if (m_stored(n) != 1) continue;
        m_may_pay(n) = false;
        engine::Object* chest = scene().find_by_name(k_chest_names[n - 1]);
        // A chest that is absent from the scene or has no animator is skipped here, but it has
        // already been marked as paid.
        if (auto* anim = chest ? chest->get<engine::Animator>() : nullptr) anim->set_trigger("unlock");
    }
}

void ChestUnlock::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player") || !has_ref(*this, Chest_Unlock)) return;
    namax = display_text(*Chest_Unlock);
    check_nama_save();
    // Makes the writes of check_nama_save() durable; it also runs when no chest matched.
    engine().store().flush();
}

void ChestUnlock::check_nama_save() {
    auto& store = engine().store();
    for (int n = 1; n <= k_chests; ++n) {
        // namax holds at least the space and brackets from display_text(), so it cannot match the
        // empty text of a missing chest.
        if (namax != m_chest_text(n) || !m_may_pay(n)) continue;
        set_shown(*this, partikel1, true);
        set_shown(*this, partikel3, true);
        Chest_Unlock->set_trigger("unlock");
        m_play_open_sound();
        BuyingSystem::money = with_credit(BuyingSystem::money, k_chest_coins);
        player_audio::on_coinflow = true;
        m_show_balance();
        write(store, keys::coins, BuyingSystem::money);
        write(store, keys::box[n - 1], 1);
        m_stored(n) = read(store, keys::box[n - 1]);
        // Blocks a second payment while this level runs; the saved key does the same after the
        // next start().
        m_may_pay(n) = false;
    }
}

std::string ChestUnlock::m_chest_text(int chest) const {
    engine::Object* o = scene().find_by_name(k_chest_names[chest - 1]);
    auto* anim = o ? o->get<engine::Animator>() : nullptr;
    return anim ? display_text(*anim) : std::string();
}

// The request is static and lowered here, so with several ChestUnlock objects in a level the first
// to update takes it and one strike is paid once.
void ChestUnlock::update() {
    if (!update_coins_drone) return;
    BuyingSystem::money = with_credit(BuyingSystem::money, k_drone_coins);
    player_audio::on_coinflow = true;
    m_show_balance();
    save_balance(engine().store());
    update_coins_drone = false;
}

// Checks and sets no chest latch, so each call pays k_magic_box_coins. A missing animator skips
// only the opening and its sound, not the payment.
void ChestUnlock::magic_box() {
    set_shown(*this, partikel1, true);
    set_shown(*this, partikel2, true);
    set_shown(*this, partikel3, true);
    if (has_ref(*this, Chest_Unlock)) {
        Chest_Unlock->set_trigger("unlock");
        m_play_open_sound();
        namax = display_text(*Chest_Unlock);
    }
    BuyingSystem::money = with_credit(BuyingSystem::money, k_magic_box_coins);
    player_audio::on_coinflow = true;
    m_show_balance();
    // Saved at once: a balance the player has seen must not vanish if the
    // game ends before something else writes it.
    save_balance(engine().store());
}

void ChestUnlock::scoring() { m_show_balance(); }

// Resets the saved keys only. The latches in live objects keep their values until start() reads
// the store again.
void ChestUnlock::clear_databox() {
    auto& store = engine().store();
    for (const auto& key : keys::box) write(store, key, 0);
    store.flush();
}

// Played here, not from the clip: the clip also shows opened chests open at
// the start, and those are silent.
void ChestUnlock::m_play_open_sound() {
    // Reads Chest_Unlock without a check, so callers must test the reference first, as
    // on_trigger_enter() and magic_box() do.
    if (auto* sound = Chest_Unlock->object().get<engine::AudioSource>()) sound->play();
}

void ChestUnlock::m_show_balance() {
    if (has_ref(*this, scoretext)) scoretext->text = std::to_string(BuyingSystem::money);
}

// Maps a chest number from 1 to 5 to its own field. The array is local but holds pointers to
// members, so the returned reference outlives it. The number is not range checked.
bool& ChestUnlock::m_may_pay(int chest) {
    const std::array<bool*, k_chests> fields = {&box1_bool, &box2_bool, &box3_bool, &box4_bool, &box5_bool};
    return *fields[chest - 1];
}

int& ChestUnlock::m_stored(int chest) {
    const std::array<int*, k_chests> fields = {&box1_int, &box2_int, &box3_int, &box4_int, &box5_int};
    return *fields[chest - 1];
}

} // namespace game
