#pragma once

#include "engine/core/object.hpp"

#include <string>
#include <utility>

namespace engine {

// A script's reference to another object. It holds the target's serial as
// well, so once the target is gone (or another object is built at its
// address) it reads as null instead of pointing at freed memory. It also
// carries the scene field's name, for warnings about a reference left unset.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(std::string name) : m_name(std::move(name)) {}

    // Retargets the reference; its name stays.
    ObjectRef& operator=(Object* target) {
        m_target = target;
        m_serial = target ? target->serial() : 0;
        m_slot = target ? target->live_slot() : 0;
        return *this;
    }

    Object* get() const { return m_target && Object::is_live(m_slot, m_serial) ? m_target : nullptr; }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& ref, const Object* target) { return ref.get() == target; }

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

private:
    Object* m_target = nullptr;
    unsigned long long m_serial = 0;
    std::size_t m_slot = 0;
    std::string m_name;
};

} // namespace engine
