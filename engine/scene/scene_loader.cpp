#include "engine/scene/scene_loader.hpp"

#include "engine/scene/registry.hpp"

#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace {

constexpr int k_max_json_depth = 64;
constexpr int k_max_object_depth = 48;
constexpr int k_max_prefab_depth = 12;

const std::set<std::string, std::less<>> k_object_keys = {"name", "tag", "layer", "active", "position", "rotation",
                                                           "scale", "components", "children", "prefab", "set",
                                                           "__prefab_root"};

struct LoadError {
    std::string text;
};

class Builder final : public RefSink {
public:
    Builder(Scene& scene, std::string file) : m_scene(scene), m_file(std::move(file)) {}

    // Remaps references into the original template onto the copy being built.
    void set_copy_origin(std::string origin_path) { m_copy_origin = std::move(origin_path); }

    Object& build(const Json& def, Object* parent, Object* base, int depth) {
        const std::string where_name = def.contains("name") && def["name"].is_string() ? def["name"].get<std::string>()
                                                                                          : std::string("?");
        const std::string path = (parent ? parent->path() + "/" : std::string()) + where_name;
        if (depth > k_max_object_depth) fail(path, "objects nested too deeply");
        if (!def.is_object()) fail(path, "expected an object definition");
        for (const auto& [key, _] : def.items())
            if (!k_object_keys.contains(key)) fail(path, "unknown key \"" + key + "\"");
        if (!def.contains("name") || !def["name"].is_string() || def["name"].get<std::string>().empty())
            fail(path, "every object needs a name");

        Object& obj = m_scene.create_object(def["name"].get<std::string>(), parent);
        if (depth == 0 && !m_copy_origin.empty()) m_copy_root = &obj;
        if (def.value("__prefab_root", false) || def.contains("prefab")) base = &obj;
        set_plain(obj, def, path);

        if (def.contains("components")) {
            const Json& comps = def["components"];
            if (!comps.is_array()) fail(path, "\"components\" must be a list");
            for (const Json& c : comps) add_component(obj, c, base, path);
        }
        obj.set_source(std::make_shared<ObjectSource>(ObjectSource{def, obj.path()}));
        if (def.contains("children")) {
            const Json& kids = def["children"];
            if (!kids.is_array()) fail(path, "\"children\" must be a list");
            for (const Json& k : kids) build(k, &obj, base, depth + 1);
        }
        return obj;
    }

    void defer(std::string path, std::function<std::string(Object*)> assign) override {
        m_refs.push_back({std::move(path), std::move(assign), m_base, m_where});
    }

    void defer_check(std::function<std::string()> check) override { m_checks.push_back({std::move(check), m_where}); }

    void resolve() {
        for (auto& r : m_refs) {
            Object* found = lookup(r.path, r.base);
            if (!found) throw LoadError{m_file + ": " + r.where + ": reference to a missing object \"" + r.path + "\""};
            const std::string err = r.assign(found);
            if (!err.empty()) throw LoadError{m_file + ": " + r.where + ": \"" + r.path + "\": " + err};
        }
        for (const auto& c : m_checks)
            if (const std::string err = c.check(); !err.empty()) throw LoadError{m_file + ": " + c.where + ": " + err};
        for (Component* c : m_components) c->on_built();
    }

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw LoadError{m_file + ": object \"" + path + "\": " + what};
    }

