/*
 * Reads a button's handlers from scene data and runs them. The readers set up in describe pass
 * each JSON list to read_bindings, which checks script, operation and argument at once and leaves
 * the target path to the RefSink. Later click, press and release test the button's state and hand
 * their list to run_bindings, which finds each target again by serial before calling the operation
 * on it.
 */
#include "engine/ui/button.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

// Const at namespace scope has internal linkage, so other files can use the name registration too.
const TypeRegistration<Button> registration("Button");

void Button::describe(TypeBuilder<Button>& type) {
    // The readers keep the registry's address by value, so the registry must outlive them. The
    // member pointer lets one reader serve all three handler lists.
    const Registry* registry = &type.registry();
    auto bindings = [registry](std::vector<ButtonBinding> Button::*list) {
        return [registry, list](Button& b, const Json& j, RefSink& refs) {
            return read_bindings(b.*list, j, refs, *registry);
        };
    };
    type.field("interactable", &Button::interactable)
        .field("normal_color", &Button::normal_color)
        .field("hover_color", &Button::hover_color)
        .field("pressed_color", &Button::pressed_color)
        .field("disabled_color", &Button::disabled_color)
        .field_custom("on_click", bindings(&Button::on_click))
        .field_custom("on_press", bindings(&Button::on_press))
        .field_custom("on_release", bindings(&Button::on_release))
        .field("action", &Button::action)
        .field("focusable", &Button::focusable);
}

bool Button::click() {
    if (!clickable()) return false;
    // The search starts at the button's own object and stops at the nearest canvas, even a silent
    // one. The sound starts before the handlers run, since they may load another scene.
    for (const Object* o = &object(); o; o = o->parent())
        if (const Canvas* canvas = o->get<Canvas>()) {
            if (!canvas->click_sound.empty()) engine().services().audio().play(canvas->click_sound, 1.0f, false);
            break;
        }
    run(on_click);
    return true;
}

bool Button::press() {
    if (!clickable()) return false;
    run(on_press);
    return true;
}

bool Button::release() {
    // Unlike press, this does not test interactable: a button switched off while held still runs
    // its release handlers, so the hold can end.
    if (!active_and_enabled()) return false;
    run(on_release);
    return true;
}

void Button::run(const std::vector<ButtonBinding>& bindings) { run_bindings(*this, bindings); }

namespace {

// Searches depth first, each object before its children; null when none has the serial.
Object* find_serial(const std::vector<std::unique_ptr<Object>>& objects, unsigned long long serial) {
    for (const auto& o : objects) {
        if (o->serial() == serial) return o.get();
        if (Object* found = find_serial(o->children(), serial)) return found;
    }
    return nullptr;
}

Component* live_target(const Scene& scene, const ButtonBinding& b) {
    Object* o = b.target.serial ? find_serial(scene.roots(), b.target.serial) : nullptr;
    Component* target = nullptr;
    if (o && !o->destroyed())
        for (const auto& c : o->components())
            if (c->type_name() == b.script) target = c.get();
    return target;
}

} // namespace

void run_bindings(const Component& caller, const std::vector<ButtonBinding>& bindings) {
    // Handlers may load a scene or destroy the caller; work on a copy.
    const std::vector<ButtonBinding> copy = bindings;
    for (const auto& b : copy) {
        // Looked up just before its own call, because an earlier handler may have destroyed it. A
        // missing target is logged and the remaining handlers still run.
        Component* target = live_target(caller.scene(), b);
        if (!target) {
            caller.engine().log().warning(caller.type_name() + " \"" + caller.object().path() + "\": handler " +
                                          b.script + "." + b.operation->name + " has no target");
            continue;
        }
        b.operation->call(*target, b.argument);
    }
}

std::string Button::read_bindings(std::vector<ButtonBinding>& out, const Json& j, RefSink& refs,
                                  const Registry& registry) {
    if (!j.is_array()) return "expected a list of handlers";
    out.clear();
    // Sized once before the loop: the deferred callbacks hold references to these elements, which
    // a growing vector would leave dangling.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& h = j[i];
        const std::string at = "handler " + std::to_string(i) + ": ";
        if (!h.is_object() || !h.contains("target") || !h["target"].is_string() || !h.contains("script") ||
            !h["script"].is_string() || !h.contains("op") || !h["op"].is_string())
            return at + "expected {\"target\": path, \"script\": type, \"op\": operation}";
        const TypeInfo* type = registry.find(h["script"].get<std::string>());
        if (!type) return at + "unknown script \"" + h["script"].get<std::string>() + "\"";
        const OperationInfo* op = type->operation(h["op"].get<std::string>());
        if (!op)
            return at + h["script"].get<std::string>() + " has no operation \"" + h["op"].get<std::string>() + "\"";
        // A missing "arg" becomes a JSON null, and the operation decides whether it takes that.
        const Json arg = h.value("arg", Json());
        if (!op->takes(arg)) return at + "argument " + arg.dump() + " does not fit " + type->name + "." + op->name;
        ButtonBinding& b = out[i];
        b.script = type->name;
        b.operation = op;
        b.argument = arg;
        const std::string script = type->name;
        // Only the target waits for the callback. It stores the object's serial if a component of
        // the script's type is there; an empty string means success, here as in the outer
        // function.
        refs.defer(h["target"].get<std::string>(), [&b, script](Object* o) {
            for (const auto& c : o->components())
                if (c->type_name() == script) {
                    b.target = o;
                    return std::string();
                }
            return "the object has no " + script;
        });
    }
    return {};
}

} // namespace engine
