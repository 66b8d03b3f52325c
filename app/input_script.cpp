/*
 * Turns a text file of commands into typed InputCommands and plays them into the engine between
 * frames. The verb table drives both halves: load finds a line's row, read_args converts its words
 * in the order the row lists, and before_frame later hands these values to the row's apply
 * function. Lines that describe how a replay starts go into m_start instead and never become
 * commands. The limits on waits, frame times and clocks are checked while loading, so before_frame
 * relies on a load that succeeded. Errors travel back as text, with an empty string meaning that
 * nothing is wrong.
 */
#include "app/input_script.hpp"

#include "app/recorder.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Value = InputCommand::Value;
using Values = std::vector<Value>;

// What the words of a command are read as, in order.
enum class Arg {
    word,          // one word
    frames,        // a whole number of frames, 0 or more
    integer,       // a whole number that fits a saved integer (32 bits)
    number,        // a finite number
    tolerance,     // an optional finite number; absent, the verb's own default
    flag,          // true or false
    text,          // the rest of the line, one or more words
    optional_text, // the rest of the line, possibly empty
    control,       // NAME, key NAME or button NAME: a flag (is a button) and the name
};

// What a verb is to a recording and a replay.
enum class Role {
    step,  // paces the frames (wait, frame-time): the script itself runs it
    input, // what a player does: a recording hears it through the engine
    kept,  // a check or a write: a recording keeps the line as it stands
    start, // how a replay starts: read before the first frame
};

// A row's args fix both the words it accepts and the positions its apply reads from Values: one
// value for each Arg, except control, which gives two. Change them together. Step and start rows
// have no apply, because before_frame and load deal with them first.
struct Verb {
    const char* name;
    Role role;
    const char* usage;
    const char* help;
    std::vector<Arg> args;
    float tolerance = 0.0f;
    bool (*apply)(engine::Engine&, const Values&, std::string& failure);
};

// These readers throw std::bad_variant_access when the value holds another type, so an apply
// function may only ask for what its row's args produce. Frames and integer both arrive as long.
const std::string& word(const Value& v) { return std::get<std::string>(v); }
float number(const Value& v) { return std::get<float>(v); }
long whole(const Value& v) { return std::get<long>(v); }
bool flag(const Value& v) { return std::get<bool>(v); }

// Fills failure only when it returns null. Callers count on that: several end with failure.empty()
// as their result, which then covers both a missing object and a check that did not hold.
engine::Object* find(engine::Engine& e, const std::string& path, std::string& failure) {
    engine::Object* o = e.scene() ? e.scene()->find(path) : nullptr;
    if (!o) failure = "no object \"" + path + "\" in scene " + (e.scene() ? e.scene()->name() : std::string("(none)"));
    return o;
}

template <class T>
void for_each_component(const engine::Object& o, const std::function<void(T&)>& fn) {
    // Visits o and then everything below it, hidden objects included, since nothing here asks
    // whether an object is active.
    if (T* t = o.get<T>()) fn(*t);
    for (const auto& ch : o.children()) for_each_component<T>(*ch, fn);
}

// Clicks, presses or releases the button at the path, as a pointer would.
bool use_button(engine::Engine& e, const Values& v, std::string& failure, engine::InputRecorder::ControlUse use) {
    using Use = engine::InputRecorder::ControlUse;
    engine::Object* o = find(e, word(v[0]), failure);
    if (!o) return false;
    auto* b = o->get<engine::Button>();
    if (!b) {
        failure = "\"" + word(v[0]) + "\" is not a button";
        return false;
    }
    // A release asks only that the button be active and enabled, while a click or a press also
    // needs it to be clickable.
    if (use == Use::release ? !b->active_and_enabled() : !b->clickable()) {
        failure = "\"" + word(v[0]) + "\" is hidden or not interactable";
        return false;
    }
    // Heard before it runs: its handlers may end the button.
    if (engine::InputRecorder* r = e.input().recorder()) r->control(*o, use);
    use == Use::click ? b->click() : use == Use::press ? b->press() : b->release();
    return true;
}

