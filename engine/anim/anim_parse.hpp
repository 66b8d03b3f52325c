#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

// Readers shared by the controller and clip parsers. A fault throws
// ParseError with the path of the field, e.g. "clips.run.tracks[0].keys".
namespace engine::anim_parse {

using Json = nlohmann::json;

struct ParseError {
    std::string text;
};

[[noreturn]] void fail(const std::string& where, const std::string& what);

// Unknown keys are refused, so a misspelt field is reported rather than ignored.
void only_keys(const Json& j, const std::string& where, std::initializer_list<const char*> keys);

std::string need_name(const Json& j, const char* key, const std::string& where);

// The text at `key`, or "" when it is absent or not a text.
std::string word(const Json& j, const char* key);

float number(const Json& j, const std::string& where);

bool flag(const Json& j, const std::string& where);

// The list at `key`; an empty one when absent.
const Json& list(const Json& j, const char* key, const std::string& where);

// The object at `key` (a map of names); an empty one when absent.
const Json& named(const Json& j, const char* key, const std::string& where);

} // namespace engine::anim_parse
