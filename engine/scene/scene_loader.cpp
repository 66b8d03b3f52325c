/*
 * Loads scenes in two stages: TemplateReader checks JSON definitions and turns them into shared
 * ObjectTemplate trees, then Builder makes live objects from those trees. References are queued
 * while objects are built and looked up in resolve(), which must therefore follow the last build()
 * call. Problems in the data travel as LoadError up to build_objects or build_copy, which turn
 * them into an error text or a log line. Each object keeps its template as its source, and
 * build_copy builds from that when an object is instantiated later.
 */
#include "engine/scene/scene_loader.hpp"

#include "engine/scene/registry.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace engine {

namespace {

// Scene objects are at depth 0 and each prefab file entered adds one, so an object read at depth
// 12 may not use a prefab. This stops long chains; a prefab that contains itself is caught sooner,
// in prefab_root.
constexpr int k_max_prefab_depth = 12;

const std::set<std::string, std::less<>> k_object_keys = {"name",     "tag",        "layer",    "active",
                                                          "position", "rotation",   "scale",    "prefab",
                                                          "set",      "components", "children", "grid"};
// The part of k_object_keys that an "object" override may change. A key added here also needs a
// line in read_plain, or it would be accepted and ignored.
const std::set<std::string, std::less<>> k_plain_keys = {"name",     "tag",      "layer", "active",
                                                         "position", "rotation", "scale"};
const std::set<std::string, std::less<>> k_grid_keys = {"cell", "origin", "rows", "legend", "stretch"};

// Not derived from std::exception, so a handler for Json::exception does not catch it.
struct LoadError {
    std::string text;
};

// The member `key` of an object, or null: file data is never indexed unchecked.
const Json* member(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A value of the wrong type gives the fallback without an error, so this suits message text;
// read_key is the checked way to read a key.
std::string text_or(const Json& j, std::string_view key, std::string fallback) {
    const Json* v = member(j, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Object counts saturate just past the cap, so even absurd nesting cannot wrap.
std::size_t add_counts(std::size_t a, std::size_t b) { return std::min(a + b, k_max_scene_objects + 1); }

// Plain keys (tag, position ...) take no references.
class NoRefs final : public RefSink {
public:
    void defer(std::string, std::function<std::string(Object*)>) override {}
    void defer_check(std::function<std::string()>) override {}
};

// The library's own tree builder, with the nesting limit checked as the parse
// goes: one linear pass, and a deep file is refused before it is built.
class DepthLimitedParser {
public:
    // The second argument lets the tree builder throw on bad syntax, which leaves a false result
    // from the parse to mean the depth limit.
    explicit DepthLimitedParser(Json& out) : m_tree(out, true) {}

    bool null() { return m_tree.null(); }
    bool boolean(bool v) { return m_tree.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return m_tree.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return m_tree.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return m_tree.number_float(v, s); }
    bool string(Json::string_t& v) { return m_tree.string(v); }
    bool binary(Json::binary_t& v) { return m_tree.binary(v); }
    // The depth test comes first, so a container past the limit is never opened in the tree.
    bool start_object(std::size_t n) { return deeper() && m_tree.start_object(n); }
    bool key(Json::string_t& k) { return m_tree.key(k); }
    // Depth counts the containers open now, not those seen so far: "[[],[]]" reaches 2, not 3.
    bool end_object() {
        --m_depth;
        return m_tree.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && m_tree.start_array(n); }
    bool end_array() {
        --m_depth;
        return m_tree.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        return m_tree.parse_error(position, token, e);
    }

private:
    bool deeper() { return ++m_depth <= k_max_json_depth; }

    // This class sits in the library's detail namespace, so a library upgrade may change its
    // constructor or handlers.
    nlohmann::detail::json_sax_dom_parser<Json> m_tree;
    int m_depth = 0;
};

// Turns file definitions into shared templates. Each prefab file is read and
// checked once per load, however many objects use it.
class TemplateReader {
public:
    TemplateReader(const Registry& registry, std::filesystem::path prefab_dir) :
        m_registry(registry), m_prefab_dir(std::move(prefab_dir)) {}

    std::vector<std::shared_ptr<const ObjectTemplate>> read_scene(const Json& objects, const std::string& file) {
        if (!objects.is_array()) throw LoadError{file + ": \"objects\" must be a list"};
        const Source source{file, 0};
        std::vector<std::shared_ptr<const ObjectTemplate>> roots;
        std::size_t total = 0;
        for (const Json& def : objects)
            for (auto& root : read_top(def, source)) {
                // A root's count covers its whole subtree, and a prefab counts again at each use,
                // so the cap limits the objects to be built and not the templates held in memory.
                total = add_counts(total, root->object_count);
                if (total > k_max_scene_objects) throw LoadError{file + ": " + too_many_objects()};
                roots.push_back(std::move(root));
            }
        return roots;
    }

private:
    // Where a definition came from: the file named in messages, and how many prefab files were
    // entered to reach it.
    struct Source {
        std::string file;
        int prefab_depth;
    };

    [[noreturn]] static void fail(const Source& src, const std::string& path, const std::string& what) {
        throw LoadError{src.file + ": object \"" + path + "\": " + what};
    }

    static std::string too_many_objects() {
        return "expands to more than " + std::to_string(k_max_scene_objects) + " objects";
    }

    // Lays a definition over its prefab, if it has one. Plain keys replace the prefab's values,
    // while components, children and grid cells are added after the prefab's own. "set" comes
    // last, so its paths can also reach children added by this same definition.
    std::shared_ptr<ObjectTemplate> read_object(const Json& def, const Source& src, const std::string& parent_path) {
        // Works before the type check below because text_or accepts a value that is not an object
        // and then gives "?".
        const std::string path = join(parent_path, text_or(def, "name", "?"));
        if (!def.is_object()) fail(src, path, "expected an object definition");
        for (const auto& [key, _] : def.items())
            if (!k_object_keys.contains(key)) fail(src, path, "unknown key \"" + key + "\"");

        const Json* prefab = member(def, "prefab");
        // Either way the node is new and private to this definition, so the steps below may change
        // it without touching the cached prefab.
        auto node = prefab ? instance_of(*prefab, src, path) : std::make_shared<ObjectTemplate>();
        // A prefab instance may leave its name out and keep the one from the prefab's root.
        if (!prefab && !member(def, "name")) fail(src, path, "every object needs a name");
        read_plain(*node, def, src, path);
        if (const Json* comps = member(def, "components")) {
            if (!comps->is_array()) fail(src, path, "\"components\" must be a list");
            for (const Json& c : *comps) node->components.push_back(read_component(c, src, path));
        }
        if (const Json* kids = member(def, "children")) {
            if (!kids->is_array()) fail(src, path, "\"children\" must be a list");
            for (const Json& k : *kids) add_child(*node, read_object(k, src, path), src, path);
        }
        if (const Json* grid = member(def, "grid")) read_grid(*node, *grid, src, path);
        if (const Json* set = member(def, "set")) {
            if (!prefab) fail(src, path, "\"set\" changes a prefab's objects and needs a \"prefab\"");
            apply_overrides(*node, *set, src, path);
        }
        return node;
    }

    // Children are added through here so that object_count stays the size of the subtree; a direct
    // push onto the list would slip past the object limit.
    void add_child(ObjectTemplate& parent, std::shared_ptr<const ObjectTemplate> child, const Source& src,
                   const std::string& path) {
        parent.object_count = add_counts(parent.object_count, child->object_count);
        if (parent.object_count > k_max_scene_objects) fail(src, path, too_many_objects());
        parent.children.push_back(std::move(child));
    }

    template <class T>
    bool read_key(const Json& def, const char* key, T& out, const Source& src, const std::string& path) {
        // A missing key returns false and leaves `out` alone, so callers can preset a default, as
        // read_grid does with a cell of 1 by 1. A key with a bad value fails the load.
        const Json* v = member(def, key);
        if (!v) return false;
        NoRefs none;
        const std::string err = detail::FieldCodec<T>::read(*v, out, none);
        if (!err.empty()) fail(src, path, std::string("\"") + key + "\": " + err);
        return true;
    }

    template <class T>
    void read_optional(const Json& def, const char* key, std::optional<T>& out, const Source& src,
                       const std::string& path) {
        // Reading into a temporary keeps the old value when the key is absent, which is how an
        // instance inherits its prefab's settings.
        T value{};
        if (read_key(def, key, value, src, path)) out = value;
    }

    // Serves both object definitions and "object" overrides, so it changes just the keys that are
    // present.
    void read_plain(ObjectTemplate& node, const Json& def, const Source& src, const std::string& path) {
        std::string name;
        if (read_key(def, "name", name, src, path)) {
            if (name.empty()) fail(src, path, "every object needs a name");
            node.name = std::move(name);
        }
        read_optional(def, "tag", node.tag, src, path);
        read_optional(def, "layer", node.layer, src, path);
        read_optional(def, "active", node.active, src, path);
        read_optional(def, "position", node.position, src, path);
        read_optional(def, "rotation", node.rotation, src, path);
        // One number scales all three axes, so 2 becomes (2, 2, 2). It still goes through read_key
        // for the range check; anything else must be an array of three numbers.
        if (const Json* s = member(def, "scale"); s && s->is_number()) {
            float uniform = 1.0f;
            read_key(def, "scale", uniform, src, path);
            node.scale = Vec3(uniform);
        } else {
            read_optional(def, "scale", node.scale, src, path);
        }
    }

    // Checks the type and field names but keeps the values as raw JSON. A value of the wrong kind
    // shows up later, when Builder applies it to a real component.
    ComponentTemplate read_component(const Json& c, const Source& src, const std::string& path) {
        const Json* type = member(c, "type");
        if (!type || !type->is_string()) fail(src, path, "each component needs a \"type\"");
        const TypeInfo* info = m_registry.find(type->get<std::string>());
        if (!info) fail(src, path, "unknown script or component type \"" + type->get<std::string>() + "\"");
        // The template points into the registry's entry for the type, and set_field adds pointers
        // to its fields. Registering the type again clears that field list, so it must not happen
        // while templates are in use.
        ComponentTemplate out{info, std::nullopt, {}};
        for (const auto& [key, value] : c.items())
            if (key != "type") set_field(out, key, value, src, path);
        return out;
    }

    static void set_field(ComponentTemplate& comp, const std::string& key, const Json& value, const Source& src,
                          const std::string& path) {
        const std::string where = comp.type->name + "." + key + ": ";
        // Handled before the field lookup, so "enabled" works for every component type, and a
        // described field of that name could not be reached.
        if (key == "enabled") {
            if (!value.is_boolean()) fail(src, path, where + "expected true or false");
            comp.enabled = value.get<bool>();
            return;
        }
        const FieldInfo* field = comp.type->field(key);
        if (!field) fail(src, path, where + "unknown field");
        // A field set again takes the new value in its old place, so it is applied once per
        // component. Applying both values would also queue the references of the one that was
        // replaced.
        for (auto& [f, v] : comp.fields)
            if (f == field) {
                v = value;
                return;
            }
        comp.fields.emplace_back(field, value);
    }

    std::shared_ptr<ObjectTemplate> instance_of(const Json& prefab, const Source& src, const std::string& path) {
        if (!prefab.is_string()) fail(src, path, "\"prefab\" must be a name");
        const std::string name = prefab.get<std::string>();
        if (!valid_asset_name(name)) fail(src, path, "bad prefab name \"" + name + "\"");
        // Checked before the cache is consulted, so a prefab that is already loaded counts against
        // the depth too.
        if (src.prefab_depth >= k_max_prefab_depth)
            fail(src, path, "prefabs nested too deeply (a prefab that contains itself?)");
        // Copies the root node alone: its component list becomes private, while its child nodes
        // stay shared with the cached prefab until an override copies them.
        auto node = std::make_shared<ObjectTemplate>(prefab_root(name, src, path));
        // Builder takes a node marked this way as the starting point for relative references in it
        // and below it.
        node->prefab_root = true;
        return node;
    }

    // A prefab file of several objects ({"objects": [...]}) puts them all at
    // the top of the scene, so levels share their camera, controls and player;
    // `set` paths then start at the scene root.
    std::vector<std::shared_ptr<const ObjectTemplate>> read_top(const Json& def, const Source& src) {
        // Definitions that are not a well-formed prefab use go to read_object, which reports what
        // is wrong with them.
        const Json* prefab = def.is_object() ? member(def, "prefab") : nullptr;
        if (!prefab || !prefab->is_string() || !valid_asset_name(prefab->get<std::string>()))
            return {read_object(def, src, "")};
        const std::string name = prefab->get<std::string>();
        // The parsed file is cached, so looking into it here does not cost read_object a second
        // read.
        const Json* several = member(prefab_file(name, src, name), "objects");
        if (!several) return {read_object(def, src, "")};
        for (const auto& [key, _] : def.items())
            if (key != "prefab" && key != "set")
                fail(src, name, "a prefab of several objects takes only \"set\", not \"" + key + "\"");
        if (!several->is_array()) fail(src, name, "prefab " + name + ".json: \"objects\" must be a list");
        ObjectTemplate group;
        const Source inner{"prefab " + name + ".json", src.prefab_depth + 1};
        try {
            for (const Json& o : *several) add_child(group, read_object(o, inner, ""), inner, "");
        } catch (const LoadError& e) {
            // Puts the place of use in front of the inner message, giving for example:
            // level1.json: object "common": prefab common.json: object "Player": unknown key
            // "tagg".
            fail(src, name, e.text);
        }
        if (const Json* set = member(def, "set")) apply_overrides(group, *set, src, name);
        return std::move(group.children);
    }

    // The name goes into a file path, so callers check it with valid_asset_name first. The
    // returned reference stays valid while nested prefabs are loaded, because inserting into a
    // std::map does not move its entries.
    const Json& prefab_file(const std::string& name, const Source& src, const std::string& path) {
        if (const auto it = m_files.find(name); it != m_files.end()) return it->second;
        Json file;
        std::string err;
        if (!read_json_file(m_prefab_dir / (name + ".json"), file, err)) fail(src, path, "prefab " + err);
        return m_files.emplace(name, std::move(file)).first->second;
    }

    const ObjectTemplate& prefab_root(const std::string& name, const Source& src, const std::string& path) {
        if (const auto it = m_prefabs.find(name); it != m_prefabs.end()) {
            if (!it->second) fail(src, path, "prefab \"" + name + "\" contains itself");
            return *it->second;
        }
        // The null marks this prefab as being read. If its own definition leads back here, the
        // lookup above finds the null and reports the loop instead of recursing.
        m_prefabs[name] = nullptr;
        const Json& file = prefab_file(name, src, path);
        if (member(file, "objects"))
            fail(src, path, "prefab " + name + ".json holds several objects and goes only at the top of a scene");
        const Json* root = member(file, "root");
        if (!root || !root->is_object()) fail(src, path, "prefab " + name + ".json: expected {\"root\": {...}}");
        std::shared_ptr<const ObjectTemplate> read;
        try {
            // The empty parent path makes object paths in messages start at the prefab's own root.
            read = read_object(*root, Source{"prefab " + name + ".json", src.prefab_depth + 1}, "");
        } catch (const LoadError& inner) {
            fail(src, path, inner.text);
        }
        // Replaces the null once the tree is complete, so later uses share it without reading the
        // definition again.
        m_prefabs[name] = read;
        return *read;
    }

    // A `set` changes copies of the nodes on its paths; every other node stays
    // shared with the prefab.
    void apply_overrides(ObjectTemplate& root, const Json& set, const Source& src, const std::string& path) {
        if (!set.is_object()) fail(src, path, "\"set\" must map paths to components");
        // Nodes already private to this override, by address. Child lists hold const nodes, so
        // this is also where the writable pointer comes from, and it keeps a second path through a
        // node from copying it again.
        std::unordered_map<const ObjectTemplate*, ObjectTemplate*> own{{&root, &root}};
        // The JSON library iterates keys in sorted order, so "A" is applied before "A/B". An
        // override that renames A therefore makes "A/B" a missing object.
        for (const auto& [target_path, comps] : set.items()) {
            ObjectTemplate* target = &root;
            std::size_t start = 0;
            // Walks one name at a time: "Body/Arm" gives "Body" from 0 to 4, then "Arm" from 5 to
            // 8, and start becomes 9 and ends the loop. Empty parts are skipped, so "" means the
            // root itself.
            while (start <= target_path.size()) {
                std::size_t end = target_path.find('/', start);
                if (end == std::string::npos) end = target_path.size();
                const std::string part = target_path.substr(start, end - start);
                start = end + 1;
                if (part.empty()) continue;
                // Among children that share a name, the first one is taken.
                auto slot = std::find_if(target->children.begin(), target->children.end(),
                                         [&](const auto& c) { return c->name == part; });
                if (slot == target->children.end())
                    fail(src, path, "override of a missing object \"" + target_path + "\"");
                if (!own.contains(slot->get())) {
                    // The parent is private by now, so its slot can be pointed at the copy. The
                    // copy's own children remain shared until a path enters them.
                    auto copy = std::make_shared<ObjectTemplate>(**slot);
                    own[copy.get()] = copy.get();
                    *slot = std::move(copy);
                }
                target = own.at(slot->get());
            }
            if (!comps.is_object()) fail(src, path, "override of \"" + target_path + "\" must be an object");
            // The text passed on closes and reopens the quotes that fail() puts around a path, so
            // a message reads: object "Door": set "Hinge": and then the fault.
            for (const auto& [type, fields] : comps.items())
                override_one(*target, type, fields, src, path + "\": set \"" + target_path);
        }
    }

    void override_one(ObjectTemplate& target, const std::string& type, const Json& fields, const Source& src,
                      const std::string& where) {
        if (!fields.is_object()) fail(src, where, type + ": expected an object of fields");
        // "object" is reserved for the node's own plain keys, so a component type registered under
        // that name could not be overridden.
        if (type == "object") {
            for (const auto& [key, _] : fields.items())
                if (!k_plain_keys.contains(key)) fail(src, where, "object." + key + ": unknown field");
            read_plain(target, fields, src, where);
            return;
        }
        // Finds the first component of the type; a second one of the same type on the object is
        // out of reach of "set".
        const auto comp = std::find_if(target.components.begin(), target.components.end(),
                                       [&](const ComponentTemplate& c) { return c.type->name == type; });
        if (comp == target.components.end()) fail(src, where, "override of a missing component " + type);
        for (const auto& [key, value] : fields.items()) set_field(*comp, key, value, src, where);
    }

    // Rows of characters, top row first, each placing its legend entry in a
    // cell; see docs/scenes.md.
    void read_grid(ObjectTemplate& node, const Json& grid, const Source& src, const std::string& path) {
        const std::string where = path + "/grid";
        if (!grid.is_object()) fail(src, where, "expected {\"rows\": [...], \"legend\": {...}}");
        for (const auto& [key, _] : grid.items())
            if (!k_grid_keys.contains(key)) fail(src, where, "unknown key \"" + key + "\"");
        Vec2 cell{1.0f};
        read_key(grid, "cell", cell, src, where);
        if (!(cell.x > 0.0f && cell.y > 0.0f)) fail(src, where, "\"cell\": sizes must be above 0");
        Vec3 origin{0.0f};
        read_key(grid, "origin", origin, src, where);
        std::string stretch;
        read_key(grid, "stretch", stretch, src, where);

        const Json* legend = member(grid, "legend");
        if (!legend || !legend->is_object()) fail(src, where, "\"legend\" must map characters to objects");
        std::map<char, std::shared_ptr<const ObjectTemplate>> entries;
        for (const auto& [key, def] : legend->items()) {
            // The size is in bytes, so a character outside ASCII, which takes two or more bytes in
            // UTF-8, is refused as a key. Space and '.' are taken as empty cells.
            if (key.size() != 1 || key == " " || key == ".")
                fail(src, where, "legend key \"" + key + "\" must be one character other than space and '.'");
            // Each entry is read once, and place() then copies its top node for every cell that
            // uses it.
            entries[key[0]] = read_object(def, src, where);
        }

        const Json* rows = member(grid, "rows");
        if (!rows || !rows->is_array()) fail(src, where, "\"rows\" must be a list of texts");
        for (std::size_t r = 0; r < rows->size(); ++r) {
            const Json& row = (*rows)[r];
            if (!row.is_string()) fail(src, where, "row " + std::to_string(r + 1) + ": expected a text");
            const std::string& line = row.get_ref<const std::string&>();
            // Rows are written top first but y grows upwards: of three rows, the first gets 2 and
            // the last gets 0.
            const std::size_t from_bottom = rows->size() - 1 - r;
            for (std::size_t c = 0; c < line.size();) {
                const char ch = line[c];
                if (ch == ' ' || ch == '.') {
                    ++c;
                    continue;
                }
                const auto entry = entries.find(ch);
                if (entry == entries.end())
                    fail(src, where,
                         "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                             ": no legend entry for '" + std::string(1, ch) + "'");
                // Characters listed in "stretch" merge with equal neighbours to their right. With
                // "#" listed, "..###" makes one object at column 2 with a run of 3; otherwise it
                // makes three objects. Runs do not merge across rows.
                std::size_t run = 1;
                if (stretch.find(ch) != std::string::npos)
                    while (c + run < line.size() && line[c + run] == ch) ++run;
                add_child(node, place(*entry->second, cell, origin, c, from_bottom, run), src, path);
                // Skips the whole run, so its remaining cells do not produce objects of their own.
                c += run;
            }
        }
    }

    // Places one entry, centred on its run: column 2 with a run of 3 gives a centre of 2 + 0.5 * 2
    // = 3, the middle of columns 2 to 4. The entry's own position is added as an offset from
    // there.
    static std::shared_ptr<const ObjectTemplate> place(const ObjectTemplate& entry, Vec2 cell, Vec3 origin,
                                                       std::size_t column, std::size_t row, std::size_t run) {
        auto node = std::make_shared<ObjectTemplate>(entry);
        // Column and bottom-based row make the name distinct within an entry, as in "Wall_2_0", so
        // references can address one cell's object.
        node->name = entry.name + "_" + std::to_string(column) + "_" + std::to_string(row);
        const float centre = static_cast<float>(column) + 0.5f * static_cast<float>(run - 1);
        node->position = origin + Vec3(centre * cell.x, static_cast<float>(row) * cell.y, 0.0f) +
                         entry.position.value_or(Vec3(0.0f));
        if (run > 1) {
            // Widens by the number of cells, so an entry one cell wide covers the run exactly. For
            // a single cell the scale stays as the entry had it, set or not.
            node->scale = entry.scale.value_or(Vec3(1.0f));
            node->scale->x *= static_cast<float>(run);
        }
        return node;
    }

    const Registry& m_registry;
    std::filesystem::path m_prefab_dir;
    // Null while a prefab is being read, so one that contains itself is caught.
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> m_prefabs;
    std::map<std::string, Json> m_files; // each prefab file as read, once per load
};

// Makes objects from templates and resolves their references once all exist.
class Builder final : public RefSink {
public:
    Builder(Scene& scene, std::string file) : m_scene(scene), m_file(std::move(file)) {}

    // Remaps references into the original object onto the copy being built.
    void set_copy_origin(std::string origin_path) { m_copy_origin = std::move(origin_path); }

    // Builds a node and then its children, depth first. `base` is the nearest prefab root above,
    // or null, and `origin` is the node's path in the tree it was defined in, which a later copy
    // needs to remap its references.
    Object& build(const std::shared_ptr<const ObjectTemplate>& node, Object* parent, Object* base,
                  const std::string& origin) {
        Object& obj = m_scene.create_object(node->name, parent);
        // When copying, the first object made is the top of the copy; later calls find the root
        // already set.
        if (!m_copy_origin.empty() && !m_copy_root) m_copy_root = &obj;
        // Changed before the components are added, so a prefab root's own relative references also
        // start from itself.
        if (node->prefab_root) base = &obj;
        if (node->tag) obj.set_tag(*node->tag);
        if (node->layer) obj.set_layer(*node->layer);
        if (node->position) obj.transform().set_local_position(*node->position);
        if (node->rotation) obj.transform().set_local_rotation(from_euler(*node->rotation));
        if (node->scale) obj.transform().set_local_scale(*node->scale);
        if (node->active) obj.set_active(*node->active);
        for (const ComponentTemplate& c : node->components) add_component(obj, c, base);
        // Holding the template here keeps it alive after the reader is gone, so the object can be
        // copied at any later time.
        obj.set_source(std::make_shared<ObjectSource>(ObjectSource{node, origin}));
        for (const auto& child : node->children) build(child, &obj, base, origin + "/" + child->name);
        return obj;
    }

    void defer(std::string path, std::function<std::string(Object*)> assign) override {
        // Base and field are stored with the reference because both members will have moved on to
        // other components by the time resolve() runs.
        m_refs.push_back({std::move(path), std::move(assign), m_base, m_field});
    }

    void defer_check(std::function<std::string()> check) override { m_checks.push_back({std::move(check), m_field}); }

    // The order matters: references are assigned first, then checks may rely on them, and on_built
    // runs last. A failed reference or check throws before any component has had its on_built
    // call.
    void resolve() {
        for (auto& r : m_refs) {
            Object* found = lookup(r.path, r.base);
            if (!found) throw LoadError{where(r.field) + ": reference to a missing object \"" + r.path + "\""};
            const std::string err = r.assign(found);
            if (!err.empty()) throw LoadError{where(r.field) + ": \"" + r.path + "\": " + err};
        }
        for (const auto& c : m_checks)
            if (const std::string err = c.check(); !err.empty()) throw LoadError{where(c.field) + ": " + err};
        for (Component* c : m_components) c->on_built();
    }

private:
    // The field being set, named in a message only when something is wrong.
    struct FieldAt {
        const Object* object = nullptr;
        // Both names belong to the registry's entry for the type, which has to outlive the queued
        // references.
        const std::string* type = nullptr;
        const std::string* field = nullptr;
    };
    struct Ref {
        std::string path;
        std::function<std::string(Object*)> assign;
        Object* base;
        FieldAt field;
    };
    struct Check {
        std::function<std::string()> check;
        FieldAt field;
    };

    std::string where(const FieldAt& at) const {
        return m_file + ": object \"" + at.object->path() + "\": " + *at.type + "." + *at.field;
    }

    // Inside a prefab, "Door" is looked up below the prefab's root and "" is that root, while
    // "/Door" starts at the top of the scene. Without a base, both forms start at the top.
    Object* lookup(std::string path, Object* base) const {
        const bool absolute = !path.empty() && path.front() == '/';
        if (absolute) path.erase(0, 1);
        if (!absolute && base) return path.empty() ? base : base->find_child(path);
        // In a copy of "Yard/Gate", the path "Yard/Gate/Lock" leads to the copy's own Lock. The
        // added slash keeps "Yard/Gatehouse" from matching, and paths outside the original still
        // lead to the scene's objects.
        if (m_copy_root) {
            if (path == m_copy_origin) return m_copy_root;
            if (path.starts_with(m_copy_origin + "/"))
                return m_copy_root->find_child(path.substr(m_copy_origin.size() + 1));
        }
        return m_scene.find(path);
    }

    void add_component(Object& obj, const ComponentTemplate& c, Object* base) {
        std::unique_ptr<Component> comp = c.type->create();
        if (c.enabled) comp->set_enabled(*c.enabled);
        m_base = base;
        for (const auto& [field, value] : c.fields) {
            // Set before apply, because defer and defer_check store it with whatever the field
            // queues.
            m_field = {&obj, &c.type->name, &field->name};
            const std::string err = field->apply(*comp, value, *this);
            if (!err.empty()) throw LoadError{where(m_field) + ": " + err};
        }
        // Queued references point at fields inside the component. Moving the unique_ptr leaves the
        // component itself where it is, so those addresses still hold.
        m_components.push_back(&obj.add_component(std::move(comp), c.type->name));
    }

    Scene& m_scene;
    std::string m_file;
    std::string m_copy_origin;
    Object* m_copy_root = nullptr;
    Object* m_base = nullptr;
    FieldAt m_field;
    std::vector<Ref> m_refs;
    std::vector<Check> m_checks;
    // In build order, so on_built reaches an object's components before those of its children.
    std::vector<Component*> m_components;
};

// Builds from the template kept at load time, not from the live object, so changes made to the
// original since then are not carried over. An object without a source gives null.
Object* build_copy(Scene& scene, const Object& original, Object* parent) {
    const auto& src = original.source();
    if (!src) return nullptr;
    Builder builder(scene, "copy of \"" + original.path() + "\"");
    builder.set_copy_origin(src->origin_path);
    scene.begin_build();
    Object* made = nullptr;
    try {
        made = &builder.build(src->node, parent, nullptr, src->origin_path);
        builder.resolve();
    } catch (const LoadError& e) {
        scene.engine().log().error(e.text);
        // resolve() fails when the objects already exist, so the finished copy is taken out of the
        // scene again and the caller gets null.
        if (made) scene.destroy(*made);
        made = nullptr;
    }
    // Reached on success and failure alike, so begin_build is always matched once a LoadError has
    // been handled.
    scene.end_build();
    return made;
}

bool build_objects(Scene& scene, const Json& objects, const std::string& file, std::string& error) {
    try {
        TemplateReader reader(scene.engine().registry(), scene.engine().asset_dir() / "prefabs");
        // The whole file is read and checked before the first object is made; after this, field
        // values, references and checks can still fail.
        const auto roots = reader.read_scene(objects, file);
        Builder builder(scene, file);
        // A root's name starts its origin path, matching the scene paths that lookup() compares
        // when the object is copied.
        for (const auto& root : roots) builder.build(root, nullptr, nullptr, root->name);
        builder.resolve();
    } catch (const LoadError& e) {
        error = e.text;
        return false;
    } catch (const Json::exception& e) {
        // A field reader that indexed its data unchecked: still a bad file, not a crash.
        error = file + ": bad data: " + e.what();
        return false;
    }
    scene.set_instantiate_hook(build_copy);
    return true;
}

} // namespace

// Accepts 1 to 64 letters, digits, '_' and '-'. Dots and slashes are refused, so a name such as
// "../menu" cannot lead out of the asset folder it is joined to.
bool valid_asset_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

bool parse_json_text(std::string_view text, Json& out, std::string& error) {
    if (text.size() > k_max_scene_file_bytes) {
        error = "larger than " + std::to_string(k_max_scene_file_bytes / (1024 * 1024)) + " MB";
        return false;
    }
    try {
        // The tree is written straight into `out`, so after a failure it may hold part of the
        // document and should not be used.
        DepthLimitedParser parser(out);
        if (!Json::sax_parse(text, &parser)) {
            error = "nesting deeper than " + std::to_string(k_max_json_depth);
            return false;
        }
    } catch (const Json::exception& e) {
        error = std::string("bad JSON: ") + e.what();
        return false;
    }
    return true;
}

bool read_json_file(const std::filesystem::path& file, Json& out, std::string& error) {
    const std::string label = file.filename().string();
    std::error_code ec;
    // The error_code form reports a missing file through `ec` instead of throwing.
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = label + ": cannot be read";
        return false;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > k_max_scene_file_bytes) {
        error = label + ": larger than " + std::to_string(k_max_scene_file_bytes / (1024 * 1024)) + " MB";
        return false;
    }
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cuts the buffer to what was really read; otherwise a file that shrank after its size was
    // taken would end in zero bytes and fail to parse.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!parse_json_text(text, out, error)) {
        error = label + ": " + error;
        return false;
    }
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
    const Json* objects = member(doc, "objects");
    if (!objects) {
        error = file + ": expected {\"objects\": [...]}";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(engine, name);
    // Systems go in before any object exists, so they are already in the scene when components are
    // added.
    for (const auto& install : installers) install(*scene);
    // Nothing here calls end_build, so the caller receives a scene whose build is still open.
    scene->begin_build();
    // On failure the unique_ptr destroys the partly built scene, and `error` already holds the
    // reason.
    if (!build_objects(*scene, *objects, file, error)) return nullptr;
    return scene;
}

} // namespace engine
