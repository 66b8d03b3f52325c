#pragma once

#include "game/enemies/bullet_contact.hpp"

namespace game {

// A harmless bullet: gone on whatever it touches.
class bullets final : public BulletContact {
private:
    void m_touched(const engine::Object& other) override;
};

} // namespace game
