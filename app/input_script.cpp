#include "app/input_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

struct Shape {
    std::size_t min_args;
    std::size_t max_args;
};

const std::map<std::string, Shape, std::less<>> k_verbs = {
    {"wait", {1, 1}},         {"click", {1, 1}},        {"press", {1, 2}},        {"release", {1, 2}},
    {"joystick", {2, 2}},     {"set-position", {4, 4}}, {"expect-scene", {1, 1}}, {"expect-int", {2, 2}},
    {"expect-float", {2, 3}}, {"expect-text", {1, 99}}, {"expect-active", {2, 2}}, {"expect-position", {4, 5}},
    {"expect-log", {1, 99}},     {"set-int", {2, 2}},      {"hold", {1, 99}},        {"let-go", {1, 99}},
};

// Virtual buttons a scene can ask for; any other name is a key.
bool is_virtual_button(const std::string& name) { return name == "Jump"; }

bool to_float(const std::string& s, float& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

bool to_int(const std::string& s, long& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

std::string check_numbers(const InputCommand& c) {
    auto floats = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < std::min(to, c.args.size()); ++i) {
            float f;
            if (!to_float(c.args[i], f)) return "\"" + c.args[i] + "\" is not a number";
        }
        return std::string();
    };
    long n;
    if (c.verb == "wait" && (!to_int(c.args[0], n) || n < 0)) return "wait needs a whole number of frames";
    if ((c.verb == "expect-int" || c.verb == "set-int") && !to_int(c.args[1], n)) return c.verb + " needs a whole number";
    if (c.verb == "joystick") return floats(0, 2);
    if (c.verb == "set-position" || c.verb == "expect-position") return floats(1, 5);
    if (c.verb == "expect-float") return floats(1, 3);
    if (c.verb == "expect-active" && c.args[1] != "true" && c.args[1] != "false")
        return "expect-active needs true or false";
    if ((c.verb == "press" || c.verb == "release") && c.args.size() == 2 && c.args[0] != "key" &&
        c.args[0] != "button")
        return c.verb + " takes NAME, key NAME or button NAME";
    return {};
}

engine::Object* find(engine::Engine& e, const std::string& path, std::string& failure) {
    engine::Object* o = e.scene() ? e.scene()->find(path) : nullptr;
    if (!o) failure = "no object \"" + path + "\" in scene " + (e.scene() ? e.scene()->name() : std::string("(none)"));
    return o;
}

template <class T>
void for_each_component(const engine::Object& o, const std::function<void(T&)>& fn) {
    if (T* t = o.get<T>()) fn(*t);
    for (const auto& ch : o.children()) for_each_component<T>(*ch, fn);
}

// Words split at blanks; "double quotes" keep blanks inside one word.
bool split_words(const std::string& line, std::string& verb, std::vector<std::string>& args) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, in_word = false;
    for (const char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (ch == ' ' || ch == '\t')) {
            if (in_word) words.push_back(cur);
            cur.clear();
            in_word = false;
        } else {
            cur += ch;
            in_word = true;
        }
    }
    if (quoted) return false;
    if (in_word) words.push_back(cur);
    if (words.empty()) return true;
    verb = words.front();
    args.assign(words.begin() + 1, words.end());
    return true;
}

} // namespace

bool parse_input_script(const std::string& file, std::vector<InputCommand>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        InputCommand c;
        c.line = number;
        if (!split_words(line, c.verb, c.args)) {
            error = file + ":" + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (c.verb.empty() || c.verb.front() == '#') continue;
        // A button path often has blanks: click takes the whole rest of the line.
        if ((c.verb == "click" || c.verb == "hold" || c.verb == "let-go") && c.args.size() > 1) {
            std::string joined;
            for (const auto& w : c.args) joined += (joined.empty() ? "" : " ") + w;
            c.args = {joined};
        }
        const auto it = k_verbs.find(c.verb);
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (it == k_verbs.end()) {
            error = where + "unknown command \"" + c.verb + "\"";
            return false;
        }
        if (c.args.size() < it->second.min_args || c.args.size() > it->second.max_args) {
            error = where + "wrong number of arguments for " + c.verb;
            return false;
        }
        if (const std::string bad = check_numbers(c); !bad.empty()) {
            error = where + bad;
            return false;
        }
        for (std::size_t i = 1; i < c.args.size(); ++i) c.rest += (i > 1 ? " " : "") + c.args[i];
        out.push_back(std::move(c));
    }
    return true;
}

