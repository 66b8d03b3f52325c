/*
 * Simulates one emitter's particles in world space. play() only queues a burst and starts the
 * rate; particles are born in the next step(), which calls advance() to move, age and remove the
 * live ones and then emit() to fill the free places. Steps that were counted as missed are
 * replayed first, cut down to the stretch that can still matter. Random draws come from the
 * emitter's own source, seeded on attach, so the order of draws is part of what a seeded run
 * repeats.
 */
#include "engine/fx/particle_emitter.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/scene/registry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

const TypeRegistration<ParticleEmitter> registration("ParticleEmitter");

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& type) {
    type.field_custom("max_particles",
                      [](ParticleEmitter& e, const Json& j, RefSink& refs) -> std::string {
                          // Read into a local first, so a rejected value leaves max_particles as
                          // it was.
                          int n = 0;
                          if (std::string err = detail::FieldCodec<int>::read(j, n, refs); !err.empty()) return err;
                          if (n < 1 || n > k_max_pool)
                              return "expected from 1 to " + std::to_string(k_max_pool) + " particles";
                          e.max_particles = n;
                          return {};
                      })
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("duration", &ParticleEmitter::duration)
        .field("play_on_show", &ParticleEmitter::play_on_show)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("radius", &ParticleEmitter::radius)
        .field("gravity", &ParticleEmitter::gravity)
        .field("start_size", &ParticleEmitter::start_size)
        .field("end_size", &ParticleEmitter::end_size)
        .field("start_color", &ParticleEmitter::start_color)
        .field("end_color", &ParticleEmitter::end_color)
        .op("play", &ParticleEmitter::play)
        .op("stop", &ParticleEmitter::stop);
}

void ParticleEmitter::on_attach() {
    // One draw per emitter as it is made, so emitters never shift what the
    // game's own draws from the engine's source come out as later on.
    m_random.seed(static_cast<std::uint32_t>(engine().random().range(0, INT32_MAX)));
    if (auto* system = scene().system<ParticleSystem>()) system->add(*this);
}

void ParticleEmitter::on_detach() {
    if (auto* system = scene().system<ParticleSystem>()) system->remove(*this);
}

void ParticleEmitter::on_activation_changed(bool active) {
    if (active) {
        if (play_on_show) play();
        return;
    }
    // A hidden effect is over; shown again, it starts afresh.
    stop();
    // Without this, a burst queued just before hiding would appear when the object is shown again.
    m_burst_due = 0;
    m_particles.clear();
}

void ParticleEmitter::play() {
    // Bursts add up: two plays before the next step give two bursts. A negative burst counts as
    // none.
    m_burst_due += std::max(burst, 0);
    // With no rate, playing() stays false, yet the queued burst is still born in the next
    // advance().
    m_playing = rate > 0.0f;
    m_play_time = 0.0f;
    m_rate_carry = 0.0f;
}

void ParticleEmitter::stop() { m_playing = false; }

void ParticleEmitter::step(float dt) {
    if (m_steps_missed > 0) make_up_missed_steps(dt);
    advance(dt);
}

void ParticleEmitter::make_up_missed_steps(float dt) {
    const int missed = std::exchange(m_steps_missed, 0);
    // Only the last stretch as long as the longest life can still show;
    // everything born before it is gone, so that time passes unsimulated.
    float longest = std::max(lifetime.x, lifetime.y);
    // A live particle can outlast the present lifetime range if that was shortened after its
    // birth.
    for (const Particle& p : m_particles) longest = std::max(longest, p.lifetime - p.age);
    const float steps_alive = longest / dt;
    // With a longest life of 1 s, a dt of 0.02 and 500 missed steps, 50 steps can matter; one
    // spare makes 51, and 449 are skipped. Comparing as floats first keeps a huge quotient from
    // being cast to int.
    const int shown = steps_alive < static_cast<float>(missed) ? static_cast<int>(std::ceil(steps_alive)) + 1 : missed;
    if (missed > shown) {
        // More steps were missed than a particle alive now can last, so none survives, and a
        // waiting burst is dropped with them.
        m_particles.clear();
        m_burst_due = 0;
        // Skipped time still counts towards duration: 449 steps of 0.02 add 8.98 s, which may end
        // the play before the replay begins.
        if (m_playing) m_play_time += static_cast<float>(missed - shown) * dt;
        if (m_playing && duration > 0.0f && m_play_time >= duration) m_playing = false;
    }
    // The spare step can push shown past missed: 49.5 steps of life against 50 missed gives 51, so
    // the smaller is used.
    for (int i = std::min(missed, shown); i > 0; --i) advance(dt);
}

