#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

#include <string_view>

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

// Whether the carrier boarded through `volume` waits there: the animator on
// the volume's object rests in its first state (a volume with none always
// waits). A carrier away from its volume has left it, so a bear that meets
// the volume then has not boarded.
bool waits_to_be_boarded(const engine::Object& volume);

// What the carriers share: the bear is parented to the carrier it rides (the
// ship takes the camera along), and letting it go lowers the carrier's
// finish flag. When each ride starts and ends is each carrier's own; a bear
// that has left a carrier's deck is let go whatever the carrier.
class PlayerCarrier : public engine::Script {
public:
    template <class T>
    static void describe(engine::TypeBuilder<T>& type) {
        type.template field<engine::ObjectRef>("player", &PlayerCarrier::player)
            .op("DetachFromParent", &PlayerCarrier::DetachFromParent);
    }

    engine::ObjectRef player;

    virtual void SetParent(engine::Object* newParent);
    virtual void DetachFromParent();

protected:
    explicit PlayerCarrier(Flag<bool>& finish) : m_finish(finish) {}

    // How long the bear has not stood on one deck.
    struct DeckWatch {
        // Long enough for a bear boarding from the deck's edge to step onto
        // it, short enough that one left beside a carrier is not taken along.
        static constexpr float k_moment = 0.3f;
        float off_seconds = k_moment; // a deck starts empty
        bool riding = false;
    };

    // Counts the time the bear has not stood on `deck`, afresh from the start
    // of each ride on it, and ends a ride whose bear has been off the deck a
    // moment (a hop on the deck is shorter): `riding` is lowered and the bear
    // let go. True while the deck has had no bear on it for that moment.
    bool m_watch_deck(Flag<bool>& riding, engine::Object* deck, DeckWatch& watch);

    // The animator that moves `deck`: its own or the nearest above it.
    static engine::Animator* m_mover(engine::Object* deck);

    // Sends a carrier whose deck stands empty back to where it is boarded,
    // through its animator's bool "go_back", with no run of `run_trigger`
    // left pending to take it off empty again. A controller with no
    // "go_back" keeps its carrier where the ride left it.
    static void m_send_back(engine::Animator* mover, bool empty, std::string_view run_trigger);

    // A carrier's mover stopped over the bear, and the rate it goes on at.
    struct Hold {
        bool holding = false;
        float speed = 1.0f;
    };

    // Stops `mover` while `wait` holds and lets it go on once it no longer does.
    static void m_hold(engine::Animator* mover, bool wait, Hold& hold);
    // True while an empty `deck` hangs over the bear, so close above its head
    // that coming down further would press it into the ground.
    bool m_over_bear(engine::Object* deck, bool empty) const;

private:
    bool m_stands_on(const engine::Object& deck);

    Flag<bool>& m_finish;
};

} // namespace game
