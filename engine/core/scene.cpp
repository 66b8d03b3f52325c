/*
 * Keeps a scene's object tree and runs its scripts, routines and systems pass by pass. Objects
 * created during a build start inactive, and the outermost end_build activates them, so their
 * scripts wake in a finished tree. Scripts sit in one list per pass; leaving a list only blanks
 * the entry, and the gaps close at the end of the frame, so a pass can walk by index while scripts
 * come and go. Destroying also takes two steps: destroy marks and queues, and remove_destroyed
 * frees once the frame's passes are over.
 */
#include "engine/core/scene.hpp"

#include "engine/core/assert.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/script.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace engine {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

Scene::~Scene() {
    m_tearing_down = true;
    // Routine frames may point into scripts, and bodies into systems: routines
    // go first, systems last.
    m_routines.clear();
    m_roots.clear();
    m_systems.clear();
}

Object& Scene::create_object(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *obj;
    if (parent) {
        ref.m_parent = parent;
        parent->m_children.push_back(std::move(obj));
        ref.refresh_activation(parent->active_in_hierarchy() && m_build_depth == 0);
        // The parent may be active already, and then end_build's walk over the roots would not
        // reach this object, so it is noted separately.
        if (m_build_depth > 0) m_built_in_place.push_back(&ref);
    } else {
        m_roots.push_back(std::move(obj));
        ref.refresh_activation(m_build_depth == 0);
    }
    return ref;
}

// Activity is left as it was; Object::set_parent refreshes it after the transform has been
// settled.
void Scene::attach_root(std::unique_ptr<Object> o) {
    o->m_parent = nullptr;
    m_roots.push_back(std::move(o));
}

// Hands ownership to the caller: dropping the result destroys the object with its whole subtree.
// The order of the remaining siblings is kept.
std::unique_ptr<Object> Scene::detach(Object& o) {
    auto& list = o.m_parent ? o.m_parent->m_children : m_roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &o) {
            std::unique_ptr<Object> owned = std::move(*it);
            list.erase(it);
            o.m_parent = nullptr;
            return owned;
        }
    return nullptr;
}

// For "A/B" each root named A is tried in turn, so a second A that has a B is still found. A bare
// name that matches no root falls back to a search of the whole tree.
Object* Scene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& r : m_roots)
        if (r->name() == head) {
            if (slash == std::string_view::npos) return r.get();
            if (Object* o = r->find_child(path.substr(slash + 1))) return o;
        }
    if (slash == std::string_view::npos) return find_by_name(path);
    return nullptr;
}

namespace {
// An object is tested before its children, and siblings in their order. A destroyed object is
// skipped with everything below it, as marking reaches the children too.
template <class Pred>
Object* depth_first(const std::vector<std::unique_ptr<Object>>& list, const Pred& pred) {
    for (const auto& o : list) {
        if (o->destroyed()) continue;
        if (pred(*o)) return o.get();
        if (Object* found = depth_first(o->children(), pred)) return found;
    }
    return nullptr;
}
} // namespace

Object* Scene::find_by_name(std::string_view name) const {
    return depth_first(m_roots, [&](const Object& o) { return o.name() == name; });
}

Object* Scene::find_with_tag(std::string_view tag) const {
    return depth_first(m_roots, [&](const Object& o) { return o.active_in_hierarchy() && o.tag() == tag; });
}

// A single candidate is found from the list alone. With two or more, the tree is walked so that
// hierarchy order decides, not the order in which the cameras registered.
Camera* Scene::main_camera() const {
    auto is_main = [](const Object& o) {
        if (!o.active_in_hierarchy() || o.tag() != "MainCamera") return false;
        const Camera* c = o.get<Camera>();
        return c && c->enabled();
    };
    Camera* found = nullptr;
    for (Camera* c : listed<Camera>()) {
        // Only the first camera on an object counts, so an object with two cameras is not taken
        // for two candidates.
        if (c->object().get<Camera>() != c || !is_main(c->object())) continue;
        if (found) {
            Object* first = depth_first(m_roots, is_main);
            return first ? first->get<Camera>() : nullptr;
        }
        found = c;
    }
    return found;
}

