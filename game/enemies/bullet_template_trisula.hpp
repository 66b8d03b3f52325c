#pragma once

#include "game/enemies/bullet_contact.hpp"

namespace game {

// A weapon that stays whole: each new touch of the bear is a hit.
class bullet_template_trisula final : public BulletContact {
private:
    void m_touched(const engine::Object& other) override;
};

} // namespace game
