#pragma once

#include "engine/core/component.hpp"
#include "engine/core/component_ref.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_ref.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// Collects object references while a tree is built; they are resolved by path
// once every object exists.
class RefSink {
public:
    virtual ~RefSink() = default;
    // `assign` gets the object found at `path` and returns an error text, or "".
    virtual void defer(std::string path, std::function<std::string(Object*)> assign) = 0;
    // `check` runs once every reference is resolved and returns an error text, or "".
    virtual void defer_check(std::function<std::string()> check) = 0;
};

// How one field of a component type is read from a scene file. Returns an
// error text, or "" on success.
struct FieldInfo {
    std::string name;
    std::string type;
    std::function<std::string(Component&, const Json&, RefSink&)> apply;
};

// A public operation a button or animation event can call, with at most one
// plain argument.
struct OperationInfo {
    std::string name;
    enum class Arg { None, Int, Float, Bool, String } arg = Arg::None;
    std::function<void(Component&, const Json&)> call;

    // Whether `arg` (null for none) is what the operation takes.
    bool takes(const Json& arg) const;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
};

namespace detail {

// Scene numbers stay far inside what a float and the physics world handle:
// a level spans a few hundred units.
inline constexpr double k_max_scene_number = 1e5;

inline std::string read_number(const Json& j, float& out) {
    if (!j.is_number()) return "expected a number";
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > k_max_scene_number) return "number out of range (-100000 to 100000)";
    out = static_cast<float>(v);
    return {};
}

template <class M>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static constexpr const char* name = "int";
    static std::string read(const Json& j, int& out, RefSink&) {
        if (!j.is_number_integer()) return "expected an integer";
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > INT32_MAX) return "integer out of range";
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return "integer out of range";
        out = static_cast<int>(v);
        return {};
    }
};
template <>
struct FieldCodec<float> {
    static constexpr const char* name = "float";
    static std::string read(const Json& j, float& out, RefSink&) { return read_number(j, out); }
};
template <>
struct FieldCodec<bool> {
    static constexpr const char* name = "bool";
    static std::string read(const Json& j, bool& out, RefSink&) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    }
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* name = "string";
    static std::string read(const Json& j, std::string& out, RefSink&) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return {};
    }
};
template <int N>
std::string read_vec(const Json& j, glm::vec<N, float>& out) {
    // Spelled out, not built: gcc 12 warns falsely about a literal + to_string here.
    static constexpr const char* k_expected[] = {"", "", "expected an array of 2 numbers",
                                                 "expected an array of 3 numbers", "expected an array of 4 numbers"};
    static_assert(N >= 2 && N <= 4);
    if (!j.is_array() || j.size() != N) return k_expected[N];
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return k_expected[N];
        if (std::string err = read_number(j[i], out[i]); !err.empty()) return err;
    }
    return {};
}
template <int N>
struct FieldCodec<glm::vec<N, float>> {
    static constexpr const char* name = N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4";
    static std::string read(const Json& j, glm::vec<N, float>& out, RefSink&) { return read_vec<N>(j, out); }
};
template <>
struct FieldCodec<ObjectRef> {
    static constexpr const char* name = "object";
    static std::string read(const Json& j, ObjectRef& out, RefSink& refs) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected an object path";
        refs.defer(j.get<std::string>(), [&out](Object* o) {
            out = o;
            return std::string();
        });
        return {};
    }
};
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<ComponentRef<T>> {
    static constexpr const char* name = "component";
    static std::string read(const Json& j, ComponentRef<T>& out, RefSink& refs) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected an object path";
        refs.defer(j.get<std::string>(), [&out](Object* o) {
            out = o->get<T>();
            return out ? std::string() : std::string("the object has no such component");
        });
        return {};
    }
};
template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr const char* name = "list";
    static std::string read(const Json& j, std::vector<E>& out, RefSink& refs) {
        if (!j.is_array()) return "expected a list";
        // References point into the list, so it must not move once filled.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string err = FieldCodec<E>::read(j[i], out[i], refs);
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
        }
        return {};
    }
};

// References carry their field's name; in a list each item carries the list's.
template <class M>
inline constexpr bool is_ref = false;
template <>
inline constexpr bool is_ref<ObjectRef> = true;
template <class C>
inline constexpr bool is_ref<ComponentRef<C>> = true;
template <class M>
inline constexpr bool is_ref_list = false;
template <class E>
inline constexpr bool is_ref_list<std::vector<E>> = is_ref<E>;

template <class Arg>
constexpr OperationInfo::Arg arg_kind() {
    if constexpr (std::is_same_v<Arg, int>)
        return OperationInfo::Arg::Int;
    else if constexpr (std::is_same_v<Arg, float>)
        return OperationInfo::Arg::Float;
    else if constexpr (std::is_same_v<Arg, bool>)
        return OperationInfo::Arg::Bool;
    else
        return OperationInfo::Arg::String;
}

} // namespace detail