std::string describe(engine::Vec3 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

// Virtual buttons a scene can ask for; any other name is a key.
bool is_virtual_button(const std::string& name) { return name == "Jump"; }

// One verb a row, as the help lists them.
// clang-format off
const std::array k_verbs = {
    Verb{"wait", Role::step, "wait N", "run N frames", {Arg::frames}, 0.0f, nullptr},
    Verb{"frame-time", Role::step, "frame-time SECONDS", "the frames to come last SECONDS each (0 to 0.1)",
         {Arg::number}, 0.0f, nullptr},
    Verb{"click", Role::input, "click PATH", "click the button at PATH", {Arg::text}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             return use_button(e, v, failure, engine::InputRecorder::ControlUse::click);
         }},
    Verb{"hold", Role::input, "hold PATH", "press a hold-style control and keep it down", {Arg::text}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             return use_button(e, v, failure, engine::InputRecorder::ControlUse::press);
         }},
    Verb{"let-go", Role::input, "let-go PATH", "release a held control", {Arg::text}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             return use_button(e, v, failure, engine::InputRecorder::ControlUse::release);
         }},
    Verb{"press", Role::input, "press NAME", "press a virtual button (Jump) or a key (Escape, A ...)", {Arg::control}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string&) {
             // read_args has already settled whether NAME is a virtual button or a key; the name
             // itself is in the second value.
             flag(v[0]) ? e.input().press_button(word(v[1])) : e.input().press_key(word(v[1]));
             return true;
         }},
    Verb{"release", Role::input, "release NAME", "release it", {Arg::control}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string&) {
             flag(v[0]) ? e.input().release_button(word(v[1])) : e.input().release_key(word(v[1]));
             return true;
         }},
    Verb{"joystick", Role::input, "joystick X Y", "set the on-screen joystick direction", {Arg::number, Arg::number}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string&) {
             // Without a scene there is no joystick to set, and the command still succeeds.
             if (!e.scene()) return true;
             const engine::Vec2 d{number(v[0]), number(v[1])};
             // This reaches the joysticks that exist now. After another scene loads, its joystick
             // needs a command of its own.
             for (const auto& root : e.scene()->roots())
                 for_each_component<engine::Joystick>(*root, [&](engine::Joystick& j) { j.set_direction(d); });
             return true;
         }},
    Verb{"set-position", Role::kept, "set-position PATH X Y Z", "move an object",
         {Arg::word, Arg::number, Arg::number, Arg::number}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             engine::Object* o = find(e, word(v[0]), failure);
             // When the object is missing, find has already written the reason and the return
             // below reports it.
             if (o) o->transform().set_position({number(v[1]), number(v[2]), number(v[3])});
             return o != nullptr;
         }},
    Verb{"set-int", Role::kept, "set-int KEY V", "write a saved integer (and flush)", {Arg::word, Arg::integer}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string&) {
             // The narrowing loses nothing, because Arg::integer was parsed as an int before it
             // was widened to long.
             e.store().write_int(word(v[0]), static_cast<int>(whole(v[1])));
             e.store().flush();
             return true;
         }},
    Verb{"expect-scene", Role::kept, "expect-scene NAME", "the active scene", {Arg::word}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             const std::string now = e.scene() ? e.scene()->name() : "(none)";
             if (now != word(v[0])) failure = "expected scene " + word(v[0]) + ", the scene is " + now;
             return failure.empty();
         }},
    Verb{"expect-int", Role::kept, "expect-int KEY V", "a saved integer", {Arg::word, Arg::integer}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             const std::string& key = word(v[0]);
             // Existence is asked separately, so a key that was never saved fails the check even
             // if read_int happens to return the expected number for it.
             const bool has = e.store().exists(key);
             const int got = e.store().read_int(key);
             if (!has || got != whole(v[1]))
                 failure = "expected \"" + key + "\" = " + std::to_string(whole(v[1])) + ", found " +
                           (has ? std::to_string(got) : "no value");
             return failure.empty();
         }},
    Verb{"expect-float", Role::kept, "expect-float KEY V [TOL]", "a saved float", {Arg::word, Arg::number, Arg::tolerance}, 1e-4f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             const std::string& key = word(v[0]);
             // The tolerance is the third value whether or not the line gave one. With the default
             // of 0.0001, a saved 0.50005 matches 0.5 and 0.5002 does not.
             const float got = e.store().read_float(key);
             if (!e.store().exists(key) || std::abs(got - number(v[1])) > number(v[2]))
                 failure = "expected \"" + key + "\" = " + std::to_string(number(v[1])) + ", found " + std::to_string(got);
             return failure.empty();
         }},
    Verb{"expect-text", Role::kept, "expect-text PATH TEXT", "a label's text (the rest of the line)",
         {Arg::word, Arg::optional_text}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             // PATH is a single word here, so a path with blanks must be quoted. The text after it
             // is joined with single blanks, so wider gaps in a label need quotes too.
             engine::Object* o = find(e, word(v[0]), failure);
             if (!o) return false;
             auto* t = o->get<engine::Text>();
             if (!t) failure = "\"" + word(v[0]) + "\" has no text";
             else if (t->text != word(v[1]))
                 failure = "expected text \"" + word(v[1]) + "\" at " + word(v[0]) + ", found \"" + t->text + "\"";
             return failure.empty();
         }},
    Verb{"expect-active", Role::kept, "expect-active PATH true|false", "whether an object is shown", {Arg::word, Arg::flag}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             engine::Object* o = find(e, word(v[0]), failure);
             // A missing object fails for true and for false alike: expecting something hidden
             // still requires that it exists.
             if (o && o->active_in_hierarchy() != flag(v[1]))
                 failure = "expected " + word(v[0]) + (flag(v[1]) ? " shown" : " hidden");
             return failure.empty();
         }},
    Verb{"expect-position", Role::kept, "expect-position PATH X Y Z [TOL]", "an object's world position",
         {Arg::word, Arg::number, Arg::number, Arg::number, Arg::tolerance}, 0.05f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             engine::Object* o = find(e, word(v[0]), failure);
             if (!o) return false;
             const engine::Vec3 want{number(v[1]), number(v[2]), number(v[3])};
             const engine::Vec3 got = o->transform().position();
             // The tolerance bounds the straight-line distance, not each axis. An object 0.04 off
             // in both x and y is about 0.057 away and fails the default 0.05.
             if (glm::length(got - want) > number(v[4]))
                 failure = "expected " + word(v[0]) + " at " + describe(want) + ", found " + describe(got);
             return failure.empty();
         }},
    Verb{"expect-log", Role::kept, "expect-log TEXT", "the log contains TEXT", {Arg::text}, 0.0f,
         [](engine::Engine& e, const Values& v, std::string& failure) {
             if (!e.log().contains(word(v[0]))) failure = "the log has no \"" + word(v[0]) + "\"";
             return failure.empty();
         }},
    Verb{"replay", Role::start, "replay 1", "first line of a replay: the format's version", {Arg::integer}, 0.0f,
         nullptr},
    Verb{"scene", Role::start, "scene NAME", "the replay's first scene", {Arg::word}, 0.0f, nullptr},
    Verb{"seed", Role::start, "seed S", "the replay's random seed", {Arg::word}, 0.0f, nullptr},
    Verb{"clock", Role::start, "clock S MIN PATTERN",
         "the replay's clock: seconds since 1970 UTC, minutes ahead of UTC, date pattern", {Arg::word, Arg::integer,
         Arg::optional_text}, 0.0f, nullptr},
    Verb{"start-int", Role::start, "start-int KEY V", "a saved integer the replay starts with", {Arg::word, Arg::integer},
         0.0f, nullptr},
    Verb{"start-float", Role::start, "start-float KEY V", "a saved float the replay starts with",
         {Arg::word, Arg::number}, 0.0f, nullptr},
    Verb{"start-text", Role::start, "start-text KEY TEXT", "a saved text the replay starts with",
         {Arg::word, Arg::optional_text}, 0.0f, nullptr},
};
// clang-format on

