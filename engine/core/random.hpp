#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seedable random source, so a seeded run repeats exactly.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : m_gen(seed) {}
    void seed(std::uint32_t s) { m_gen.seed(s); }
    // A float from the closed range [min, max].
    float range(float min, float max);
    // An int from the half-open range [min, max); min when the range is empty.
    int range(int min, int max);

private:
    std::mt19937 m_gen;
};

} // namespace engine
