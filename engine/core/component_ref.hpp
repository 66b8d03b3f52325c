#pragma once

#include "engine/core/object_ref.hpp"

#include <string>
#include <utility>

namespace engine {

// A script's reference to a component (or a transform) of some object. A
// component lives and dies with its object, so the reference holds the
// owner as an ObjectRef: once the owner is gone (or another object is built
// at its address) the reference reads as null. Like ObjectRef it carries the
// scene field's name, for warnings about a reference left unset.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    explicit ComponentRef(std::string name) : m_owner(std::move(name)) {}

    // Retargets the reference; its name stays.
    ComponentRef& operator=(T* target) {
        m_owner = target ? &target->object() : nullptr;
        m_target = target;
        return *this;
    }

    T* get() const { return m_owner ? m_target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ComponentRef& ref, const T* target) { return ref.get() == target; }

    const std::string& name() const { return m_owner.name(); }
    void set_name(std::string name) { m_owner.set_name(std::move(name)); }

private:
    ObjectRef m_owner;
    T* m_target = nullptr;
};

} // namespace engine
