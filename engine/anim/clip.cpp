/*
 * Reads animation clips from JSON and samples them. AnimClip::parse collects tracks and events,
 * sorts the events and then settles the length, which must cover the last key and event. Faults
 * leave as a thrown ParseError, so the caller has to catch it. Playback relies on what parsing
 * enforced: ClipTrack::sample needs at least one key and strictly rising times, and
 * AnimClip::clip_time needs a length above 0.
 */
#include "engine/anim/clip.hpp"

#include "engine/anim/anim_parse.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace anim_parse;

namespace {

using Property = ClipTrack::Property;

Property read_property(const Json& j, const std::string& where) {
    const std::string p = word(j, "property");
    if (p == "position") return Property::Position;
    if (p == "rotation") return Property::Rotation;
    if (p == "scale") return Property::Scale;
    if (p == "active") return Property::Active;
    if (p == "color") return Property::Color;
    fail(where + ".property", "expected \"position\", \"rotation\", \"scale\", \"active\" or \"color\"");
}

// Every property is widened to a Vec4 so tracks can share one value type. Color fills all four
// components; position, rotation and array scales leave the last at 0.
Vec4 read_value(const Json& j, Property property, const std::string& where) {
    if (property == Property::Active) return Vec4(flag(j, where) ? 1.0f : 0.0f);
    // A single number means uniform scale: 2 becomes (2, 2, 2, 0).
    if (property == Property::Scale && j.is_number()) return Vec4(Vec3(number(j, where)), 0.0f);
    const std::size_t n = property == Property::Color ? 4 : 3;
    if (!j.is_array() || j.size() != n) fail(where, "expected an array of " + std::to_string(n) + " numbers");
    Vec4 v{0.0f};
    for (std::size_t i = 0; i < n; ++i) v[static_cast<int>(i)] = number(j[i], where);
    return v;
}

ClipTrack read_track(const Json& j, const std::string& where, const AnimClip::Curves& curves) {
    only_keys(j, where, {"path", "property", "keys", "curve"});
    ClipTrack t;
    if (j.contains("path")) {
        if (!j["path"].is_string()) fail(where + ".path", "expected an object path");
        t.path = j["path"].get<std::string>();
    }
    t.property = read_property(j, where);
    if (j.contains("curve")) {
        if (t.property == Property::Active) fail(where + ".curve", "\"active\" steps from key to key");
        const std::string name = need_name(j, "curve", where);
        const auto it = curves.find(name);
        if (it == curves.end()) fail(where + ".curve", "no curve \"" + name + "\"");
        t.ease = it->second;
    }
    const Json& keys = list(j, "keys", where + ".keys");
    // sample and the length calculation read the first or last key without testing for an empty
    // track.
    if (keys.empty()) fail(where + ".keys", "a track needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_array() || keys[i].size() != 2) fail(at, "expected [time, value]");
        const float time = number(keys[i][0], at);
        if (time < 0.0f) fail(at, "time must not be below 0");
        // Strictly rising times keep the binary search in sample valid and its division by the gap
        // between two keys away from zero.
        if (!t.times.empty() && time <= t.times.back()) fail(at, "times must rise from key to key");
        t.times.push_back(time);
        t.values.push_back(read_value(keys[i][1], t.property, at));
    }
    return t;
}

ClipEvent read_event(const Json& j, const std::string& where, const Registry& registry) {
    only_keys(j, where, {"time", "path", "script", "op", "arg"});
    ClipEvent e;
    if (!j.contains("time")) fail(where + ".time", "missing");
    e.time = number(j["time"], where + ".time");
    if (e.time < 0.0f) fail(where + ".time", "must not be below 0");
    if (j.contains("path")) {
        if (!j["path"].is_string()) fail(where + ".path", "expected an object path");
        e.path = j["path"].get<std::string>();
    }
    e.script = need_name(j, "script", where);
    const TypeInfo* type = registry.find(e.script);
    if (!type) fail(where + ".script", "unknown script \"" + e.script + "\"");
    const std::string op = need_name(j, "op", where);
    e.operation = type->operation(op);
    if (!e.operation) fail(where + ".op", e.script + " has no operation \"" + op + "\"");
    // A missing "arg" becomes a JSON null and still goes through takes(), so the operation decides
    // whether it can run without one.
    e.argument = j.value("arg", Json());
    if (!e.operation->takes(e.argument)) fail(where + ".arg", "does not fit " + e.script + "." + e.operation->name);
    return e;
}

} // namespace

Vec4 ClipTrack::sample(float t) const {
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // The early returns leave t strictly between the first and last key, so both a and b are in
    // range. With keys at 0, 1 and 3, t = 2 gives b = 2, a = 1 and u = 0.5. On an inner key, a is
    // that key and u is 0.
    const auto next = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t b = static_cast<std::size_t>(next - times.begin());
    const std::size_t a = b - 1;
    if (property == Property::Active) return values[a];
    float u = (t - times[a]) / (times[b] - times[a]);
    // Easing reshapes the fraction, not the value. glm::mix does not clamp, so a curve that leaves
    // 0..1 carries the result past the keys.
    if (ease) u = ease->evaluate(u);
    return glm::mix(values[a], values[b], u);
}

float AnimClip::clip_time(float t) const {
    if (!loop) return std::clamp(t, 0.0f, length);
    // fmod keeps the sign of t, hence the correction below. With length 2, t = 5 gives 1, t = 2
    // gives 0 and t = -0.5 gives 1.5.
    const float wrapped = std::fmod(t, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

AnimClip AnimClip::parse(const Json& j, const std::string& where, const Curves& curves, const Registry& registry) {
    only_keys(j, where, {"length", "loop", "tracks", "events"});
    AnimClip c;
    const Json& tracks = list(j, "tracks", where + ".tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i)
        c.tracks.push_back(read_track(tracks[i], where + ".tracks[" + std::to_string(i) + "]", curves));
    const Json& events = list(j, "events", where + ".events");
    for (std::size_t i = 0; i < events.size(); ++i)
        c.events.push_back(read_event(events[i], where + ".events[" + std::to_string(i) + "]", registry));
    // The stable sort keeps file order for events at the same time. It must come before the length
    // check, which takes back() as the latest event.
    std::stable_sort(c.events.begin(), c.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });

    float last = 0.0f;
    for (const auto& t : c.tracks) last = std::max(last, t.times.back());
    if (!c.events.empty()) last = std::max(last, c.events.back().time);
    if (j.contains("length")) {
        c.length = number(j["length"], where + ".length");
        if (c.length < last) fail(where + ".length", "a key or event lies beyond it");
    } else {
        // A still pose keys everything at 0; any length plays it.
        c.length = last > 0.0f ? last : 1.0f;
    }
    // Catches an explicit length of 0 on a clip whose keys all lie at 0, which passes the test
    // against `last`. clip_time divides by the length when looping.
    if (!(c.length > 0.0f)) fail(where + ".length", "must be above 0");
    if (j.contains("loop")) c.loop = flag(j["loop"], where + ".loop");
    return c;
}

} // namespace engine
