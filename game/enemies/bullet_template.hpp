#pragma once

#include "game/enemies/bullet_contact.hpp"

namespace game {

// A bullet that hits the bear and is gone on whatever it touches.
class bullet_template final : public BulletContact {
private:
    void m_touched(const engine::Object& other) override;
};

} // namespace game
