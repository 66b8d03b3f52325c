/*
 * Turns the JSON description of an animation controller into tables that refer to each other by
 * index. AnimController::parse runs the readers in dependency order (parameters, curves, clips,
 * states, transitions, default state), so a name can only resolve to something read before it. The
 * readers append to one half-built controller, and a fault at any depth throws ParseError, which
 * parse turns into its returned message. After parsing, the stored indices are plain positions, so
 * reordering or shrinking the vectors would break them.
 */
#include "engine/anim/anim_controller.hpp"

#include "engine/anim/anim_parse.hpp"

#include <tuple>
#include <utility>

namespace engine {

namespace {

using namespace anim_parse;

void read_parameter(const Json& j, const std::string& where, AnimController& c) {
    only_keys(j, where, {"name", "kind", "default"});
    AnimController::Parameter p;
    p.name = need_name(j, "name", where);
    // The lookup runs before the push, so it sees only earlier parameters. A second one of the
    // same name could never be reached, because parameter_index stops at the first match.
    if (c.parameter_index(p.name) >= 0) fail(where + ".name", "parameter \"" + p.name + "\" given twice");
    // A missing or non-text "kind" comes back as "", matches no branch and gets the message that
    // lists the valid kinds.
    const std::string kind = word(j, "kind");
    if (kind == "float") {
        p.kind = AnimController::ParamKind::Float;
        if (j.contains("default")) p.default_value = number(j["default"], where + ".default");
    } else if (kind == "bool") {
        p.kind = AnimController::ParamKind::Bool;
        if (j.contains("default")) {
            if (!j["default"].is_boolean()) fail(where + ".default", "expected true or false");
            p.default_value = j["default"].get<bool>() ? 1.0f : 0.0f;
        }
    } else if (kind == "trigger") {
        p.kind = AnimController::ParamKind::Trigger;
        if (j.contains("default")) fail(where + ".default", "a trigger has no default");
    } else {
        fail(where + ".kind", "expected \"float\", \"bool\" or \"trigger\"");
    }
    c.parameters.push_back(std::move(p));
}

// Each key is optional: without "velocity" the state stays in place, and without "scale_by" the
// velocity is used unscaled.
void read_root_motion(const Json& j, const std::string& where, AnimController::State& s, const AnimController& c) {
    only_keys(j, where, {"velocity", "scale_by", "scale_range"});
    if (j.contains("velocity")) {
        const Json& v = j["velocity"];
        if (!v.is_array() || v.size() != 3) fail(where + ".velocity", "expected an array of 3 numbers");
        for (int i = 0; i < 3; ++i) s.root_velocity[i] = number(v[i], where + ".velocity");
    }
    if (j.contains("scale_by")) {
        const std::string name = need_name(j, "scale_by", where);
        s.scale_by = c.parameter_index(name);
        if (s.scale_by < 0) fail(where + ".scale_by", "no parameter \"" + name + "\"");
        // Values of every kind share one float array in the Animator, so this check is what keeps
        // a bool or trigger from being used as a scale.
        if (c.parameters[s.scale_by].kind != AnimController::ParamKind::Float)
            fail(where + ".scale_by", "\"" + name + "\" is not a float parameter");
    }
    if (j.contains("scale_range")) {
        const Json& r = j["scale_range"];
        if (!r.is_array() || r.size() != 2) fail(where + ".scale_range", "expected [min, max]");
        s.scale_min = number(r[0], where + ".scale_range");
        s.scale_max = number(r[1], where + ".scale_range");
        // Animator::root_step hands this pair to std::clamp, which is undefined when the lower
        // bound is above the upper. Equal bounds are allowed and pin the scale to one value.
        if (s.scale_min > s.scale_max) fail(where + ".scale_range", "min is above max");
    }
}

// Returns an index into c.parameters. It stays valid through the rest of the parse because
// parameters are only appended, and all of them are read before the first state.
int float_parameter(const Json& j, const char* key, const std::string& where, const AnimController& c) {
    const std::string name = need_name(j, key, where);
    const int i = c.parameter_index(name);
    if (i < 0) fail(where + "." + key, "no parameter \"" + name + "\"");
    if (c.parameters[i].kind != AnimController::ParamKind::Float)
        fail(where + "." + key, "\"" + name + "\" is not a float parameter");
    return i;
}

// The order of the two numbers is not checked here, because the callers differ: a speed range must
// rise, while a blend range may run downwards.
std::pair<float, float> read_range(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) fail(where, "expected [from, to]");
    return {number(j[0], where), number(j[1], where)};
}

void read_speed(const Json& j, const std::string& where, AnimController::State& s, const AnimController& c) {
    only_keys(j, where, {"by", "range"});
    s.speed_by = float_parameter(j, "by", where, c);
    if (j.contains("range")) {
        // Without "range" the limits stay at 0 and infinity, so a negative parameter holds the
        // clip still instead of playing it backwards.
        std::tie(s.speed_min, s.speed_max) = read_range(j["range"], where + ".range");
        if (s.speed_min < 0.0f || s.speed_min > s.speed_max) fail(where + ".range", "expected 0 <= min <= max");
    }
}

void read_blend(const Json& j, const std::string& where, AnimController::State& s, const AnimController& c) {
    only_keys(j, where, {"clip", "by", "range"});
    // Depends on read_state having resolved "clip" already, so "blend" has to be read after it.
    if (s.clip < 0) fail(where, "blends into the state's clip, and the state has none");
    const std::string clip = need_name(j, "clip", where);
    s.blend_clip = c.clip_index(clip);
    if (s.blend_clip < 0) fail(where + ".clip", "no clip \"" + clip + "\"");
    s.blend_by = float_parameter(j, "by", where, c);
    if (j.contains("range")) {
        std::tie(s.blend_from, s.blend_to) = read_range(j["range"], where + ".range");
        // Animator::state_at divides by to minus from, so equal ends would divide by zero. A
        // falling range works: from 4 to 2 with the parameter at 3 gives (3 - 4) / (2 - 4) = 0.5.
        if (s.blend_from == s.blend_to) fail(where + ".range", "from and to must differ");
    }
}

// Fills a local state and appends it only after every field has passed. The clip comes first,
// since it decides whether "duration" and "loop" are allowed and whether "blend" has anything to
// mix into.
void read_state(const Json& j, const std::string& where, AnimController& c) {
    only_keys(j, where, {"name", "clip", "duration", "loop", "root_motion", "speed", "blend"});
    AnimController::State s;
    s.name = need_name(j, "name", where);
    if (c.state_index(s.name) >= 0) fail(where + ".name", "state \"" + s.name + "\" given twice");
    if (j.contains("clip")) {
        const std::string clip = need_name(j, "clip", where);
        s.clip = c.clip_index(clip);
        if (s.clip < 0) fail(where + ".clip", "no clip \"" + clip + "\"");
        // With a clip named, both values are copied from it below. Refusing them here keeps the
        // state and its clip from disagreeing.
        for (const char* key : {"duration", "loop"})
            if (j.contains(key)) fail(where + "." + key, "set by the clip");
        s.duration = c.clips[s.clip].length;
        s.loop = c.clips[s.clip].loop;
    }
    if (j.contains("duration")) {
        s.duration = number(j["duration"], where + ".duration");
        // Animator::normalized_time divides by this. The negated comparison refuses NaN as well as
        // zero and negative values.
        if (!(s.duration > 0.0f)) fail(where + ".duration", "must be above 0");
    }
    if (j.contains("loop")) s.loop = flag(j["loop"], where + ".loop");
    if (j.contains("root_motion")) read_root_motion(j["root_motion"], where + ".root_motion", s, c);
    if (j.contains("speed")) read_speed(j["speed"], where + ".speed", s, c);
    if (j.contains("blend")) read_blend(j["blend"], where + ".blend", s, c);
    c.states.push_back(std::move(s));
}

// Ties each operator to one parameter kind, so Animator::holds can compare the raw float without
// looking at the kind again.
AnimController::Condition read_condition(const Json& j, const std::string& where, const AnimController& c) {
    using Kind = AnimController::ParamKind;
    using Op = AnimController::Op;
    only_keys(j, where, {"param", "op", "value"});
    AnimController::Condition cond;
    const std::string name = need_name(j, "param", where);
    cond.parameter = c.parameter_index(name);
    if (cond.parameter < 0) fail(where + ".param", "no parameter \"" + name + "\"");
    const Kind kind = c.parameters[cond.parameter].kind;
    const std::string op = word(j, "op");
    if (op == "greater" || op == "less") {
        cond.op = op == "greater" ? Op::Greater : Op::Less;
        if (kind != Kind::Float) fail(where + ".op", "\"" + op + "\" needs a float parameter");
        if (!j.contains("value")) fail(where + ".value", "missing");
        cond.value = number(j["value"], where + ".value");
    } else if (op == "true" || op == "false") {
        cond.op = op == "true" ? Op::True : Op::False;
        if (kind != Kind::Bool) fail(where + ".op", "\"" + op + "\" needs a bool parameter");
    } else if (op == "trigger") {
        cond.op = Op::Trigger;
        if (kind != Kind::Trigger) fail(where + ".op", "\"trigger\" needs a trigger parameter");
    } else {
        fail(where + ".op", "expected \"greater\", \"less\", \"true\", \"false\" or \"trigger\"");
    }
    // Tested once the operator is known, so a stray "value" on a bool or trigger condition is
    // reported instead of silently ignored.
    if (cond.op != Op::Greater && cond.op != Op::Less && j.contains("value"))
        fail(where + ".value", "only \"greater\" and \"less\" take a value");
    return cond;
}

void read_transition(const Json& j, const std::string& where, AnimController& c) {
    only_keys(j, where, {"from", "to", "conditions", "exit_time", "duration"});
    AnimController::Transition t;
    const std::string from = need_name(j, "from", where);
    // "any" is tested before the state lookup and leaves t.from at k_any, so it keeps that meaning
    // even if a state carries the name.
    if (from != "any") {
        t.from = c.state_index(from);
        if (t.from < 0) fail(where + ".from", "no state \"" + from + "\"");
    }
    const std::string to = need_name(j, "to", where);
    t.to = c.state_index(to);
    if (t.to < 0) fail(where + ".to", "no state \"" + to + "\"");
    if (j.contains("conditions")) {
        const Json& conds = j["conditions"];
        if (!conds.is_array()) fail(where + ".conditions", "expected a list");
        for (std::size_t i = 0; i < conds.size(); ++i)
            t.conditions.push_back(read_condition(conds[i], where + ".conditions[" + std::to_string(i) + "]", c));
    }
    if (j.contains("exit_time")) {
        // There is no upper limit: 1.5 on a state of 2 seconds comes due at clip time 3, halfway
        // through the second pass.
        t.exit_time = number(j["exit_time"], where + ".exit_time");
        if (*t.exit_time < 0.0f) fail(where + ".exit_time", "must not be below 0");
    }
    if (j.contains("duration")) {
        // Zero is valid and makes try_transition cut straight to the target instead of fading.
        t.duration = number(j["duration"], where + ".duration");
        if (t.duration < 0.0f) fail(where + ".duration", "must not be below 0");
    }
    // It would fire on every update and the controller would never rest.
    if (t.conditions.empty() && !t.exit_time) fail(where, "needs conditions or an exit_time");
    c.transitions.push_back(std::move(t));
}

} // namespace