private:
    struct Ref {
        std::string path;
        std::function<std::string(Object*)> assign;
        Object* base;
        std::string where;
    };
    struct Check {
        std::function<std::string()> check;
        std::string where;
    };

    Object* lookup(std::string path, Object* base) const {
        const bool absolute = !path.empty() && path.front() == '/';
        if (absolute) path.erase(0, 1);
        if (!absolute && base) return path.empty() ? base : base->find_child(path);
        if (m_copy_root) {
            if (path == m_copy_origin) return m_copy_root;
            if (path.starts_with(m_copy_origin + "/")) return m_copy_root->find_child(path.substr(m_copy_origin.size() + 1));
        }
        return m_scene.find(path);
    }

    void set_plain(Object& obj, const Json& def, const std::string& path) {
        RefSink& none = *this;
        auto read = [&](const char* key, auto& out) {
            if (!def.contains(key)) return false;
            using T = std::decay_t<decltype(out)>;
            const std::string err = detail::FieldCodec<T>::read(def[key], out, none);
            if (!err.empty()) fail(path, std::string("\"") + key + "\": " + err);
            return true;
        };
        std::string tag;
        if (read("tag", tag)) obj.set_tag(tag);
        int layer = 0;
        if (read("layer", layer)) obj.set_layer(layer);
        Vec3 v{0.0f};
        if (read("position", v)) obj.transform().set_local_position(v);
        if (read("rotation", v)) obj.transform().set_local_rotation(from_euler(v));
        if (def.contains("scale") && def["scale"].is_number()) {
            obj.transform().set_local_scale(Vec3(def["scale"].get<float>()));
        } else if (read("scale", v)) {
            obj.transform().set_local_scale(v);
        }
        bool active = true;
        if (read("active", active)) obj.set_active(active);
    }

    void add_component(Object& obj, const Json& c, Object* base, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(path, "each component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = m_scene.engine().registry().find(type);
        if (!info) fail(path, "unknown script or component type \"" + type + "\"");
        std::unique_ptr<Component> comp = info->create();
        m_base = base;
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            m_where = "object \"" + path + "\": " + type + "." + key;
            if (key == "enabled") {
                if (!value.is_boolean()) throw LoadError{m_file + ": " + m_where + ": expected true or false"};
                comp->set_enabled(value.get<bool>());
                continue;
            }
            const FieldInfo* f = info->field(key);
            if (!f) throw LoadError{m_file + ": " + m_where + ": unknown field"};
            const std::string err = f->apply(*comp, value, *this);
            if (!err.empty()) throw LoadError{m_file + ": " + m_where + ": " + err};
        }
        m_components.push_back(&obj.add_component(std::move(comp), info->name));
    }

    Scene& m_scene;
    std::string m_file;
    std::string m_copy_origin;
    Object* m_copy_root = nullptr;
    Object* m_base = nullptr;
    std::string m_where;
    std::vector<Ref> m_refs;
    std::vector<Check> m_checks;
    std::vector<Component*> m_components;
};

// Prefabs are expanded at the definition level, so a built object's source
// is self-contained.
class PrefabExpander {
public:
    PrefabExpander(const std::filesystem::path& dir, std::string file) : m_dir(dir), m_file(std::move(file)) {}

    Json expand(const Json& def, int depth, const std::string& where) {
        if (!def.is_object()) throw LoadError{m_file + ": " + where + ": expected an object definition"};
        Json out = def;
        if (def.contains("prefab")) out = instance(def, depth, where);
        if (out.contains("children") && out["children"].is_array()) {
            const std::string here = where + "/" + out.value("name", std::string("?"));
            for (auto& ch : out["children"]) ch = expand(ch, depth, here);
        }
        return out;
    }

private:
    Json instance(const Json& def, int depth, const std::string& where) {
        if (!def["prefab"].is_string()) throw LoadError{m_file + ": " + where + ": \"prefab\" must be a name"};
        const std::string name = def["prefab"].get<std::string>();
        if (depth >= k_max_prefab_depth)
            throw LoadError{m_file + ": " + where + ": prefabs nested too deeply (a prefab that contains itself?)"};
        if (!valid_asset_name(name)) throw LoadError{m_file + ": " + where + ": bad prefab name \"" + name + "\""};
        Json file;
        std::string err;
        if (!read_json_file(m_dir / (name + ".json"), file, err))
            throw LoadError{m_file + ": object \"" + where + "/" + def.value("name", std::string("?")) + "\": prefab " + err};
        if (!file.is_object() || !file.contains("root") || !file["root"].is_object())
            throw LoadError{"prefab " + name + ".json: expected {\"root\": {...}}"};
        PrefabExpander inner(m_dir, "prefab " + name + ".json");
        Json root = inner.expand(file["root"], depth + 1, "");
        root.erase("prefab");
        root["__prefab_root"] = true;
        for (const auto& [key, value] : def.items()) {
            if (key == "prefab" || key == "set") continue;
            if (key == "components" || key == "children") {
                if (!value.is_array()) throw LoadError{m_file + ": " + where + ": \"" + key + "\" must be a list"};
                if (!root.contains(key)) root[key] = Json::array();
                for (const auto& v : value) root[key].push_back(key == "children" ? expand(v, depth, where) : v);
            } else {
                root[key] = value;
            }
        }
        if (def.contains("set")) apply_overrides(root, def["set"], where);
        return root;
    }

