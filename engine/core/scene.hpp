#pragma once

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/script.hpp"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class Camera;

// A per-scene service (physics world, animation) run at fixed points of the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // At the start of the frame, after its events: keys meet the user interface.
    virtual void input_step() {}
    // After the scripts' fixed update: the physics step and its events.
    virtual void fixed_step(float /*dt*/) {}
    // After the frame's updates and routines, before late update: animation.
    virtual void frame_step(float /*dt*/) {}
    // Checks the system's own invariants against `scene` (ENGINE_ASSERT).
    virtual void validate(const Scene& /*scene*/) const {}
};

// One loaded scene: its objects, scripts, routines and systems.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return m_name; }
    Engine& engine() const { return m_engine; }

    // Objects. A new object starts active under `parent` (root when null).
    Object& create_object(std::string name, Object* parent = nullptr);
    const std::vector<std::unique_ptr<Object>>& roots() const { return m_roots; }
    // By path "A/B/C" from the root, or by name anywhere when the text has no
    // '/' and no root matches. Inactive objects are found too.
    Object* find(std::string_view path_or_name) const;
    Object* find_by_name(std::string_view name) const;
    Object* find_with_tag(std::string_view tag) const;
    template <class T>
    T* find_script() const;
    // The shown, enabled camera of the object tagged "MainCamera" (the first
    // in depth-first order when several are).
    Camera* main_camera() const;
    // The scene's components of a listed kind (see Component::listed_by_scene),
    // in the order they joined, shown or not.
    template <class T>
    std::vector<T*> listed() const;

    // A copy of `original` and its children, as the scene file built it (or as
    // it stands, for objects made in code).
    Object* instantiate(const Object& original, Object* parent = nullptr);
    Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
    // Destroys now (the object stops at once and is removed at the end of the
    // frame) or after `delay` seconds of scaled time.
    void destroy(Object& object, float delay = 0.0f);
    // Bumped whenever destroyed objects are freed, so a holder of plain
    // pointers into the tree knows to look its objects up again.
    unsigned long long removals() const { return m_removals; }
    // True while the scene is being destroyed: everything in it goes at once.
    bool tearing_down() const { return m_tearing_down; }

    // Routines belong to `owner` and end with it.
    void start_routine(Object& owner, Routine routine);
    std::size_t routine_count() const { return m_routines.size(); }

    // Systems.
    void add_system(std::unique_ptr<SceneSystem> system);
    template <class T>
    T* system() const;

    // Frame passes, called by the engine in frame order.
    void run_systems_input();
    void run_fixed_update();
    void run_systems_fixed(float dt);
    void run_update();
    void run_routines();
    void run_systems_frame(float dt);
    void run_late_update();
    void run_end_of_frame();

    // Event delivery to every enabled script of `target`, in component order.
    void send_trigger_enter(Object& target, Object& other);
    void send_trigger_exit(Object& target, Object& other);
    void send_contact_enter(Object& target, Object& other);

    // While building (the loader, instantiate), new scripts wait; the end of
    // the outermost build activates the tree and runs awake and enable.
    void begin_build() { ++m_build_depth; }
    bool building() const { return m_build_depth > 0; }
    void end_build();

    // Checks, between frames, that the scene's bookkeeping agrees with its
    // tree: parents and children, scripts, routines and each system's own.
    // A broken rule stops the program (ENGINE_ASSERT); the tests run it after
    // every frame.
    void validate() const;

    // Hooks for code that builds objects (the loader).
    using InstantiateHook = std::function<Object*(Scene&, const Object&, Object* parent)>;
    void set_instantiate_hook(InstantiateHook hook) { m_instantiate_hook = std::move(hook); }

private:
    friend class Object;
    friend class Script;
    // Lets the tests break a rule on purpose to see validate() catch it.
    friend struct InvariantTamper;
    void register_component(Component& c);
    void unregister_component(Component& c);
    void join(ScriptList list, Script& s);
    void leave(ScriptList list, Script& s);
    void object_activation_changed(Object& o);
    void attach_root(std::unique_ptr<Object> o);
    std::unique_ptr<Object> detach(Object& o);
    void remove_destroyed();
    void close_up_script_lists();
    bool routine_ready(RoutineWait& w) const;
    void take_wait(RoutineWait& w) const;
    void awake_pending();
    void awake(Script& s);

    struct RoutineEntry {
        Object* owner;
        Routine routine;
        bool finished = false;
    };
    bool resume(RoutineEntry& e);

    Engine& m_engine;
    std::string m_name;
    std::vector<std::unique_ptr<Object>> m_roots;
    // Each in the order the scripts joined (see ScriptList). A script that
    // leaves is blanked where it stands, so a pass may go on while scripts
    // come and go; the lists are closed up at the end of the frame.
    std::array<std::vector<Script*>, k_script_list_count> m_script_lists;
    std::array<bool, k_script_list_count> m_script_list_gaps{};
    std::vector<Script*> m_pending_awake;
    std::vector<Component*> m_listed;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::vector<std::pair<Object*, double>> m_timed_destroys;
    std::vector<Object*> m_destroy_queue;
    std::vector<std::unique_ptr<SceneSystem>> m_systems;
    InstantiateHook m_instantiate_hook;
    std::vector<Object*> m_built_in_place;
    int m_build_depth = 0;
    unsigned long long m_removals = 0;
    bool m_awakening = false;
    bool m_tearing_down = false;
};

template <class T>
T* Scene::find_script() const {
    for (Script* s : m_script_lists[k_all_scripts])
        if (s)
            if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::listed() const {
    std::vector<T*> out;
    for (Component* c : m_listed)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* Scene::system() const {
    for (const auto& s : m_systems)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

} // namespace engine