// Linear search returning the first match. Animator calls it for each parameter set or read by
// name, so its cost grows with the number of parameters.
int AnimController::parameter_index(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimController::state_index(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimController::clip_index(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works on a local controller and moves it into `out` only at the end, so a failed parse leaves
// `out` as it was. Only ParseError is caught; other exceptions reach the caller.
std::string AnimController::parse(const Json& j, const Registry& registry, AnimController& out) {
    AnimController c;
    try {
        only_keys(j, "controller", {"parameters", "curves", "clips", "states", "transitions", "default"});
        const Json& params = list(j, "parameters", "parameters");
        for (std::size_t i = 0; i < params.size(); ++i)
            read_parameter(params[i], "parameters[" + std::to_string(i) + "]", c);
        AnimClip::Curves curves;
        for (const auto& [name, data] : named(j, "curves", "curves").items()) {
            Curve curve;
            const std::string err = Curve::parse(data, curve);
            if (!err.empty()) fail("curves." + name, err);
            // The map ends with this function, but a track that names a curve shares ownership of
            // it, so the curve lives as long as the track does.
            curves[name] = std::make_shared<const Curve>(std::move(curve));
        }
        // nlohmann::json keeps object keys sorted, so clip indices follow name order, not file
        // order. Keys are unique, which is why clips need no duplicate check.
        for (const auto& [name, data] : named(j, "clips", "clips").items()) {
            c.clips.push_back(AnimClip::parse(data, "clips." + name, curves, registry));
            c.clips.back().name = name;
        }
        const Json& states = list(j, "states", "states");
        // Also keeps default_state valid when "default" is absent, as it then stays at 0, the
        // first state.
        if (states.empty()) fail("states", "a controller needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) read_state(states[i], "states[" + std::to_string(i) + "]", c);
        const Json& transitions = list(j, "transitions", "transitions");
        // Runs after the whole state list is read, so a transition may name states in any order.
        for (std::size_t i = 0; i < transitions.size(); ++i)
            read_transition(transitions[i], "transitions[" + std::to_string(i) + "]", c);
        if (j.contains("default")) {
            if (!j["default"].is_string()) fail("default", "expected a state name");
            c.default_state = c.state_index(j["default"].get<std::string>());
            if (c.default_state < 0) fail("default", "no state \"" + j["default"].get<std::string>() + "\"");
        }
    } catch (const ParseError& e) {
        return e.text;
    }
    out = std::move(c);
    return {};
}

} // namespace engine