    void apply_overrides(Json& root, const Json& set, const std::string& where) {
        if (!set.is_object()) throw LoadError{m_file + ": " + where + ": \"set\" must map paths to components"};
        for (const auto& [path, comps] : set.items()) {
            Json* target = &root;
            std::stringstream parts(path);
            std::string part;
            while (std::getline(parts, part, '/')) {
                if (part.empty()) continue;
                Json* next = nullptr;
                if (target->contains("children"))
                    for (auto& ch : (*target)["children"])
                        if (ch.value("name", std::string()) == part) next = &ch;
                if (!next) throw LoadError{m_file + ": " + where + ": override of a missing object \"" + path + "\""};
                target = next;
            }
            if (!comps.is_object()) throw LoadError{m_file + ": " + where + ": override of \"" + path + "\" must be an object"};
            for (const auto& [type, fields] : comps.items()) {
                if (type == "object") {  // name, tag, active, transform of the object itself
                    for (const auto& [k, v] : fields.items()) (*target)[k] = v;
                    continue;
                }
                Json* comp = nullptr;
                if (target->contains("components"))
                    for (auto& c : (*target)["components"])
                        if (c.value("type", std::string()) == type) {
                            comp = &c;
                            break;
                        }
                if (!comp)
                    throw LoadError{m_file + ": " + where + ": override of a missing component " + type + " on \"" + path + "\""};
                for (const auto& [k, v] : fields.items()) (*comp)[k] = v;
            }
        }
    }

    std::filesystem::path m_dir;
    std::string m_file;
};

Object* build_copy(Scene& scene, const Object& original, Object* parent) {
    const auto& src = original.source();
    if (!src) return nullptr;
    Builder builder(scene, "copy of \"" + original.path() + "\"");
    builder.set_copy_origin(src->origin_path);
    scene.begin_build();
    Object* made = nullptr;
    try {
        made = &builder.build(src->definition, parent, nullptr, 0);
        builder.resolve();
    } catch (const LoadError& e) {
        scene.engine().log().error(e.text);
        if (made) scene.destroy(*made);
        made = nullptr;
    }
    scene.end_build();
    return made;
}

} // namespace

bool valid_asset_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

bool read_json_file(const std::filesystem::path& file, Json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.filename().string() + ": cannot be read";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        out = Json::parse(buf.str(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > k_max_json_depth) throw LoadError{"nesting deeper than " + std::to_string(k_max_json_depth)};
            return true;
        });
    } catch (const LoadError& e) {
        error = file.filename().string() + ": " + e.text;
        return false;
    } catch (const Json::exception& e) {
        error = file.filename().string() + ": bad JSON: " + e.what();
        return false;
    }
    return true;
}

bool build_objects(Scene& scene, const Json& objects, const std::string& file, std::string& error) {
    try {
        if (!objects.is_array()) throw LoadError{file + ": \"objects\" must be a list"};
        PrefabExpander prefabs(scene.engine().asset_dir() / "prefabs", file);
        Builder builder(scene, file);
        for (const Json& def : objects) builder.build(prefabs.expand(def, 0, ""), nullptr, nullptr, 0);
        builder.resolve();
    } catch (const LoadError& e) {
        error = e.text;
        return false;
    }
    scene.set_instantiate_hook(build_copy);
    return true;
}

std::unique_ptr<Scene> build_scene(Engine& engine, const std::string& name,
                                   const std::vector<Engine::SystemInstaller>& installers, std::string& error) {
    if (!valid_asset_name(name)) {
        error = "bad scene name";
        return nullptr;
    }
    Json doc;
    if (!read_json_file(engine.asset_dir() / "scenes" / (name + ".json"), doc, error)) return nullptr;
    return build_scene_from_document(engine, name, doc, installers, error);
}

std::unique_ptr<Scene> build_scene_from_document(Engine& engine, const std::string& name, const Json& doc,
                                                 const std::vector<Engine::SystemInstaller>& installers,
                                                 std::string& error) {
    const std::string file = name + ".json";
    if (!doc.is_object() || !doc.contains("objects")) {
        error = file + ": expected {\"objects\": [...]}";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(engine, name);
    for (const auto& install : installers) install(*scene);
    scene->begin_build();
    if (!build_objects(*scene, doc["objects"], file, error)) return nullptr;
    return scene;
}

} // namespace engine
