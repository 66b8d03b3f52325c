/*
 * Evaluates keyed curves and reads them from JSON. The constructor takes keys as given; parse is
 * what enforces the rising times that evaluate's search and division depend on.
 */
#include "engine/anim/curve.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Key> keys) : m_keys(std::move(keys)) {}

float Curve::evaluate(float t) const {
    if (m_keys.empty()) return 0.0f;
    if (t <= m_keys.front().time) return m_keys.front().value;
    if (t >= m_keys.back().time) return m_keys.back().value;
    // The returns above leave t strictly inside the keys, so `next` has a key before it and is not
    // the end.
    const auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), t, [](float time, const Key& k) { return time < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    // Tangents are slopes per unit of time, hence the factor `span`. Keys [0, 0, 0] and [2, 4, 0]
    // at t = 0.5 give s = 0.25 and a value of 0.625.
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.out_tangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.in_tangent;
}

std::string Curve::parse(const nlohmann::json& j, Curve& out) {
    if (!j.is_array() || j.empty()) return "expected a list of keys [time, value, tangent]";
    std::vector<Key> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& k = j[i];
        const std::string at = "key " + std::to_string(i) + ": ";
        if (!k.is_array() || (k.size() != 3 && k.size() != 4) ||
            !std::all_of(k.begin(), k.end(), [](const auto& n) { return n.is_number(); }))
            return at + "expected [time, value, tangent] or [time, value, in_tangent, out_tangent]";
        // With three numbers the last index is 2, so one tangent serves both sides.
        Key key{k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[k.size() - 1].get<float>()};
        if (!keys.empty() && key.time <= keys.back().time) return at + "times must rise from key to key";
        keys.push_back(key);
    }
    out = Curve(std::move(keys));
    return {};
}

} // namespace engine
