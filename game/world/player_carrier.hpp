#pragma once

#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
} // namespace engine

namespace game {

// What the carriers that take the bear alone share: the bear is parented to
// the carrier it rides, and letting it go lowers the carrier's finish flag.
// When each ride starts and ends is each carrier's own.
class PlayerCarrier : public engine::Script {
public:
    template <class T>
    static void describe(engine::TypeBuilder<T>& type) {
        type.template field<engine::Object*>("player", &PlayerCarrier::player)
            .op("DetachFromParent", &PlayerCarrier::DetachFromParent);
    }

    engine::Object* player = nullptr;

    void SetParent(engine::Object* newParent);
    void DetachFromParent();

protected:
    explicit PlayerCarrier(Flag<bool>& finish) : m_finish(finish) {}

private:
    Flag<bool>& m_finish;
};

} // namespace game
