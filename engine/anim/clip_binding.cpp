/*
 * Turns a controller's clips into values on scene objects. Tracks that key the same property of
 * the same path share one channel, and sampled arrays are indexed by channel, so two states can be
 * mixed element by element. bind builds the channels and records their rest values; pose then
 * samples, mixes and writes, while events_between only lists what to call. Clips, tracks and
 * events are found by index, so the controller must keep them as they were at bind.
 */
#include "engine/anim/clip_binding.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/view/mesh_renderer.hpp"

#include <cmath>

namespace engine {

namespace {

using Property = ClipTrack::Property;

Object* find_under(Object& root, const std::string& path) { return path.empty() ? &root : root.find_child(path); }

// A mesh wins over an image when an object has both. The pointer reaches into the component, so
// resolve has to renew it once components may have gone.
Vec4* color_of(Object& o) {
    if (auto* mesh = o.get<MeshRenderer>()) return &mesh->color;
    if (auto* image = o.get<Image>()) return &image->color;
    return nullptr;
}

Component* script_on(Object& o, const std::string& type) {
    for (const auto& c : o.components())
        if (c->type_name() == type) return c.get();
    return nullptr;
}

// The vector keeps w last while the quaternion is built with w first; this pair must stay exact
// inverses.
Vec4 as_vec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat as_quat(const Vec4& v) { return {v.w, v.x, v.y, v.z}; }

Vec4 scene_value(const Object& o, const Vec4* color, Property property) {
    const Transform& t = o.transform();
    switch (property) {
    case Property::Position:
        return Vec4(t.local_position(), 0.0f);
    case Property::Rotation:
        return as_vec4(t.local_rotation());
    case Property::Scale:
        return Vec4(t.local_scale(), 0.0f);
    case Property::Active:
        return Vec4(o.active_self() ? 1.0f : 0.0f);
    case Property::Color:
        return *color;
    }
    return Vec4(0.0f);
}

} // namespace

std::string ClipBinding::bind(const AnimController& controller, Object& root) {
    m_channels.clear();
    m_track_channels.clear();
    m_event_targets.clear();
    for (const AnimClip& clip : controller.clips) {
        auto& channels = m_track_channels.emplace_back();
        for (const ClipTrack& track : clip.tracks) {
            // If clip 0 keys Body position and Arm rotation, and clip 1 keys Arm rotation and Body
            // scale, their channel lists become {0, 1} and {1, 2}.
            std::size_t i = 0;
            while (i < m_channels.size() &&
                   (m_channels[i].path != track.path || m_channels[i].property != track.property))
                ++i;
            if (i == m_channels.size()) m_channels.push_back({track.path, track.property});
            channels.push_back(static_cast<int>(i));
        }
        m_event_targets.emplace_back(clip.events.size(), nullptr);
    }
    const std::string error = resolve(controller, root);
    if (!error.empty()) return error;
    // Reached only when each channel has its object. The buffers are sized after this point too,
    // so pose needs a bind that returned an empty string.
    for (Channel& ch : m_channels) ch.rest = scene_value(*ch.object, ch.color, ch.property);
    m_pose.resize(m_channels.size());
    m_fade.resize(m_channels.size());
    m_blend.resize(m_channels.size());
    return {};
}

// The message is dropped: a path that no longer resolves leaves a null, which apply skips and
// events_between passes on.
void ClipBinding::rebind(const AnimController& controller, Object& root) { resolve(controller, root); }

std::string ClipBinding::resolve(const AnimController& controller, Object& root) {
    std::string error;
    // Keeps the first message only, while the loops carry on so that the remaining channels and
    // targets still get resolved.
    auto note = [&error](std::string text) {
        if (error.empty()) error = std::move(text);
    };
    for (Channel& ch : m_channels) {
        ch.object = nullptr;
        ch.color = nullptr;
    }
    for (std::size_t ci = 0; ci < controller.clips.size(); ++ci) {
        const AnimClip& clip = controller.clips[ci];
        for (std::size_t ti = 0; ti < clip.tracks.size(); ++ti) {
            Channel& ch = m_channels[m_track_channels[ci][ti]];
            // An earlier track on the same channel has already found it; this test relies on the
            // pointers being cleared above.
            if (ch.object) continue;
            const auto where = [&] { return "clips." + clip.name + ".tracks[" + std::to_string(ti) + "]"; };
            Object* o = find_under(root, ch.path);
            if (!o) {
                note(where() + ".path: no object \"" + ch.path + "\" under \"" + root.name() + "\"");
                continue;
            }
            if (ch.property == Property::Color && !(ch.color = color_of(*o))) {
                note(where() + ".property: \"" + o->name() + "\" has no MeshRenderer or Image to colour");
                continue;
            }
            // Set last, so that a colour channel with an object also has the colour pointer that
            // apply writes through.
            ch.object = o;
        }
        for (std::size_t ei = 0; ei < clip.events.size(); ++ei) {
            const ClipEvent& e = clip.events[ei];
            const auto where = [&] { return "clips." + clip.name + ".events[" + std::to_string(ei) + "]"; };
            Component*& target = m_event_targets[ci][ei];
            target = nullptr;
            Object* o = find_under(root, e.path);
            if (!o) {
                note(where() + ".path: no object \"" + e.path + "\" under \"" + root.name() + "\"");
                continue;
            }
            target = script_on(*o, e.script);
            if (!target) note(where() + ".script: \"" + o->name() + "\" has no " + e.script);
        }
    }
    return error;
}

// Writes only the channels this clip keys, so the caller fills `out` first. Rotations are
// interpolated as Euler degrees and become quaternions afterwards.
void ClipBinding::sample_clip(const AnimController& controller, int ci, float time, std::vector<Vec4>& out) const {
    const AnimClip& clip = controller.clips[ci];
    const float t = clip.clip_time(time);
    for (std::size_t ti = 0; ti < clip.tracks.size(); ++ti) {
        const ClipTrack& track = clip.tracks[ti];
        const Vec4 v = track.sample(t);
        out[m_track_channels[ci][ti]] = track.property == Property::Rotation ? as_vec4(from_euler(Vec3(v))) : v;
    }
}

void ClipBinding::sample(const AnimController& controller, const StateAt& at, std::vector<Vec4>& out) {
    for (std::size_t i = 0; i < m_channels.size(); ++i) out[i] = m_channels[i].rest;
    const AnimController::State& state = controller.states[at.state];
    if (state.clip < 0) return;
    sample_clip(controller, state.clip, at.time, out);
    if (state.blend_clip < 0 || at.blend <= 0.0f) return;
    // The blend clip starts from rest as well, so a property keyed by only one of the two clips is
    // drawn toward the scene's value: x keyed at 4, resting at 0, with blend 0.25 gives 3.
    for (std::size_t i = 0; i < m_channels.size(); ++i) m_blend[i] = m_channels[i].rest;
    sample_clip(controller, state.blend_clip, at.time, m_blend);
    mix(out, m_blend, at.blend);
}

void ClipBinding::mix(std::vector<Vec4>& into, const std::vector<Vec4>& toward, float weight) const {
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Vec4& v = into[i];
        switch (m_channels[i].property) {
        case Property::Rotation:
            v = as_vec4(slerp(as_quat(v), as_quat(toward[i]), weight));
            break;
        case Property::Active:
            v = weight < 0.5f ? v : toward[i];
            break;
        default:
            v = glm::mix(v, toward[i], weight);
            break;
        }
    }
}