// Without a hook this copies name, tag, layer, local transform, own active flag and children, but
// no components. The recursive calls nest their builds, so nothing activates until the outermost
// one ends.
Object* Scene::instantiate(const Object& original, Object* parent) {
    if (m_instantiate_hook) return m_instantiate_hook(*this, original, parent);
    begin_build();
    Object& copy = create_object(original.name(), parent);
    copy.set_tag(original.tag());
    copy.set_layer(original.layer());
    copy.transform().set_local_position(original.transform().local_position());
    copy.transform().set_local_rotation(original.transform().local_rotation());
    copy.transform().set_local_scale(original.transform().local_scale());
    // Written directly, as the copy is still inactive during the build and has no activation to
    // refresh.
    copy.m_active_self = original.active_self();
    for (const auto& ch : original.children()) instantiate(*ch, &copy);
    end_build();
    return &copy;
}

Object* Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    // This outer build holds activation back until the copy has been placed, so its scripts wake
    // at the final position. It must be closed even when the hook returns null.
    begin_build();
    Object* copy = instantiate(original, parent);
    if (copy) {
        copy->transform().set_position(position);
        copy->transform().set_rotation(rotation);
    }
    end_build();
    return copy;
}

// The delay counts scaled time: 2 seconds asked for at since_start 10 falls due in the first
// run_routines at 12 or later, and until then the object stays fully active. With no delay the
// object and its children go inactive at once, but their memory stays valid until
// remove_destroyed.
void Scene::destroy(Object& object, float delay) {
    if (object.destroyed()) return;
    if (delay > 0.0f) {
        m_timed_destroys.emplace_back(&object, m_engine.time().since_start + delay);
        return;
    }
    object.mark_destroyed();
    m_destroy_queue.push_back(&object);
}

// An inner end only lowers the depth. At zero, each object that turns active wakes its own scripts
// through object_activation_changed, parents before children, and awake_pending then handles any
// left over and tidies the list.
void Scene::end_build() {
    if (--m_build_depth > 0) return;
    for (const auto& r : m_roots)
        if (!r->active_in_hierarchy() && r->active_self() && !r->destroyed()) r->refresh_activation(true);
    // Trees built under an object already shown (copies placed in a level)
    // are not reached from the roots above.
    for (Object* o : std::exchange(m_built_in_place, {}))
        if (o->parent()->active_in_hierarchy() && !o->active_in_hierarchy()) o->refresh_activation(true);
    awake_pending();
}

void Scene::register_component(Component& c) {
    if (c.listed_by_scene()) m_listed.push_back(&c);
    if (auto* s = dynamic_cast<Script*>(&c)) {
        join(k_all_scripts, *s);
        join(k_unstarted_scripts, *s);
        if (s->m_updates) join(k_updating_scripts, *s);
        if (s->m_late_updates) join(k_late_updating_scripts, *s);
        if (s->m_fixed_updates) join(k_fixed_updating_scripts, *s);
        // The slot lets unregister_component blank this entry without a search.
        s->m_waiting_slot = m_pending_awake.size();
        m_pending_awake.push_back(s);
        // Outside a build a script on an active object wakes right here, before add_component
        // calls its on_attach. Its waiting entry stays until awake_pending sees that it has
        // awoken.
        if (m_build_depth == 0 && s->object().active_in_hierarchy()) awake(*s);
    }
}

// Entries are blanked, not erased, because a pass may be walking the lists and the other scripts'
// slots must stay true. The component is still whole here: ~Object calls this before freeing its
// components, so the cast to Script works.
void Scene::unregister_component(Component& c) {
    if (c.listed_by_scene()) std::erase(m_listed, &c);
    if (auto* s = dynamic_cast<Script*>(&c)) {
        for (std::size_t list = 0; list < k_script_list_count; ++list) leave(static_cast<ScriptList>(list), *s);
        if (s->m_waiting_slot) m_pending_awake[*s->m_waiting_slot] = nullptr;
        s->m_waiting_slot.reset();
    }
}

