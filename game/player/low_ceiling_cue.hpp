#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace game {

// Shows `cue` while the bear stands on the ground before a ceiling it can
// only crawl under, and hides it otherwise, so what belongs to crawling (the
// crouch control's key hint) waits for the first such ceiling.
class low_ceiling_cue final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<low_ceiling_cue>& type);

    engine::ObjectRef cue;
    // How far ahead of the bear's middle a ceiling counts as met.
    float reach = 3.0f;

    void start() override;
    void update() override;

private:
    bool m_ceiling_ahead();

    // The standing bear's head above its feet, from its collider as it starts.
    float m_head = 0.0f;
};

} // namespace game
