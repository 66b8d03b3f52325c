/*
 * Checked readers for the animation parsers: they hand back a typed value or throw ParseError with
 * the field's path in front of the complaint. Optional fields are mostly the caller's business,
 * tested with contains() before the read.
 */
#include "engine/anim/anim_parse.hpp"

namespace engine::anim_parse {

// Never returns, so callers use a value straight after checking it. A message reads like
// "states[2].clip: no clip "run"".
void fail(const std::string& where, const std::string& what) { throw ParseError{where + ": " + what}; }

// Run first on an object: it also proves that `j` is one before fields are looked up.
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

// Does not throw; the caller's list of accepted words rejects the empty result.
std::string word(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
}

bool flag(const Json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "expected true or false");
    return j.get<bool>();
}

const Json& list(const Json& j, const char* key, const std::string& where) {
    // Static, because a reference to it is returned.
    static const Json empty = Json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) fail(where, "expected a list");
    return j[key];
}

const Json& named(const Json& j, const char* key, const std::string& where) {
    static const Json empty = Json::object();
    if (!j.contains(key)) return empty;
    if (!j[key].is_object()) fail(where, "expected an object of names");
    return j[key];
}

} // namespace engine::anim_parse
