#pragma once

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Scene;
class Script;
// How the scene file described an object; instantiate rebuilds from it.
struct ObjectSource;

// A scene object: name, tag, layer, activity, hierarchy, transform, components.
// Owned by its parent (or by the scene for a root object).
class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void set_layer(int layer) { m_layer = layer; }
    // "NAME (Object)".
    std::string display_text() const;

    bool active_self() const { return m_active_self; }
    bool active_in_hierarchy() const { return m_active_in_hierarchy; }
    void set_active(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return m_scene; }

    Object* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Object>>& children() const { return m_children; }
    // Moves this object under `parent` (nullptr: to the scene root). With
    // `keep_world` the world position and rotation stay as they are.
    void set_parent(Object* parent, bool keep_world = true);
    // Child by relative path "A/B/C"; nullptr when absent.
    Object* find_child(std::string_view path) const;
    // Path from the scene root, "A/B/C".
    std::string path() const;

    bool destroyed() const { return m_destroyed; }
    // Never reused within a run, so a holder can tell this object from a later
    // one built where a destroyed one used to be.
    unsigned long long serial() const { return m_serial; }
    // Where the run keeps this object's serial while it lives; the slot
    // passes to a later object once this one is gone.
    std::size_t live_slot() const { return m_live_slot; }
    // Whether the object with `serial` still lives in `slot`.
    static bool is_live(std::size_t slot, unsigned long long serial);

    const std::shared_ptr<const ObjectSource>& source() const { return m_source; }
    void set_source(std::shared_ptr<const ObjectSource> source) { m_source = std::move(source); }

    // Components of this object, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    Component& add_component(std::unique_ptr<Component> c, const std::string& type_name);
    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> get_all() const;
    template <class T>
    T* get_in_children(bool include_inactive = false) const;

private:
    friend class Scene;
    friend struct InvariantTamper;
    void refresh_activation(bool parent_active);
    void mark_destroyed();

    Scene& m_scene;
    std::string m_name;
    std::string m_tag;
    int m_layer = 0;
    bool m_active_self = true;
    bool m_active_in_hierarchy = false;
    bool m_destroyed = false;
    unsigned long long m_serial = ++s_last_serial;
    static inline std::atomic<unsigned long long> s_last_serial = 0;
    std::size_t m_live_slot;
    Object* m_parent = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<const ObjectSource> m_source;
};

const std::string& type_name_of(const std::type_info& type);

// A new component of type T, not yet on an object; a script learns which
// per-frame hooks its type has.
template <class T, class... Args>
std::unique_ptr<T> make_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Script, T>) c->template learn_frame_hooks<T>();
    return c;
}

template <class T, class... Args>
T& Object::add(Args&&... args) {
    auto c = make_component<T>(std::forward<Args>(args)...);
    T& ref = *c;
    add_component(std::move(c), type_name_of(typeid(T)));
    return ref;
}

template <class T>
T* Object::get() const {
    for (const auto& c : m_components) {
        Component& component = *c;
        // A final type is matched by its type alone: far cheaper than a cast
        // that searches the hierarchy, and the interface's layout asks for
        // several on every object of it every frame.
        if constexpr (std::is_final_v<T>) {
            if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
        } else if (auto* t = dynamic_cast<T*>(&component)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::get_all() const {
    std::vector<T*> out;
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::get_in_children(bool include_inactive) const {
    if (!include_inactive && !m_active_in_hierarchy) return nullptr;
    if (T* t = get<T>()) return t;
    for (const auto& ch : m_children)
        if (T* t = ch->get_in_children<T>(include_inactive)) return t;
    return nullptr;
}

} // namespace engine