void ClipBinding::pose(const AnimController& controller, const StateAt& current, const StateAt& next, float weight) {
    sample(controller, current, m_pose);
    if (next.state >= 0) {
        sample(controller, next, m_fade);
        mix(m_pose, m_fade, weight);
    }
    // Resting channels are written too, which returns a property to the scene's value when the
    // playing states stop keying it.
    for (std::size_t i = 0; i < m_channels.size(); ++i) apply(m_channels[i], m_pose[i]);
}

void ClipBinding::apply(const Channel& ch, const Vec4& v) const {
    if (!ch.object) return;
    Transform& t = ch.object->transform();
    // Unchanged values are left alone: a write marks the transform moved,
    // and bodies on it would be put back where they stood.
    switch (ch.property) {
    case Property::Position:
        if (t.local_position() != Vec3(v)) t.set_local_position(Vec3(v));
        break;
    case Property::Rotation:
        if (t.local_rotation() != as_quat(v)) t.set_local_rotation(as_quat(v));
        break;
    case Property::Scale:
        if (t.local_scale() != Vec3(v)) t.set_local_scale(Vec3(v));
        break;
    case Property::Active:
        ch.object->set_active(v.x >= 0.5f);
        break;
    case Property::Color:
        *ch.color = v;
        break;
    }
}

void ClipBinding::events_between(const AnimController& controller, int state, float from, float to,
                                 std::vector<Firing>& out) const {
    const int ci = controller.states[state].clip;
    if (ci < 0 || !(to > from)) return;
    const AnimClip& clip = controller.clips[ci];
    if (clip.events.empty()) return;
    // The firing points into clip.events, so it holds only while the controller's clips stay in
    // place.
    auto fire = [&](std::size_t ei) { out.push_back({m_event_targets[ci][ei], &clip.events[ei]}); };
    if (!clip.loop) {
        for (std::size_t ei = 0; ei < clip.events.size(); ++ei) {
            // With length 1, a step from 0.4 to 0.5 leaves an event at 0.5 to the next step, but a
            // step from 0.9 to 1 does fire one at 1.
            const float at = clip.events[ei].time;
            // The end of a clip that plays once is reached, not passed.
            const bool passed = at == clip.length ? from < at && to >= at : from <= at && at < to;
            if (passed) fire(ei);
        }
        return;
    }
    // State time is not wrapped here, so one step may span several passes. With length 2, an event
    // at 0.5 and a step from 1.5 to 4.6, passes 0 to 2 put it at 0.5, 2.5 and 4.5, and the last
    // two fire.
    for (float pass = std::floor(from / clip.length); pass * clip.length < to; pass += 1.0f)
        for (std::size_t ei = 0; ei < clip.events.size(); ++ei) {
            const float at = pass * clip.length + clip.events[ei].time;
            if (from <= at && at < to) fire(ei);
        }
}

} // namespace engine