constexpr std::size_t k_wait = 0;
// This and k_wait are row positions in k_verbs, so wait and frame-time must remain its first two
// rows. Otherwise before_frame would take another verb for them and call the null apply of the
// real ones.
constexpr std::size_t k_frame_time = 1;
constexpr int k_replay_version = 1;
constexpr float k_longest_frame = 0.1f;
// Replays are shared, so a file is untrusted input. A real one is a few
// kilobytes (the longest level's is under 5 KiB for about two minutes of play);
// these bounds are far above that and keep memory and run time in reach.
constexpr std::size_t k_largest_file = 1024 * 1024;
// Bounds a single wait, at 5184000 frames.
constexpr long k_longest_wait = 24L * 60 * 60 * 60; // a day of frames at 1/60 s
// Bounds the sum of the waits, at 36288000 frames. As each wait is checked before it is added, the
// sum stays far inside even a 32-bit long.
constexpr long k_most_frames = 7 * k_longest_wait;  // a week of them in all
// A replay's clock starts within what the game's dates can carry, with room
// for the run itself: from 1970 up to the end of 2199.
constexpr std::int64_t k_latest_clock = 7258118399;
// One day either way, 1440 minutes.
constexpr long k_widest_utc_offset = 24 * 60;

// Words split at blanks; "double quotes" keep blanks inside one word, and ""
// is an empty word.
bool split_words(const std::string& line, std::vector<std::string>& words) {
    std::string cur;
    // in_word is kept apart from cur because a word can be empty: after "" cur holds nothing, yet
    // a word has begun and must be pushed.
    bool quoted = false, in_word = false;
    for (const char ch : line) {
        // A quote only switches the mode and is not kept, and it may stand in the middle of a
        // word: a"b c"d reads as the one word ab cd. There is no escape for a literal quote.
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
    // The last word has no blank after it to end it.
    if (in_word) words.push_back(cur);
    // False means a quote was left open, and the words gathered are then not to be used.
    return !quoted;
}

template <class T>
bool parse_whole(const std::string& s, T& out) {
    // from_chars skips no blanks, takes no plus sign and ignores the locale. The end test refuses
    // trailing characters, so "12x" fails although 12 was read, and a number too large for T fails
    // through ec. It serves float as well as the integer types.
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Gaps between words come back as one blank, whatever they were in the file: A, three blanks, B
// gives "A B". Blanks inside quotes survive, as they are part of a word. An empty range gives an
// empty string.
std::string join(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
    std::string out;
    for (auto it = from; it != to; ++it) out += (it == from ? "" : " ") + *it;
    return out;
}

// Reads `words` (the arguments after the verb) as `verb` takes them. Returns
// what is wrong, or nothing.
std::string read_args(const Verb& verb, const std::vector<std::string>& words, Values& out) {
    const std::string wrong_count = std::string("wrong number of arguments for ") + verb.name;
    auto next = words.begin();
    for (const Arg arg : verb.args) {
        const bool present = next != words.end();
        // Past this line only the two optional kinds can meet the end of the words, so the other
        // cases may read *next without asking.
        if (!present && arg != Arg::tolerance && arg != Arg::optional_text) return wrong_count;
        switch (arg) {
        case Arg::word:
            out.emplace_back(*next++);
            break;
        case Arg::frames: {
            long n = 0;
            // The parse is tested first, so n is compared only when the whole word was a number;
            // "1.5" and "-1" are both refused.
            if (!parse_whole(*next, n) || n < 0 || n > k_longest_wait)
                return std::string(verb.name) + " needs a whole number of frames from 0 to " +
                       std::to_string(k_longest_wait) + " (a day), not \"" + *next + "\"";
            out.emplace_back(n);
            ++next;
            break;
        }
        case Arg::integer: {
            int n = 0;
            // Parsing into an int makes from_chars do the range check; the value is then stored as
            // long so that whole() can read it.
            if (!parse_whole(*next, n))
                return std::string(verb.name) + " needs a whole number from -2147483648 to 2147483647, not \"" + *next +
                       "\"";
            out.emplace_back(static_cast<long>(n));
            ++next;
            break;
        }
        case Arg::number:
        case Arg::tolerance: {
            // Starts at the row's default, which is what an absent tolerance leaves in place. A
            // plain number is present by now and overwrites it.
            float f = verb.tolerance;
            // from_chars also accepts "inf" and "nan", hence the separate test for a finite value.
            if (present && (!parse_whole(*next, f) || !std::isfinite(f))) return "\"" + *next + "\" is not a number";
            out.emplace_back(f);
            // An absent tolerance leaves next at the end, where it must not be advanced.
            next += present ? 1 : 0;
            break;
        }
        case Arg::flag:
            if (*next != "true" && *next != "false") return std::string(verb.name) + " needs true or false";
            out.emplace_back(*next++ == "true");
            break;
        case Arg::text:
        case Arg::optional_text:
            // Takes all the words that are left, so a text argument has to be the last in its row.
            out.emplace_back(join(next, words.end()));
            next = words.end();
            break;
        case Arg::control:
            // Counts the verb's whole argument list, which works because control is the only
            // argument of the rows that use it. "press Jump" gives true and Jump, "press A" gives
            // false and A, and "press key Jump" gives false and Jump.
            if (words.size() == 2) {
                if (*next != "key" && *next != "button")
                    return std::string(verb.name) + " takes NAME, key NAME or button NAME";
                out.emplace_back(*next++ == "button");
            } else {
                out.emplace_back(is_virtual_button(*next));
            }
            out.emplace_back(*next++);
            break;
        }
    }
    // Words left over are an error too: "wait 5 6" is refused rather than run as "wait 5".
    return next == words.end() ? std::string() : wrong_count;
}

// Fills `start` from a start line. Returns what is wrong, or nothing.
std::string read_start(const Verb& verb, const Values& v, ReplayStart& start) {
    // The caller must already have made start. Values hold what read_args produced for this verb,
    // and only the limits that Arg cannot express are checked here.
    const std::string name = verb.name;
    if (name == "replay") {
        if (whole(v[0]) != k_replay_version)
            return "a replay of version " + std::to_string(whole(v[0])) + ", this game plays version " +
                   std::to_string(k_replay_version);
    } else if (name == "scene") {
        // An empty name passes here and is caught at the end of load, together with a missing
        // scene line.
        start.scene = word(v[0]);
    } else if (name == "seed") {
        // The seed is taken as a word because Arg::integer stops at 2147483647, half of what a
        // seed may be.
        if (!parse_whole(word(v[0]), start.seed)) return "seed needs a whole number from 0 to 4294967295";
    } else if (name == "clock") {
        // Also taken as a word, since the latest clock allowed does not fit 32 bits. The value
        // goes straight into start, so a refused line leaves it changed, and load then fails.
        if (!parse_whole(word(v[0]), start.clock_seconds) || start.clock_seconds < 0 ||
            start.clock_seconds > k_latest_clock)
            return "clock needs whole seconds since 1970 from 0 to " + std::to_string(k_latest_clock) +
                   " (years 1970 to 2199), not \"" + word(v[0]) + "\"";
        if (std::abs(whole(v[1])) > k_widest_utc_offset)
            return "clock needs minutes ahead of UTC from -" + std::to_string(k_widest_utc_offset) + " to " +
                   std::to_string(k_widest_utc_offset) + ", not " + std::to_string(whole(v[1]));
        start.utc_offset_minutes = whole(v[1]);
        start.date_pattern = word(v[2]);
    } else if (name == "start-int") {
        start.keys.push_back({word(v[0]), static_cast<std::int32_t>(whole(v[1]))});
    } else if (name == "start-float") {
        start.keys.push_back({word(v[0]), number(v[1])});
    } else {
        // This branch takes the start verbs not named above, which now means start-text. A new
        // start row needs its own branch before it.
        start.keys.push_back({word(v[0]), word(v[1])});
    }
    return {};
}

} // namespace

// Stops at the first bad line and names it in error. Nothing is cleared beforehand and the lines
// already read stay in the object, so load once into a fresh InputScript and do not play it after
// a false.
bool InputScript::load(const std::string& file, std::string& error) {
    m_file = file;
    std::error_code ec;
    // With an error code the question does not throw, and a path that does not exist simply falls
    // through to the open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not an input file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    // Read up to the bound and no further, whatever the file is (a pipe or a
    // device has no size to ask first).
    std::string bytes(k_largest_file + 1, '\0');
    // The buffer is one byte larger than the limit, which tells a file of exactly 1048576 bytes
    // from a longer one. A shorter file ends the read with the fail and eof bits set, so only
    // bad() counts as an error here.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        error = file + ": cannot be read";
        return false;
    }
    // gcount is what was really read; without this cut the padding zeros would be parsed as text.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > k_largest_file) {
        error = file + ": larger than " + std::to_string(k_largest_file / 1024) +
                " KiB, far more than any replay or input file; not read";
        return false;
    }
    std::istringstream lines(bytes);
    std::string line;
    int number = 0;
    int commands_read = 0;
    long frames = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The file is opened in binary, so lines with Windows endings still carry their carriage
        // return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = file + ":" + std::to_string(number) + ": ";
        std::vector<std::string> words;
        // Splitting comes before the test for a comment, so quotes in a # line must be paired as
        // well.
        if (!split_words(line, words)) {
            error = where + "unclosed quote";
            return false;
        }
        if (words.empty() || words.front().starts_with('#')) continue;
        const auto verb =
            std::find_if(k_verbs.begin(), k_verbs.end(), [&](const Verb& v) { return v.name == words.front(); });
        if (verb == k_verbs.end()) {
            error = where + "unknown command \"" + words.front() + "\"";
            return false;
        }
        InputCommand c;
        c.line = number;
        c.verb = static_cast<std::size_t>(verb - k_verbs.begin());
        // The line is kept as written because a recording copies checks and writes word for word.
        c.text = line;
        // read_args counts only the arguments, so the verb has to go first.
        words.erase(words.begin());
        if (const std::string bad = read_args(*verb, words, c.values); !bad.empty()) {
            error = where + bad;
            return false;
        }
        if (verb->role == Role::start) {
            const bool opens = std::string_view(verb->name) == "replay";
            // "replay" must come before every other command, which also rules out a second one.
            // The other start lines need it before them and no ordinary command yet. Blank and
            // comment lines do not count. Past this test and the emplace below, m_start is set and
            // may be dereferenced.
            if (opens ? commands_read != 0 : !m_start || !m_commands.empty()) {
                error = where + (opens ? "\"replay\" must be the file's first command"
                                       : std::string("\"") + verb->name + "\" belongs at the top of a replay");
                return false;
            }
            if (opens) m_start.emplace();
            if (const std::string bad = read_start(*verb, c.values, *m_start); !bad.empty()) {
                error = where + bad;
                return false;
            }
            ++commands_read;
            continue;
        }
        // Each row outside the start group yields at least one value, so front() exists. The verb
        // is tested as well because a joystick line also begins with a float, and that one may be
        // zero or negative.
        if (const float* t = std::get_if<float>(&c.values.front());
            c.verb == k_frame_time && !(*t > 0.0f && *t <= k_longest_frame)) {
            error = where + "frame-time needs seconds above 0 and at most 0.1";
            return false;
        }
        // The sum grows inside the condition, and only for wait lines, since the verb is tested
        // first.
        if (c.verb == k_wait && (frames += whole(c.values.front())) > k_most_frames) {
            error = where + "the waits add up to more than " + std::to_string(k_most_frames) + " frames (a week)";
            return false;
        }
        ++commands_read;
        m_commands.push_back(std::move(c));
    }
    // Applies to replays alone; a plain input file has no m_start and may even be empty.
    if (m_start && m_start->scene.empty()) {
        error = file + ": a replay needs a \"scene\" line at its top";
        return false;
    }
    return true;
}