void Scene::join(ScriptList list, Script& s) {
    s.m_list_slots[list] = m_script_lists[list].size();
    m_script_lists[list].push_back(&s);
}

void Scene::leave(ScriptList list, Script& s) {
    std::size_t& slot = s.m_list_slots[list];
    // Lets unregister_component go through all the lists without knowing which ones the script
    // joined.
    if (slot == Script::k_not_listed) return;
    ENGINE_ASSERT(m_script_lists[list][slot] == &s, "a script knows its place in the scene's lists");
    m_script_lists[list][slot] = nullptr;
    slot = Script::k_not_listed;
    m_script_list_gaps[list] = true;
}

// A shown object's own waiting scripts wake at once. Only its own: walking
// every waiting script on each change made a long level's start quadratic.
void Scene::object_activation_changed(Object& o) {
    if (!o.active_in_hierarchy() || m_build_depth != 0 || m_pending_awake.empty()) return;
    // The m_awoken test keeps an object that is switched off and on again from waking its scripts
    // twice.
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && !s->m_awoken) awake(*s);
}

// The list's size is read again on each turn, so scripts added by an awake are handled in the same
// pass.
void Scene::awake_pending() {
    // A pass inside a pass (a copy made in an awake) leaves the list's
    // order to the outer one, which tidies it at the end.
    const bool outermost = !m_awakening;
    m_awakening = true;
    // Scripts on inactive objects wait for their object's first activation.
    for (std::size_t i = 0; i < m_pending_awake.size(); ++i) {
        Script* s = m_pending_awake[i];
        // Woken with its object already.
        if (s && s->m_awoken) {
            s->m_waiting_slot.reset();
            m_pending_awake[i] = s = nullptr;
        }
        if (!s || !s->object().active_in_hierarchy()) continue;
        // The entry is given up before the call, so a nested pass started by this awake does not
        // meet the script again.
        s->m_waiting_slot.reset();
        m_pending_awake[i] = nullptr;
        awake(*s);
    }
    if (!outermost) return;
    m_awakening = false;
    std::erase(m_pending_awake, nullptr);
    // Erasing the gaps moved the entries: in [null, A, null, B], A goes to slot 0 and B to slot 1.
    for (std::size_t i = 0; i < m_pending_awake.size(); ++i) m_pending_awake[i]->m_waiting_slot = i;
}

void Scene::awake(Script& s) {
    // Set before the call, as awake may itself change activation, which would otherwise wake the
    // script again. Whether it is enabled is asked only afterwards, since awake may have disabled
    // it.
    s.m_awoken = true;
    s.awake();
    if (s.active_and_enabled() && !s.m_enabled_called) {
        s.m_enabled_called = true;
        s.on_enable();
    }
}

// The routine runs at once, up to its first wait. If the owner is inactive it is dropped without
// running a line.
void Scene::start_routine(Object& owner, Routine routine) {
    if (routine.done() || owner.destroyed() || !owner.active_in_hierarchy()) return;
    // Held by pointer so that `e` stays valid when the routine starts others and m_routines grows.
    auto entry = std::make_unique<RoutineEntry>(RoutineEntry{&owner, std::move(routine)});
    RoutineEntry& e = *entry;
    m_routines.push_back(std::move(entry));
    resume(e);
}

bool Scene::resume(RoutineEntry& e) {
    // The awaitable reached next writes the new wait; clearing first keeps the old condition from
    // lingering. A finished routine is only flagged here, and run_end_of_frame erases it.
    e.routine.wait() = {};
    e.routine.resume();
    if (e.routine.done()) {
        e.finished = true;
        return false;
    }
    take_wait(e.routine.wait());
    return true;
}

// The awaitables cannot see the clock, so the scene stamps the wait: 0.5 seconds taken at
// since_start 10 gives a resume_at of 10.5.
void Scene::take_wait(RoutineWait& w) const {
    w.frame = m_engine.time().frame_count;
    if (w.kind == RoutineWait::Kind::Seconds) w.resume_at = m_engine.time().since_start + w.seconds;
}