class Registry;

// What a component type hands its `describe`: the scene fields and public
// operations it offers, each by the name scene files use.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, const Registry& registry) : m_info(info), m_registry(registry) {}

    // The registry being filled, for fields that name other types' operations.
    const Registry& registry() const { return m_registry; }

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        if constexpr (detail::is_ref<M>) name_on_create(name, member);
        if constexpr (detail::is_ref_list<M>)
            m_info.fields.push_back(
                {name, detail::FieldCodec<M>::name, [member, name](Component& c, const Json& j, RefSink& refs) {
                     M& list = static_cast<T&>(c).*member;
                     std::string err = detail::FieldCodec<M>::read(j, list, refs);
                     for (auto& ref : list) ref.set_name(name);
                     return err;
                 }});
        else
            m_info.fields.push_back(
                {name, detail::FieldCodec<M>::name, [member](Component& c, const Json& j, RefSink& refs) {
                     return detail::FieldCodec<M>::read(j, static_cast<T&>(c).*member, refs);
                 }});
        return *this;
    }

    // A field read by hand, for structured data (animation controllers, bindings).
    TypeBuilder& field_custom(std::string name, std::function<std::string(T&, const Json&, RefSink&)> read) {
        m_info.fields.push_back({std::move(name), "data", [read](Component& c, const Json& j, RefSink& refs) {
                                     return read(static_cast<T&>(c), j, refs);
                                 }});
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        m_info.operations.push_back({std::move(name), OperationInfo::Arg::None,
                                     [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // An operation that calls its script with a value fixed at registration
    // (one operation per level, say).
    TypeBuilder& op(std::string name, std::function<void(T&)> fn) {
        m_info.operations.push_back({std::move(name), OperationInfo::Arg::None,
                                     [fn = std::move(fn)](Component& c, const Json&) { fn(static_cast<T&>(c)); }});
        return *this;
    }

    template <class Arg>
    TypeBuilder& op(std::string name, void (T::*fn)(Arg)) {
        using Plain = std::decay_t<Arg>;
        m_info.operations.push_back({std::move(name), detail::arg_kind<Plain>(),
                                     [fn](Component& c, const Json& j) { (static_cast<T&>(c).*fn)(j.get<Plain>()); }});
        return *this;
    }

private:
    // A reference knows its field's name from the start, so a warning can
    // name it even when the scene file leaves the field out.
    template <class Ref>
    void name_on_create(const std::string& name, Ref T::*member) {
        m_info.create = [create = std::move(m_info.create), name, member] {
            std::unique_ptr<Component> c = create();
            (static_cast<T&>(*c).*member).set_name(name);
            return c;
        };
    }

    TypeInfo& m_info;
    const Registry& m_registry;
};

// Every component type a scene file may name, by name.
class Registry {
public:
    template <class T>
    TypeBuilder<T> add(const std::string& name);

    const TypeInfo* find(std::string_view name) const;
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return m_types; }

private:
    std::map<std::string, TypeInfo, std::less<>> m_types;
};

void remember_type_name(std::type_index type, const std::string& name);

// Two types under one name would leave scene files building whichever came
// last: that is a build fault, so it stops the start naming the name.
[[noreturn]] void fail_duplicate_type_name(const std::string& name, std::type_index first, std::type_index second);

template <class T>
TypeBuilder<T> Registry::add(const std::string& name) {
    TypeInfo& info = m_types[name];
    if (info.type != std::type_index(typeid(void)) && info.type != std::type_index(typeid(T)))
        fail_duplicate_type_name(name, info.type, typeid(T));
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.create = [] { return make_component<T>(); };
    info.fields.clear();
    info.operations.clear();
    remember_type_name(info.type, name);
    return TypeBuilder<T>(info, *this);
}

// Self-registration. A component type describes its scene fields and
// operations next to its class, `static void describe(TypeBuilder<T>&)` (a
// type with none needs no describe), and enlists with one line in its own
// source file:
//     const engine::TypeRegistration<Camera> registration("Camera");
// The line runs before main; `register_all_types` then hands every enlisted
// type to a registry. Nothing else names the type.
struct EnlistedType {
    const char* name;
    void (*add_to)(Registry& registry, const char* name);
};
void enlist_type(EnlistedType type);
const std::vector<EnlistedType>& enlisted_types();

template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(const char* name) {
        enlist_type({name, [](Registry& registry, const char* as) {
                         TypeBuilder<T> type = registry.add<T>(as);
                         if constexpr (requires { T::describe(type); }) T::describe(type);
                     }});
    }
};

// Every enlisted component type, engine and game alike.
void register_all_types(Registry& registry);

} // namespace engine

namespace engine {
class Engine;
// Adds the per-scene systems (physics, animation, particles) to every scene the engine loads.
void install_engine_systems(Engine& engine);
} // namespace engine