bool ParticleEmitter::at_rest() {
    const unsigned long long revision = transform().revision();
    // The answer is used up by asking: a second call in the same step returns true even if the
    // object has just moved. Ask once per step.
    if (revision == m_origin_revision) return true;
    m_origin_revision = revision;
    m_origin = transform().position();
    return false;
}

float ParticleEmitter::reach() const {
    const float life = std::max(lifetime.x, lifetime.y);
    const float pace = std::max(std::abs(speed.x), std::abs(speed.y));
    // Adds start offset, flight, fall and size as if they all pulled the same way. Speed 2, life
    // 1, gravity 10 and size 0.2 give 2 + 5 + 0.2 = 7.2.
    return std::max(radius, 0.0f) + pace * life + 0.5f * glm::length(gravity) * life * life +
           std::max(start_size, end_size);
}

void ParticleEmitter::advance(float dt) {
    for (Particle& p : m_particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Removed before emit() so their places are free for this step's births. Newborns come after
    // the move and so begin at age 0, exactly where they were placed.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    int due = std::exchange(m_burst_due, 0);
    if (m_playing) {
        // The fraction is carried over: rate 30 at dt 0.02 adds 0.6, so the first step emits none
        // and the second reaches 1.2, emits one and keeps 0.2.
        m_rate_carry += rate * dt;
        const float whole = std::floor(m_rate_carry);
        m_rate_carry -= whole;
        // Capped while still a float, since a very large rate would not fit an int.
        due += static_cast<int>(std::min(whole, static_cast<float>(k_max_pool)));
        m_play_time += dt;
        // Checked after the births are counted, so the step that reaches the duration still emits
        // its share.
        if (duration > 0.0f && m_play_time >= duration) m_playing = false;
    }
    emit(due);
}

void ParticleEmitter::emit(int count) {
    // With 60 of 64 places taken, a burst of 10 gives 4; the other 6 are lost, as the queue was
    // already emptied.
    count = std::min(count, max_particles - static_cast<int>(m_particles.size()));
    if (count <= 0) return;
    // The pool is taken whole the first time, so emission never allocates again.
    m_particles.reserve(static_cast<std::size_t>(max_particles));

    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Vec3 axis = glm::normalize(t.up());
    // The cross product needs a helper axis well away from parallel, or its length nears zero and
    // cannot be normalized.
    const Vec3 side = glm::normalize(glm::cross(axis, std::abs(axis.x) < 0.9f ? k_right : k_up));
    const Vec3 other = glm::cross(axis, side);
    // Drawing the cosine evenly, not the angle, keeps directions from crowding round the axis. A
    // spread of 60 draws it from 0.5 to 1; 180 covers the whole sphere.
    const float cos_spread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    constexpr float k_turn = 2.0f * std::numbers::pi_v<float>;

    // Each particle makes four calls to the random source, or seven with a radius. Changing their
    // number or order changes what a seeded run shows.
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of directions within the spread.
        const float cos_theta = 1.0f - m_random.range(0.0f, 1.0f) * (1.0f - cos_spread);
        const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
        const float phi = m_random.range(0.0f, k_turn);
        const Vec3 direction = cos_theta * axis + sin_theta * (std::cos(phi) * side + std::sin(phi) * other);

        Vec3 start = origin;
        if (radius > 0.0f) {
            const float z = m_random.range(-1.0f, 1.0f);
            const float around = m_random.range(0.0f, k_turn);
            const float flat = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const Vec3 unit(flat * std::cos(around), flat * std::sin(around), z);
            // Volume grows with the cube of the distance, so the cube root fills the ball evenly:
            // a draw of 0.125 lands at half the radius.
            start += unit * (radius * std::cbrt(m_random.range(0.0f, 1.0f)));
        }
        // A lifetime of nothing still lasts a step, so its colour is never 0 / 0.
        const float life = std::max(m_random.range(lifetime.x, lifetime.y), 1e-3f);
        const float pace = m_random.range(speed.x, speed.y);
        m_particles.push_back({start, direction * pace, 0.0f, life});
    }
}

float ParticleEmitter::size_of(const Particle& p) const {
    return lerp(start_size, end_size, clamp01(p.age / p.lifetime));
}

Vec4 ParticleEmitter::color_of(const Particle& p) const {
    return glm::mix(start_color, end_color, clamp01(p.age / p.lifetime));
}

} // namespace engine