bool Scene::routine_ready(RoutineWait& w) const {
    switch (w.kind) {
    case RoutineWait::Kind::Seconds:
        return m_engine.time().since_start >= w.resume_at;
    case RoutineWait::Kind::NextFrame:
        return m_engine.time().frame_count > w.frame;
    case RoutineWait::Kind::Until:
        return w.condition && w.condition();
    case RoutineWait::Kind::EndOfFrame:
        // Such a wait is never ready in run_routines; run_end_of_frame looks for it and resumes it
        // itself.
        return false;
    case RoutineWait::Kind::None:
        return true;
    }
    return true;
}

void Scene::add_system(std::unique_ptr<SceneSystem> system) { m_systems.push_back(std::move(system)); }

// A script needs its start first, which run_update gives after the frame's fixed steps, so its
// first fixed update comes in a later frame.
void Scene::run_fixed_update() {
    const std::vector<Script*>& scripts = m_script_lists[k_fixed_updating_scripts];
    const std::size_t n = scripts.size();
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = scripts[i];
        if (s && s->m_started && s->active_and_enabled()) s->fixed_update();
    }
}

void Scene::run_systems_input() {
    for (auto& s : m_systems) s->input_step();
}

void Scene::run_systems_fixed(float dt) {
    for (auto& s : m_systems) s->fixed_step(dt);
}

// Scripts that join during a pass wait for the next frame's.
void Scene::run_update() {
    const std::vector<Script*>& unstarted = m_script_lists[k_unstarted_scripts];
    const std::vector<Script*>& updating = m_script_lists[k_updating_scripts];
    const std::size_t to_start = unstarted.size();
    const std::size_t to_update = updating.size();
    // All due starts run before the first update, so a script started here also gets its update in
    // this frame. One that is inactive stays on the list.
    for (std::size_t i = 0; i < to_start; ++i) {
        Script* s = unstarted[i];
        if (s && s->active_and_enabled()) {
            s->m_started = true;
            leave(k_unstarted_scripts, *s);
            s->start();
        }
    }
    for (std::size_t i = 0; i < to_update; ++i) {
        Script* s = updating[i];
        if (s && s->m_started && s->active_and_enabled()) s->update();
    }
}

void Scene::run_routines() {
    const double now = m_engine.time().since_start;
    for (std::size_t i = 0; i < m_timed_destroys.size();) {
        if (m_timed_destroys[i].second <= now) {
            Object* o = m_timed_destroys[i].first;
            // The next entry moves into place i, so the index stays put after an erase.
            m_timed_destroys.erase(m_timed_destroys.begin() + static_cast<std::ptrdiff_t>(i));
            destroy(*o);
        } else {
            ++i;
        }
    }
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = m_routines[i].get();
        if (e->finished) continue;
        // Inactivity ends a routine for good; it does not pause until the object is shown again.
        if (e->owner->destroyed() || !e->owner->active_in_hierarchy()) {
            e->finished = true;
            continue;
        }
        if (routine_ready(e->routine.wait())) resume(*e);
    }
}

void Scene::run_systems_frame(float dt) {
    for (auto& s : m_systems) s->frame_step(dt);
}

void Scene::run_late_update() {
    const std::vector<Script*>& scripts = m_script_lists[k_late_updating_scripts];
    const std::size_t n = scripts.size();
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = scripts[i];
        if (s && s->m_started && s->active_and_enabled()) s->late_update();
    }
}

// Routines that join during the loop wait for a later frame. Removal comes before closing up the
// lists, because destroyed scripts leave gaps in them.
void Scene::run_end_of_frame() {
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = m_routines[i].get();
        if (!e->finished && e->routine.wait().kind == RoutineWait::Kind::EndOfFrame && !e->owner->destroyed() &&
            e->owner->active_in_hierarchy())
            resume(*e);
    }
    remove_destroyed();
    std::erase_if(m_routines, [](const auto& e) { return e->finished || e->owner->destroyed(); });
    close_up_script_lists();
}

