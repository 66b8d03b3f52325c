#include "engine/anim/anim_controller.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>

namespace engine {

namespace {

using Json = nlohmann::json;

struct ParseError {
    std::string text;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ParseError{where + ": " + what}; }

// Unknown keys are refused, so a misspelt field is reported rather than ignored.
void only_keys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(where, "expected an object");
    for (const auto& [key, _] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) fail(where + "." + key, "unknown field");
    }
}

std::string need_name(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        fail(where + "." + key, "expected a name");
    return j[key].get<std::string>();
}

// The text at `key`, or "" when it is absent or not a text.
std::string word(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
}

const Json& list(const Json& j, const char* key) {
    static const Json empty = Json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) fail(key, "expected a list");
    return j[key];
}

void read_parameter(const Json& j, const std::string& where, AnimController& c) {
    only_keys(j, where, {"name", "kind", "default"});
    AnimController::Parameter p;
    p.name = need_name(j, "name", where);
    if (c.parameter_index(p.name) >= 0) fail(where + ".name", "parameter \"" + p.name + "\" given twice");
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

void read_root_motion(const Json& j, const std::string& where, AnimController::State& s,
                      const AnimController& c) {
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
        if (c.parameters[s.scale_by].kind != AnimController::ParamKind::Float)
            fail(where + ".scale_by", "\"" + name + "\" is not a float parameter");
    }
    if (j.contains("scale_range")) {
        const Json& r = j["scale_range"];
        if (!r.is_array() || r.size() != 2) fail(where + ".scale_range", "expected [min, max]");
        s.scale_min = number(r[0], where + ".scale_range");
        s.scale_max = number(r[1], where + ".scale_range");
        if (s.scale_min > s.scale_max) fail(where + ".scale_range", "min is above max");
    }
}

void read_state(const Json& j, const std::string& where, AnimController& c) {
    only_keys(j, where, {"name", "duration", "loop", "root_motion"});
    AnimController::State s;
    s.name = need_name(j, "name", where);
    if (c.state_index(s.name) >= 0) fail(where + ".name", "state \"" + s.name + "\" given twice");
    if (j.contains("duration")) {
        s.duration = number(j["duration"], where + ".duration");
        if (!(s.duration > 0.0f)) fail(where + ".duration", "must be above 0");
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) fail(where + ".loop", "expected true or false");
        s.loop = j["loop"].get<bool>();
    }
    if (j.contains("root_motion")) read_root_motion(j["root_motion"], where + ".root_motion", s, c);
    c.states.push_back(std::move(s));
}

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
    if (cond.op != Op::Greater && cond.op != Op::Less && j.contains("value"))
        fail(where + ".value", "only \"greater\" and \"less\" take a value");
    return cond;
}

void read_transition(const Json& j, const std::string& where, AnimController& c) {
    only_keys(j, where, {"from", "to", "conditions", "exit_time", "duration"});
    AnimController::Transition t;
    const std::string from = need_name(j, "from", where);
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
        t.exit_time = number(j["exit_time"], where + ".exit_time");
        if (*t.exit_time < 0.0f) fail(where + ".exit_time", "must not be below 0");
    }
    if (j.contains("duration")) {
        t.duration = number(j["duration"], where + ".duration");
        if (t.duration < 0.0f) fail(where + ".duration", "must not be below 0");
    }
    // It would fire on every update and the controller would never rest.
    if (t.conditions.empty() && !t.exit_time) fail(where, "needs conditions or an exit_time");
    c.transitions.push_back(std::move(t));
}

} // namespace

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

std::string AnimController::parse(const Json& j, AnimController& out) {
    AnimController c;
    try {
        only_keys(j, "controller", {"parameters", "states", "transitions", "default"});
        const Json& params = list(j, "parameters");
        for (std::size_t i = 0; i < params.size(); ++i)
            read_parameter(params[i], "parameters[" + std::to_string(i) + "]", c);
        const Json& states = list(j, "states");
        if (states.empty()) fail("states", "a controller needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) read_state(states[i], "states[" + std::to_string(i) + "]", c);
        const Json& transitions = list(j, "transitions");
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
