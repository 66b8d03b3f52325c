#include "engine/core/object.hpp"

#include "engine/core/scene.hpp"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The serial of the object living in each slot (0 for none) and the slots
// free for the next object: a holder asks by slot, so no lookup grows with
// the number of objects alive.
struct LiveSlots {
    std::vector<unsigned long long> serials;
    std::vector<std::size_t> free;
};

// Never freed: an engine kept in a static is torn down at exit after every
// static made later, and its objects still give their slots back.
LiveSlots& live_slots() {
    static LiveSlots& live = *new LiveSlots;
    return live;
}

std::size_t take_live_slot(unsigned long long serial) {
    LiveSlots& live = live_slots();
    if (live.free.empty()) {
        live.serials.push_back(serial);
        return live.serials.size() - 1;
    }
    const std::size_t slot = live.free.back();
    live.free.pop_back();
    live.serials[slot] = serial;
    return slot;
}

} // namespace

Object::Object(Scene& scene, std::string name) :
    m_scene(scene), m_name(std::move(name)), m_live_slot(take_live_slot(m_serial)), m_transform(*this) {}

bool Object::is_live(std::size_t slot, unsigned long long serial) {
    const LiveSlots& live = live_slots();
    return slot < live.serials.size() && live.serials[slot] == serial;
}

Object::~Object() {
    // Children first, then own components, so nothing sees a half-gone parent.
    m_children.clear();
    for (auto& c : m_components) {
        c->on_detach();
        m_scene.unregister_component(*c);
    }
    m_components.clear();
    live_slots().serials[m_live_slot] = 0;
    live_slots().free.push_back(m_live_slot);
}

std::string Object::display_text() const { return m_name + " (Object)"; }

void Object::set_active(bool active) {
    if (m_active_self == active) return;
    m_active_self = active;
    refresh_activation(m_parent ? m_parent->m_active_in_hierarchy : !m_scene.building());
}

void Object::refresh_activation(bool parent_active) {
    const bool now = parent_active && m_active_self && !m_destroyed;
    const bool changed = now != m_active_in_hierarchy;
    m_active_in_hierarchy = now;
    if (changed) {
        // Every component knows before any hears, as each may ask the others.
        for (auto& c : m_components) c->refresh_active();
        for (auto& c : m_components) c->on_activation_changed(now);
        m_scene.object_activation_changed(*this);
    }
    for (auto& ch : m_children) ch->refresh_activation(now);
}

void Object::mark_destroyed() {
    if (m_destroyed) return;
    for (auto& ch : m_children) ch->mark_destroyed();
    m_destroyed = true;
    refresh_activation(false);
}

void Object::set_parent(Object* parent, bool keep_world) {
    if (parent == m_parent) return;
    for (Object* p = parent; p; p = p->m_parent)
        if (p == this) return; // would make a cycle
    const Vec3 world_pos = m_transform.position();
    const Quat world_rot = m_transform.rotation();
    const Vec3 world_scale = m_transform.lossy_scale();
    std::unique_ptr<Object> self = m_scene.detach(*this);
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(std::move(self));
    } else {
        m_scene.attach_root(std::move(self));
    }
    if (keep_world) {
        m_transform.set_position(world_pos);
        m_transform.set_rotation(world_rot);
        const Vec3 ps = parent ? parent->transform().lossy_scale() : Vec3(1.0f);
        m_transform.set_local_scale(world_scale / ps);
    } else {
        m_transform.set_local_position(m_transform.local_position());
    }
    refresh_activation(parent ? parent->m_active_in_hierarchy : !m_scene.building());
}

// An empty path gives this object itself. The first child with a matching name is taken and never
// reconsidered: with two children "A" where only the second holds "B", "A/B" gives nullptr.
Object* Object::find_child(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& ch : cur->m_children)
            if (ch->m_name == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const { return m_parent ? m_parent->path() + "/" + m_name : m_name; }

Component& Object::add_component(std::unique_ptr<Component> c, const std::string& type_name) {
    Component& ref = *c;
    ref.m_object = this;
    // Only the address is kept, so the string must outlive the component.
    ref.m_type_name = &type_name;
    // Must precede register_component, which may wake a script on the spot and asks whether it is
    // active. Such a script has awoken before its on_attach runs.
    ref.refresh_active();
    m_components.push_back(std::move(c));
    m_scene.register_component(ref);
    ref.on_attach();
    return ref;
}

} // namespace engine
