#include "engine/core/random.hpp"

namespace engine {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits give every float step of [0, 1], both ends included.
    const std::uint32_t bits = m_gen() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(m_gen);
}

} // namespace engine
