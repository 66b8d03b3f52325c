#pragma once

#include "engine/core/component.hpp"

#include <string>

namespace engine {

// The loop a scene plays as its music, at the player's music volume. A scene
// that shares its loop with the one before lets it play on.
class Music final : public Component {
public:
    static void describe(TypeBuilder<Music>& type);

    std::string clip; // file name under assets/sounds/

    void on_built() override;
    void on_activation_changed(bool active) override;
};

} // namespace engine