// Runs commands until a wait above 0 or the end of the script, then spends one frame of the wait.
// With "press Jump", "wait 2", "release Jump", the call for frame 0 presses and returns frame, the
// call for frame 1 returns frame, and the call for frame 2 releases and returns finished, so the
// button is down for two frames.
InputScript::Due InputScript::before_frame(engine::Engine& engine, long frame, std::string& failure) {
    while (m_wait == 0 && m_next < m_commands.size()) {
        const InputCommand& c = m_commands[m_next++];
        if (c.verb == k_wait) {
            // A "wait 0" leaves m_wait at 0, and the loop goes on to the next command in the same
            // frame.
            m_wait = whole(c.values[0]);
            continue;
        }
        if (c.verb == k_frame_time) {
            // Stays in force for the frames to come until another frame-time replaces it.
            m_frame_time = number(c.values[0]);
            continue;
        }
        // Written before the command runs, so a check that fails is in the recording too. Input
        // verbs are left out because the recorder hears them through the engine, and writing them
        // here would record them twice.
        if (m_recorder && k_verbs[c.verb].role == Role::kept) m_recorder->command(c.text);
        std::string why;
        // apply is not null here: the two step verbs were handled above, and load stores no start
        // verb as a command.
        if (!k_verbs[c.verb].apply(engine, c.values, why)) {
            failure = m_file + ":" + std::to_string(c.line) + ": " + why + " (frame " + std::to_string(frame) + ")";
            return Due::failed;
        }
    }
    // A zero wait after the loop means the commands have run out. A wait that ends the script is
    // still spent first, and later calls keep returning finished.
    if (m_wait == 0) return Due::finished;
    --m_wait;
    return Due::frame;
}

std::string input_verbs_help() {
    std::string out;
    for (const Verb& v : k_verbs) {
        std::string usage = v.usage;
        // Pads to 23 columns, or to one blank past a longer usage, so the help text never touches
        // it: "wait N" grows from 6 to 23 characters, while the 32 of expect-position grow to 33.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 23), ' ');
        out += "                        " + usage + v.help + "\n";
    }
    return out;
}
