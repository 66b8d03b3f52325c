#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

#include <vector>

namespace engine {

// Sparks, coins, flames: small round quads that fly from the object, fall
// under their own gravity, grow or shrink and fade, and die at the end of
// their lifetime. Each emitter owns a fixed pool of `max_particles`; what
// would not fit is dropped. Stepped by the scene's particle system on the
// physics step, from a random source seeded by the engine's, so a seeded
// run repeats; drawn by the window's renderer, facing the camera.
class ParticleEmitter final : public Component {
public:
    static void describe(TypeBuilder<ParticleEmitter>& type);

    static constexpr int k_max_pool = 4096;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };

    // Emission.
    int max_particles = 64;
    float rate = 0.0f;         // particles per second while playing
    int burst = 0;             // particles at once on each play
    float duration = 0;        // seconds a play emits at `rate`; 0 until stopped
    bool play_on_show = false; // plays whenever its object is shown, the scene's start included
    // Each particle: a random lifetime and speed from [min, max], a direction
    // within `spread` degrees of the object's up axis, a start within
    // `radius` of the object. Particles live in the world, not under the object.
    Vec2 lifetime{1.0f, 1.0f};
    Vec2 speed{1.0f, 1.0f};
    float spread = 25.0f;
    float radius = 0.0f;
    Vec3 gravity{0.0f};
    // Over a particle's life, from start to end.
    float start_size = 0.2f;
    float end_size = 0.0f;
    Vec4 start_color{1.0f};
    Vec4 end_color{1.0f, 1.0f, 1.0f, 0.0f};

    // Operations for clips, buttons and scripts. `play` adds `burst` and
    // (re)starts emission at `rate`; `stop` ends emission and lets the live
    // particles finish.
    void play();
    void stop();
    bool playing() const { return m_playing; }

    // One simulation step of `dt` seconds: the live particles move and age,
    // the dead go, then the due ones are born. Steps missed out of sight are
    // made up first.
    void step(float dt);
    // A step missed while nothing it shows can be seen: counted, and made up
    // by the next `step`, which simulates only what can still be alive then.
    void miss_step() { ++m_steps_missed; }
    // How far from the object its particles can fly in their lifetime.
    float reach() const;
    // Whether the object has not moved since the step before. Only an emitter
    // at rest may miss steps: one that moves may have left particles in sight.
    bool at_rest();
    // Where the object stood at the last `at_rest`.
    const Vec3& origin() const { return m_origin; }

    const std::vector<Particle>& particles() const { return m_particles; }
    // A particle's size and colour at its age.
    float size_of(const Particle& p) const;
    Vec4 color_of(const Particle& p) const;

    void on_attach() override;
    void on_detach() override;
    void on_activation_changed(bool active) override;

private:
    void advance(float dt);
    void make_up_missed_steps(float dt);
    void emit(int count);

    Random m_random;
    std::vector<Particle> m_particles;
    int m_burst_due = 0;
    float m_rate_carry = 0.0f;
    float m_play_time = 0.0f;
    bool m_playing = false;
    int m_steps_missed = 0;
    // 0 is no transform's revision: a new emitter is not yet at rest.
    unsigned long long m_origin_revision = 0;
    Vec3 m_origin{0.0f};
};

} // namespace engine
