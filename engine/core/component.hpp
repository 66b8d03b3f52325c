#pragma once

#include <string>

namespace engine {

class Object;
class Scene;
class Engine;
class Transform;
// Each component type's `static void describe(TypeBuilder<T>&)` takes one.
template <class T>
class TypeBuilder;

// Anything attached to an object. The object owns its components.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *m_object; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    // The registered type name, as scene files write it.
    const std::string& type_name() const { return *m_type_name; }

    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    // Enabled and its object active in the hierarchy. Kept here rather than
    // asked of the object: the scene asks it of every script in every pass.
    bool active_and_enabled() const { return m_active; }

    // Engine-side hooks for built-in components (bodies, UI). Scripts use the
    // lifecycle hooks of Script instead.
    virtual void on_attach() {}
    virtual void on_activation_changed(bool /*active*/) {}
    virtual void on_detach() {}
    // Called after the whole scene (or instantiated tree) has been built and
    // references resolved.
    virtual void on_built() {}
    // Kinds a scene has a handful of and looks for every frame (cameras,
    // canvases) say yes, and the scene keeps a list of them: finding one then
    // walks no tree.
    virtual bool listed_by_scene() const { return false; }

private:
    friend class Object;
    void refresh_active();

    Object* m_object = nullptr;
    const std::string* m_type_name = nullptr;
    bool m_enabled = true;
    bool m_active = false;
};

} // namespace engine
