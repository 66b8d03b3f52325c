#pragma once

#include "engine/scene/registry.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

// A curve of keys with tangents, cubic Hermite between neighbours and flat
// beyond the first and last key. Eases clips between their keys and serves
// scripts that shape a motion over [0, 1].
//
// Scene data: a list of keys [time, value, tangent] or [time, value,
// in_tangent, out_tangent], times rising; [[0, 0, 0], [1, 1, 0]] is 3t² − 2t³.
class Curve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float in_tangent = 0.0f;
        float out_tangent = 0.0f;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);

    // 0 for a curve without keys.
    float evaluate(float t) const;
    const std::vector<Key>& keys() const { return m_keys; }

    // Reads `j` into `out`; returns a message naming the faulty key, or "".
    static std::string parse(const nlohmann::json& j, Curve& out);

private:
    std::vector<Key> m_keys;
};

namespace detail {
template <>
struct FieldCodec<Curve> {
    static constexpr const char* name = "curve";
    static std::string read(const Json& j, Curve& out, RefSink&) { return Curve::parse(j, out); }
};
} // namespace detail

} // namespace engine
