#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/enemies/weapon_flight.hpp"

namespace engine {
class Object;
}

namespace game {

// What the arrow and axe traps share: their weapon, hidden at start, flies
// from its launch point to its target while `arrow` is up, which comes down
// as it arrives. When it goes up is each trap's own.
class ArrowTrap : public engine::Script {
public:
    template <class T>
    static void describe(engine::TypeBuilder<T>& type) {
        type.template field<engine::ObjectRef>("arrow_obj", &ArrowTrap::arrow_obj)
            .template field<engine::ObjectRef>("target_arrow", &ArrowTrap::target_arrow)
            .template field<engine::ObjectRef>("awal_arrow", &ArrowTrap::awal_arrow);
    }

    engine::ObjectRef arrow_obj;
    engine::ObjectRef target_arrow;
    engine::ObjectRef awal_arrow;

    void start() override;
    void update() override;

    bool flying() const { return arrow; }

protected:
    explicit ArrowTrap(const WeaponFlight& flight) : m_flight(flight) {}

    bool arrow = false;

private:
    // The frame the weapon is back at its launch point.
    virtual void m_arrived() {}

    WeaponFlight m_flight;
};

} // namespace game
