#pragma once

#include "engine/anim/anim_controller.hpp"
#include "engine/core/math.hpp"

#include <string>
#include <vector>

namespace engine {

class Component;
class Object;

// Where a controller's clips meet the objects under one animator: each keyed
// property with the value the scene gave it, and the scripts the events call.
// A property that the playing states do not key rests at the scene's value.
class ClipBinding {
public:
    struct Firing {
        Component* target; // null when its object has left the scene
        const ClipEvent* event;
    };

    // Looks up every track and event path from `root`, records the scene's
    // values, and returns a message naming the clip field at fault, or "".
    std::string bind(const AnimController& controller, Object& root);
    // Looks the paths up again (objects may have left the scene); the
    // recorded scene values stay.
    void rebind(const AnimController& controller, Object& root);

    bool keys_anything() const { return !m_channels.empty(); }

    // A state at its state time, with the share of its blend clip.
    struct StateAt {
        int state = -1;
        float time = 0.0f;
        float blend = 0.0f;
    };
    // Poses `current`; with a `next` state, cross-faded toward it by `weight`
    // (0: all `current`, 1: all `next`).
    void pose(const AnimController& controller, const StateAt& current, const StateAt& next, float weight);

    // The events of `state` that state time passes from `from` to `to`, once
    // per pass of the clip, in order.
    void events_between(const AnimController& controller, int state, float from, float to,
                        std::vector<Firing>& out) const;

private:
    struct Channel {
        std::string path;
        ClipTrack::Property property;
        Object* object = nullptr;
        Vec4* color = nullptr;
        // Rotations as a quaternion (x, y, z, w).
        Vec4 rest{0.0f};
    };

    std::string resolve(const AnimController& controller, Object& root);
    void sample(const AnimController& controller, const StateAt& at, std::vector<Vec4>& out);
    void sample_clip(const AnimController& controller, int clip, float time, std::vector<Vec4>& out) const;
    // `into` moves toward `toward` by `weight`, each property its own way.
    void mix(std::vector<Vec4>& into, const std::vector<Vec4>& toward, float weight) const;
    void apply(const Channel& channel, const Vec4& value) const;

    std::vector<Channel> m_channels;
    // Per clip: the channel of each track, the target of each event.
    std::vector<std::vector<int>> m_track_channels;
    std::vector<std::vector<Component*>> m_event_targets;
    std::vector<Vec4> m_pose;
    std::vector<Vec4> m_fade;
    std::vector<Vec4> m_blend;
};

} // namespace engine
