#include "game/player/ThirdPersonUserControl.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/player/ThirdPersonCharacter.hpp"

namespace game {

const engine::TypeRegistration<ThirdPersonUserControl> registration("ThirdPersonUserControl");

void ThirdPersonUserControl::describe(engine::TypeBuilder<ThirdPersonUserControl>& type) {
    type.field("m_Jump", &ThirdPersonUserControl::m_Jump)
        .field("Hinput", &ThirdPersonUserControl::Hinput)
        .field("Vinput", &ThirdPersonUserControl::Vinput)
        .op("lompat", &ThirdPersonUserControl::lompat)
        .op("pressed_crouch", &ThirdPersonUserControl::pressed_crouch)
        .op("release_crouch", &ThirdPersonUserControl::release_crouch);
}

namespace {
// A camera looking straight down has no ground-plane forward.
engine::Vec3 normalized_or_zero(const engine::Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : engine::Vec3(0.0f);
}
} // namespace

void ThirdPersonUserControl::start() {
    if (engine::Camera* cam = scene().main_camera()) {
        m_Cam = &cam->transform();
    } else {
        engine().log().warning(
            "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
            "camera-relative controls.");
    }
    m_Character = object().get<ThirdPersonCharacter>();
    if (!m_Character)
        engine().log().error("ThirdPersonUserControl on \"" + object().path() + "\" finds no ThirdPersonCharacter");
}

void ThirdPersonUserControl::update() {
    // Keys and pads jump through the on-screen button's counter, so no input
    // jumps more often than the button allows.
    if (engine().input().button_down("Jump")) lompat();
}

void ThirdPersonUserControl::fixed_update() {
    const engine::Vec3 p = transform().position();
    // Any drift off the z = 0 plane is undone before Move, whose ground check starts from this
    // position.
    if (p.z != 0.0f) transform().set_position({p.x, p.y, 0.0f});

    if (m_Cam) {
        const engine::Vec3 f = m_Cam->forward();
        // Dropping y and normalizing keeps a tilted camera from weakening the input: a forward of
        // (0,-0.6,0.8) becomes (0,0,1).
        m_CamForward = normalized_or_zero({f.x, 0.0f, f.z});
        m_Move = Vinput * m_CamForward + Hinput * m_Cam->right();
    } else {
        m_Move = Vinput * engine::k_forward + Hinput * engine::k_right;
    }
    if (m_Character) m_Character->Move(m_Move, crouch, m_Jump);
    // Used by exactly one step, jump or no jump.
    m_Jump = false;
}

void ThirdPersonUserControl::lompat() {
    // Counts 0 and 1 pass, so two presses are accepted and a third is ignored until a reset. With
    // presses at 0 s and 2 s, the count returns to 0 at 3 s and again at 5 s, which also forgets a
    // press made at 4 s.
    if (jump_int > 1) return;
    m_Jump = true;
    ++jump_int;
    start_routine(zero_jump());
}

engine::Routine ThirdPersonUserControl::zero_jump() {
    co_await engine::WaitSeconds{3.0f};
    // To zero, not one less: the counter starts over three seconds after each accepted press.
    jump_int = 0;
}

void ThirdPersonUserControl::pressed_crouch() { crouch = true; }

void ThirdPersonUserControl::release_crouch() { crouch = false; }

} // namespace game
