/*
 * Supplies the steps the carrier scripts run in their late updates. m_watch_deck probes below the
 * bear to learn whether a deck is empty; that answer goes to m_send_back, which drives the
 * animator's return, and to m_over_bear, whose result makes m_hold stop or release the animator.
 * What must last between frames sits in the caller's DeckWatch and Hold, so each deck needs its
 * own.
 */
#include "game/world/player_carrier.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/state/scene_ref.hpp"

#include <algorithm>
#include <cmath>

namespace game {

bool waits_to_be_boarded(const engine::Object& volume) {
    const auto* anim = volume.get<engine::Animator>();
    if (!anim) return true;
    const auto& states = anim->controller().states;
    const auto first = static_cast<std::size_t>(anim->controller().default_state);
    // A controller without a valid first state counts as waiting. The cast turns a negative index
    // into a huge one, so the size test covers both ends.
    return first >= states.size() || (!anim->in_transition() && anim->current_state() == states[first].name);
}

void PlayerCarrier::SetParent(engine::Object* newParent) {
    if (has_ref(*this, player)) player->set_parent(newParent);
}

void PlayerCarrier::DetachFromParent() {
    if (!has_ref(*this, player)) return;
    player->set_parent(nullptr);
    m_finish = false;
}

bool PlayerCarrier::m_watch_deck(Flag<bool>& riding, engine::Object* deck, DeckWatch& watch) {
    // A deck that stood empty still has its count at the limit, so without this restart a new ride
    // would end in the frame it began.
    if (riding && !watch.riding) watch.off_seconds = 0.0f;
    watch.riding = riding;
    // A deck found empty stays so until a ride on it starts, so there is
    // nothing to look for meanwhile.
    if (watch.off_seconds < DeckWatch::k_moment && deck && player)
        watch.off_seconds = m_stands_on(*deck) ? 0.0f : watch.off_seconds + engine().time().delta;
    const bool empty = watch.off_seconds >= DeckWatch::k_moment;
    if (empty && riding) {
        riding = false;
        // Lowered too, so a flag raised again before the next call counts as a new ride.
        watch.riding = false;
        // The bear may already be parented elsewhere, and then it must not be pulled off that
        // parent.
        if (player->parent() == deck) DetachFromParent();
    }
    return empty;
}

bool PlayerCarrier::m_stands_on(const engine::Object& deck) {
    if (!player->active_in_hierarchy()) return false;
    auto* world = engine::physics_world(scene());
    if (!world) return false;
    // A ball under the bear's feet, narrower than the bear, so a bear whose
    // middle has passed the deck's edge is off it.
    constexpr float k_radius = 0.25f;
    constexpr float k_start_above_feet = 0.5f;
    constexpr float k_reach_below_feet = 0.35f;
    const engine::Vec3 from = player->transform().position() + engine::k_up * k_start_above_feet;
    engine::RaycastHit hit;
    // The ball's centre starts 0.5 above the feet and travels 0.5 - 0.25 + 0.35 = 0.6, so its
    // lowest point ends 0.35 below them.
    if (!world->sphere_cast(from, k_radius, -engine::k_up, k_start_above_feet - k_radius + k_reach_below_feet, hit))
        return false;
    // The collider hit may belong to a child of the deck, so its parents are searched as well.
    for (const engine::Object* o = hit.object; o; o = o->parent())
        if (o == &deck) return true;
    return false;
}

engine::Animator* PlayerCarrier::m_mover(engine::Object* deck) {
    for (engine::Object* o = deck; o; o = o->parent())
        if (auto* animator = o->get<engine::Animator>()) return animator;
    return nullptr;
}

void PlayerCarrier::m_send_back(engine::Animator* mover, bool empty, std::string_view run_trigger) {
    if (!mover) return;
    const auto& params = mover->controller().parameters;
    if (std::none_of(params.begin(), params.end(), [](const auto& p) { return p.name == "go_back"; })) return;
    // Written on each call, so the bool falls again once a new ride restarts the deck's count.
    mover->set_bool("go_back", empty);
    if (empty) mover->reset_trigger(run_trigger);
}

bool PlayerCarrier::m_over_bear(engine::Object* deck, bool empty) const {
    if (!empty || !deck || !deck->active_in_hierarchy() || !player || !player->active_in_hierarchy()) return false;
    const auto* box = deck->get<engine::BoxCollider>();
    const auto* body = player->get<engine::CapsuleCollider>();
    if (!box || !body) return false;
    // Room over the bear's head for the deck to stop in.
    constexpr float k_clearance = 0.3f;
    // A deck and the bear both stay upright, so their sizes are measured
    // along the world axes.
    const auto& t = deck->transform();
    const engine::Vec3 half = box->size * t.lossy_scale() * 0.5f;
    const engine::Vec3 middle = t.transform_point(box->center);
    const auto& bear = player->transform();
    const engine::Vec3 bear_scale = bear.lossy_scale();
    const float radius = body->radius * std::max(bear_scale.x, bear_scale.z);
    const engine::Vec3 feet = bear.position();
    const float head = body->top_above_origin();
    // From the bear's feet up to the deck's underside; zero or less means the deck is not above
    // the feet. With a head height of 1.8, a gap of 2.0 is under 2.1 and holds the deck, while 2.2
    // lets it come on.
    const float gap = middle.y - half.y - feet.y;
    return std::abs(feet.x - middle.x) < half.x + radius && std::abs(feet.z - middle.z) < half.z + radius &&
           gap > 0.0f && gap < head + k_clearance;
}

void PlayerCarrier::m_hold(engine::Animator* mover, bool wait, Hold& hold) {
    // Acts only when the answer changes: saving the speed again during a hold would store 0, and
    // the mover would never go on.
    if (!mover || wait == hold.holding) return;
    hold.holding = wait;
    if (wait) {
        hold.speed = mover->speed;
        mover->speed = 0.0f;
    } else {
        mover->speed = hold.speed;
    }
}

} // namespace game