bool apply_input_command(engine::Engine& e, const InputCommand& c, std::string& failure) {
    const auto& a = c.args;
    auto num = [](const std::string& s) {
        float f = 0.0f;
        to_float(s, f);
        return f;
    };
    if (c.verb == "press" || c.verb == "release") {
        const bool explicit_kind = a.size() == 2;
        const std::string& name = explicit_kind ? a[1] : a[0];
        const bool button = explicit_kind ? a[0] == "button" : is_virtual_button(name);
        if (c.verb == "press") button ? e.input().press_button(name) : e.input().press_key(name);
        else button ? e.input().release_button(name) : e.input().release_key(name);
        return true;
    }
    if (c.verb == "expect-scene") {
        const std::string now = e.scene() ? e.scene()->name() : "(none)";
        if (now != a[0]) failure = "expected scene " + a[0] + ", the scene is " + now;
        return failure.empty();
    }
    if (c.verb == "expect-int") {
        long want = 0;
        to_int(a[1], want);
        const bool has = e.store().exists(a[0]);
        const int got = e.store().read_int(a[0]);
        if (!has || got != want)
            failure = "expected \"" + a[0] + "\" = " + a[1] + ", found " + (has ? std::to_string(got) : "no value");
        return failure.empty();
    }
    if (c.verb == "set-int") {
        long v = 0;
        to_int(a[1], v);
        e.store().write_int(a[0], static_cast<int>(v));
        e.store().flush();
        return true;
    }
    if (c.verb == "expect-float") {
        const float tol = a.size() > 2 ? num(a[2]) : 1e-4f;
        const float got = e.store().read_float(a[0]);
        if (!e.store().exists(a[0]) || std::abs(got - num(a[1])) > tol)
            failure = "expected \"" + a[0] + "\" = " + a[1] + ", found " + std::to_string(got);
        return failure.empty();
    }
    if (c.verb == "expect-log") {
        if (!e.log().contains(c.rest.empty() ? a[0] : a[0] + " " + c.rest)) failure = "the log has no \"" + a[0] + (c.rest.empty() ? "" : " " + c.rest) + "\"";
        return failure.empty();
    }
    if (c.verb == "joystick") {
        if (!e.scene()) return true;
        const engine::Vec2 d{num(a[0]), num(a[1])};
        for (const auto& root : e.scene()->roots())
            for_each_component<engine::Joystick>(*root, [&](engine::Joystick& j) { j.set_direction(d); });
        return true;
    }
    engine::Object* o = find(e, a[0], failure);
    if (!o) return false;
    if (c.verb == "click" || c.verb == "hold" || c.verb == "let-go") {
        auto* b = o->get<engine::Button>();
        const bool done = b && (c.verb == "click" ? b->click() : c.verb == "hold" ? b->press() : b->release());
        if (!b) failure = "\"" + a[0] + "\" is not a button";
        else if (!done) failure = "\"" + a[0] + "\" is hidden or not interactable";
    } else if (c.verb == "set-position") {
        o->transform().set_position({num(a[1]), num(a[2]), num(a[3])});
    } else if (c.verb == "expect-text") {
        auto* t = o->get<engine::Text>();
        if (!t) failure = "\"" + a[0] + "\" has no text";
        else if (t->text != c.rest) failure = "expected text \"" + c.rest + "\" at " + a[0] + ", found \"" + t->text + "\"";
    } else if (c.verb == "expect-active") {
        const bool want = a[1] == "true";
        if (o->active_in_hierarchy() != want) failure = "expected " + a[0] + (want ? " shown" : " hidden");
    } else if (c.verb == "expect-position") {
        const float tol = a.size() > 4 ? num(a[4]) : 0.05f;
        const engine::Vec3 want{num(a[1]), num(a[2]), num(a[3])};
        const engine::Vec3 got = o->transform().position();
        if (glm::length(got - want) > tol) {
            std::ostringstream s;
            s << "expected " << a[0] << " at (" << want.x << ", " << want.y << ", " << want.z << "), found (" << got.x
              << ", " << got.y << ", " << got.z << ")";
            failure = s.str();
        }
    }
    return failure.empty();
}