void Scene::remove_destroyed() {
    if (!m_destroy_queue.empty()) ++m_removals;
    // An on_detach hook may destroy further objects; these land in the emptied queue and form the
    // next batch.
    while (!m_destroy_queue.empty()) {
        std::vector<Object*> batch;
        batch.swap(m_destroy_queue);
        // Routines of a doomed object end before its scripts do.
        std::erase_if(m_routines, [](const auto& e) { return e->owner->destroyed(); });
        // These entries hold plain pointers, so they must go before the objects are freed.
        std::erase_if(m_timed_destroys, [](const auto& t) { return t.first->destroyed(); });
        for (Object* o : batch) {
            // A child destroyed along with its parent is already gone.
            bool ancestor_queued = false;
            for (Object* p = o->parent(); p; p = p->parent())
                if (std::find(batch.begin(), batch.end(), p) != batch.end()) ancestor_queued = true;
            if (ancestor_queued) continue;
            // Letting `owned` go out of scope runs the destructors of the whole subtree, which
            // unregister its components.
            auto owned = detach(*o);
        }
    }
}

// Moves entries, so it must not run while a pass is walking a list. With [A, null, B], B's slot
// changes from 2 to 1.
void Scene::close_up_script_lists() {
    for (std::size_t list = 0; list < k_script_list_count; ++list) {
        if (!std::exchange(m_script_list_gaps[list], false)) continue;
        std::vector<Script*>& scripts = m_script_lists[list];
        std::erase(scripts, nullptr);
        for (std::size_t i = 0; i < scripts.size(); ++i) scripts[i]->m_list_slots[list] = i;
    }
}

namespace {
void collect_live(const Object& o, const Object* parent, std::unordered_set<const Object*>& live) {
    ENGINE_ASSERT(o.parent() == parent, "a child's parent is the object that holds it");
    if (o.destroyed()) return;
    live.insert(&o);
    for (const auto& child : o.children()) collect_live(*child, &o, live);
}
} // namespace

// Engine::frame calls this after run_end_of_frame, when destroyed objects have been removed and
// the gaps closed. Blank entries are still allowed for.
void Scene::validate() const {
    std::unordered_set<const Object*> live;
    for (const auto& root : m_roots) collect_live(*root, nullptr, live);
    for (const auto& r : m_routines)
        ENGINE_ASSERT(r->finished || live.contains(r->owner), "every running routine's owner is alive");
    for (const Script* s : m_pending_awake)
        ENGINE_ASSERT(!s || live.contains(&s->object()), "every script waiting to wake belongs to a live object");
    for (const Script* s : m_script_lists[k_all_scripts])
        ENGINE_ASSERT(!s || live.contains(&s->object()), "every registered script belongs to a live object");
    for (std::size_t list = 0; list < k_script_list_count; ++list)
        for (std::size_t i = 0; i < m_script_lists[list].size(); ++i)
            if (const Script* s = m_script_lists[list][i])
                ENGINE_ASSERT(s->m_list_slots[list] == i && s->m_list_slots[k_all_scripts] != Script::k_not_listed,
                              "every script on a pass's list is registered and knows its place there");
    for (const auto& system : m_systems) system->validate(*this);
}

// get_all returns its own list, so a handler may add components without upsetting the loop. The
// checks are repeated for each script because an earlier handler may have disabled it or destroyed
// the target.
void Scene::send_trigger_enter(Object& target, Object& other) {
    for (Script* s : target.get_all<Script>())
        if (s->active_and_enabled() && !target.destroyed()) s->on_trigger_enter(other);
}

void Scene::send_trigger_exit(Object& target, Object& other) {
    for (Script* s : target.get_all<Script>())
        if (s->active_and_enabled() && !target.destroyed()) s->on_trigger_exit(other);
}

void Scene::send_contact_enter(Object& target, Object& other) {
    for (Script* s : target.get_all<Script>())
        if (s->active_and_enabled() && !target.destroyed()) s->on_contact_enter(other);
}

} // namespace engine
