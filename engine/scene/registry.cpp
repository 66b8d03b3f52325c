/*
 * Keeps the process-wide lists behind component types: readable names by C++ type, and the types
 * enlisted for registration. Names given by remember_type_name win; type_name_of fills the gaps
 * from the demangled C++ name. The rest looks up fields, operations and types by name, giving null
 * when nothing matches, and checks an operation's argument before it is called.
 */
#include "engine/scene/registry.hpp"

#include <cxxabi.h>

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {
// Type metadata only: the same for every engine in the process.
struct TypeNames {
    std::mutex mutex;
    // Each string has its own heap block, so the reference type_name_of returns after unlocking
    // stays valid while other types are added.
    std::unordered_map<std::type_index, std::unique_ptr<std::string>> names;
};
TypeNames& type_names() {
    static TypeNames names;
    return names;
}
std::string demangled(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // __cxa_demangle allocates its result with malloc, hence free and not delete; free accepts the
    // null left by a failure.
    std::free(plain);
    return name;
}
} // namespace

void remember_type_name(std::type_index type, const std::string& name) {
    auto& t = type_names();
    std::lock_guard lock(t.mutex);
    t.names[type] = std::make_unique<std::string>(name);
}

const std::string& type_name_of(const std::type_info& type) {
    auto& t = type_names();
    std::lock_guard lock(t.mutex);
    auto& slot = t.names[std::type_index(type)];
    if (!slot) {
        std::string name = demangled(type.name());
        // Drops the namespaces: "engine::Camera" becomes "Camera".
        if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        slot = std::make_unique<std::string>(name);
    }
    return *slot;
}

void fail_duplicate_type_name(const std::string& name, std::type_index first, std::type_index second) {
    throw std::logic_error("two component types are registered as \"" + name + "\": " + demangled(first.name()) +
                           " and " + demangled(second.name()));
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

bool OperationInfo::takes(const Json& a) const {
    switch (arg) {
    case Arg::None:
        return a.is_null();
    // Read as a 32-bit int: anything wider would wrap.
    case Arg::Int:
        // The library keeps parsed non-negative integers as unsigned, so 3000000000 is compared in
        // 64 bits and refused.
        return a.is_number_integer() &&
               (a.is_number_unsigned() ? a.get<std::uint64_t>() <= INT32_MAX
                                       : a.get<std::int64_t>() >= INT32_MIN && a.get<std::int64_t>() <= INT32_MAX);
    case Arg::Float:
        return a.is_number();
    case Arg::Bool:
        return a.is_boolean();
    case Arg::String:
        return a.is_string();
    }
    return false;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

namespace {
// A function-local list, so registrations from any file may run first.
std::vector<EnlistedType>& enlisted() {
    static std::vector<EnlistedType> list;
    return list;
}
} // namespace

void enlist_type(EnlistedType type) { enlisted().push_back(type); }

const std::vector<EnlistedType>& enlisted_types() { return enlisted(); }

const TypeInfo* Registry::find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    const auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

} // namespace engine
