#pragma once

#include "engine/anim/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/registry.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One keyed property of the animated object or of an object under it.
struct ClipTrack {
    enum class Property { Position, Rotation, Scale, Active, Color };

    // From the animated object, "Body/Arm_L"; "" is the object itself.
    std::string path;
    Property property = Property::Position;
    // Keys at rising times. Vectors fill x, y, z (rotations in Euler degrees),
    // colours all four, `active` x as 0 or 1.
    std::vector<float> times;
    std::vector<Vec4> values;
    // Eases each step between two keys; null for a straight line.
    std::shared_ptr<const Curve> ease;

    // The value at clip time `t`; `active` steps from key to key, and times
    // before the first or after the last key hold that key.
    Vec4 sample(float t) const;
};

// A public operation of a script on the animated object or under it, called
// when clip time passes `time`.
struct ClipEvent {
    float time = 0.0f;
    std::string path;
    std::string script;
    const OperationInfo* operation = nullptr;
    Json argument;
};

struct AnimClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    std::vector<ClipTrack> tracks;
    // By time.
    std::vector<ClipEvent> events;

    // Where a pass of length `length` stands at state time `t`: wrapped when
    // the clip loops, held at its ends when it plays once.
    float clip_time(float t) const;

    using Curves = std::map<std::string, std::shared_ptr<const Curve>, std::less<>>;
    // Reads the clip at `where` (e.g. "clips.run"); throws anim_parse::ParseError.
    static AnimClip parse(const Json& j, const std::string& where, const Curves& curves, const Registry& registry);
};

} // namespace engine
