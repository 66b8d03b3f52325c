#pragma once

#include "engine/anim/clip.hpp"
#include "engine/core/math.hpp"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An animation controller as a scene or prefab file describes it: parameters,
// the clips its states play, states with their root motion, and the
// transitions between states. One layer only; every user so far needs no more.
struct AnimController {
    enum class ParamKind { Float, Bool, Trigger };
    struct Parameter {
        std::string name;
        ParamKind kind = ParamKind::Float;
        float default_value = 0.0f; // bools and triggers as 0 or 1
    };

    struct State {
        std::string name;
        int clip = -1; // -1: a timed state that keys nothing
        // Seconds for one pass; a clip brings its own length and looping.
        float duration = 1.0f;
        bool loop = true;
        // Root displacement per second of clip time, in the character's own frame.
        Vec3 root_velocity{0.0f};
        // A float parameter that scales the root velocity (-1: none), clamped
        // to the range so a blend never runs past its outermost clip.
        int scale_by = -1;
        float scale_min = -std::numeric_limits<float>::infinity();
        float scale_max = std::numeric_limits<float>::infinity();
        // A float parameter (-1: none) that sets how fast the clip plays,
        // clamped to the range; root motion keeps to its own scale.
        int speed_by = -1;
        float speed_min = 0.0f;
        float speed_max = std::numeric_limits<float>::infinity();
        // A second clip (-1: none) mixed into the pose by a float parameter:
        // none of it at `blend_from`, all of it at `blend_to`. It plays on
        // the state's clock; only the state's own clip fires events.
        int blend_clip = -1;
        int blend_by = -1;
        float blend_from = 0.0f;
        float blend_to = 1.0f;
    };

    enum class Op { Greater, Less, True, False, Trigger };
    struct Condition {
        int parameter = 0;
        Op op = Op::True;
        float value = 0.0f;
    };

    struct Transition {
        static constexpr int k_any = -1;
        int from = k_any;
        int to = 0;
        std::vector<Condition> conditions;
        // The source clip must have played at least this fraction (it grows past 1 as a clip loops).
        std::optional<float> exit_time;
        float duration = 0.0f; // cross-fade seconds; the source stays current until it ends
    };

    std::vector<Parameter> parameters;
    std::vector<AnimClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int default_state = 0;

    // -1 when absent.
    int parameter_index(std::string_view name) const;
    int state_index(std::string_view name) const;
    int clip_index(std::string_view name) const;

    // Reads `j` into `out`; returns a message naming the faulty field, or "".
    // Event operations are looked up in `registry`.
    static std::string parse(const Json& j, const Registry& registry, AnimController& out);
};

} // namespace engine
