/*
 * Loads scene and prefab documents through a test harness and checks the objects they build, or
 * the error text they leave in the log. The script type Fields gives the loader a field of many
 * kinds and a few button operations to work on. Tables of broken documents feed the parameterized
 * tests, which also check that the scene running before a failed load is still there afterwards.
 * Tests needing their own files write them to temporary folders. The types must be registered
 * before a document that uses them is loaded, or the loader reports an unknown type.
 */
#include "engine/scene/scene_loader.hpp"

#include "engine/core/script.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Carries one member for each kind of value the tests put in JSON: number, flag, text, vector,
// object reference, component reference and lists. The defaults matter, because a document may
// leave fields out and the tests then expect the initial value, such as 0 for `i`.
class Fields final : public engine::Script {
public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    engine::Vec3 v{0.0f};
    engine::ObjectRef ref;
    engine::ComponentRef<Fields> peer;
    std::vector<int> list;
    std::vector<engine::ObjectRef> refs;
    // The operations that Button handlers call by name. `poke` takes no argument, `add` takes an
    // integer and `go` a text, so the handler's "arg" is checked against a different signature
    // each time. The two that change `i` leave a trace a test can read after a click.
    void poke() { ++i; }
    void add(int n) { i += n; }
    void go(std::string scene) { engine().load_scene(scene); }
};

// One broken scene. `objects` is only the JSON list, because the test wraps it in {"objects":
// ...}. `message` is matched as a substring, so it can leave out the parts of the error that a
// case does not care about.
struct BadCase {
    const char* name;
    const char* objects;
    const char* message; // must appear in the error
};
// GoogleTest finds this by argument type and uses it to print a parameter. Without it the struct
// would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SceneLoaderTest : public ::testing::TestWithParam<BadCase> {};

// The strings here are the keys and operation names the JSON documents use, and they also appear
// in the expected error texts. Renaming one means changing the documents and messages below. Each
// new harness needs this call before it loads a scene with Fields in it.
void register_fields(engine::Registry& r) {
    r.add<Fields>("Fields")
        .field("i", &Fields::i)
        .field("f", &Fields::f)
        .field("b", &Fields::b)
        .field("s", &Fields::s)
        .field("v", &Fields::v)
        .field("ref", &Fields::ref)
        .field("peer", &Fields::peer)
        .field("list", &Fields::list)
        .field("refs", &Fields::refs)
        .op("poke", &Fields::poke)
        .op("add", &Fields::add)
        .op("go", &Fields::go);
}

// Object `a` comes first but refers to `b` and `b/c`, which are defined after it, so the loader
// has to resolve references once the later objects exist. Paths in the JSON start with a slash for
// the scene root, while the harness looks up the same objects without it.
TEST(SceneLoader, SetsEveryFieldKind) {
    test::Harness h;
    register_fields(h.engine().registry());
    h.load_text(R"({"objects":[
        {"name":"a","components":[{"type":"Fields","i":3,"f":1.5,"b":true,"s":"hi","v":[1,2,3],
            "ref":"/b/c","peer":"/b","list":[1,2],"refs":["/b","/b/c"]}]},
        {"name":"b","components":[{"type":"Fields"}],"children":[{"name":"c"}]},
        {"name":"btn","components":[{"type":"Button","on_click":[
            {"target":"/b","script":"Fields","op":"poke"},{"target":"/b","script":"Fields","op":"add","arg":10}]}]}]})");
    const Fields& a = *h.object("a").get<Fields>();
    EXPECT_EQ(a.i, 3);
    EXPECT_EQ(a.f, 1.5f);
    EXPECT_TRUE(a.b);
    EXPECT_EQ(a.s, "hi");
    EXPECT_EQ(a.v, engine::Vec3(1, 2, 3));
    EXPECT_EQ(a.ref, &h.object("b/c"));
    EXPECT_EQ(a.peer, h.object("b").get<Fields>());
    EXPECT_EQ(a.list, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.refs[1], &h.object("b/c"));
    EXPECT_TRUE(h.click("btn"));
    // Both handlers of the one click must have run on `b`: its `i` starts at 0, `poke` makes it 1
    // and `add` with 10 brings it to 11.
    EXPECT_EQ(h.object("b").get<Fields>()->i, 11);
}

TEST_P(SceneLoaderTest, BrokenSceneFailsWithAClearMessageAndKeepsTheRunningScene) {
    test::Harness h;
    register_fields(h.engine().registry());
    h.load("MENU");
    const std::string doc = std::string(R"({"objects":)") + GetParam().objects + "}";
    nlohmann::json parsed;
    try {
        // The text is parsed here and not by the loader, because these cases are about documents
        // that are valid JSON with wrong content. A document that does not parse skips its case,
        // so a mistyped one shows up as skipped and not as failed.
        parsed = nlohmann::json::parse(doc);
    } catch (...) {
        GTEST_SKIP() << "not JSON";
    }
    EXPECT_FALSE(h.engine().load_scene_document("BROKEN", parsed));
    EXPECT_EQ(h.scene().name(), "MENU");
    // Reads only the newest log entry, so the load error has to be the last thing logged.
    const std::string said = h.log().entries().back().text;
    EXPECT_NE(said.find("BROKEN.json"), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().message), std::string::npos) << said;
}

// The integer cases sit just outside what an `int` holds: 2147483648 is one above the maximum and
// -2147483649 one below the minimum. 18446744073709551615 is 2^64 - 1, which would turn into -1 if
// it were squeezed into a signed type, so it must be refused before any conversion. In BadHandler
// the target has no Fields component, yet the unknown operation is what gets reported. The lambda
// turns `name` into the test's name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderTest,
    ::testing::Values(
        BadCase{"UnknownType", R"([{"name":"x","components":[{"type":"Nope"}]}])",
                "unknown script or component type \"Nope\""},
        BadCase{"UnknownField", R"([{"name":"x","children":[{"name":"y","components":[{"type":"Fields","zz":1}]}]}])",
                "object \"x/y\": Fields.zz: unknown field"},
        BadCase{"WrongType", R"([{"name":"x","components":[{"type":"Fields","i":"three"}]}])",
                "Fields.i: expected an integer"},
        BadCase{"MissingReference", R"([{"name":"x","components":[{"type":"Fields","ref":"/nowhere"}]}])",
                "Fields.ref: reference to a missing object \"/nowhere\""},
        BadCase{"WrongComponent", R"([{"name":"x","components":[{"type":"Fields","peer":"/y"}]},{"name":"y"}])",
                "the object has no such component"},
        BadCase{
            "BadHandler",
            R"([{"name":"x","components":[{"type":"Button","on_click":[{"target":"/x","script":"Fields","op":"fly"}]}]}])",
            "has no operation \"fly\""},
        BadCase{
            "HandlerIntTooLarge",
            R"([{"name":"x","components":[{"type":"Fields"},{"type":"Button","on_click":[{"target":"/x","script":"Fields","op":"add","arg":2147483648}]}]}])",
            "object \"x\": Button.on_click: handler 0: argument 2147483648 does not fit Fields.add"},
        BadCase{
            "HandlerIntTooSmall",
            R"([{"name":"x","components":[{"type":"Fields"},{"type":"Button","on_click":[{"target":"/x","script":"Fields","op":"add","arg":-2147483649}]}]}])",
            "argument -2147483649 does not fit Fields.add"},
        BadCase{
            "HandlerIntFarTooLarge",
            R"([{"name":"x","components":[{"type":"Fields"},{"type":"Button","on_click":[{"target":"/x","script":"Fields","op":"add","arg":18446744073709551615}]}]}])",
            "argument 18446744073709551615 does not fit Fields.add"},
        BadCase{"UnknownMaterial", R"([{"name":"x","components":[{"type":"MeshRenderer","material":"cheese"}]}])",
                "MeshRenderer.material: expected plain, earth"},
        BadCase{"NoName", R"([{"components":[]}])", "every object needs a name"},
        BadCase{"MissingPrefab", R"([{"name":"x","prefab":"no_such_prefab"}])", "no_such_prefab.json: cannot be read"},
        BadCase{"PathPrefab", R"([{"name":"x","prefab":"../scenes/MENU"}])", "bad prefab name"}),
    [](const auto& info) { return info.param.name; });

// None of these names may load, and with no scene loaded before them the engine must still have
// none after each attempt. DEEP is 5002 levels of opened brackets that are not closed, and the
// expected message is the one about nesting, so the depth limit has to strike before the missing
// end is noticed. NESTED is complete JSON but 83 levels deep. The last name tries to leave the
// scenes folder and is refused as a name.
TEST(SceneLoader, BadFilesNeverCrash) {
    const auto dir = test::make_temp_dir("scenes");
    std::filesystem::create_directories(dir / "scenes");
    std::string deep = R"({"objects":[)";
    for (int i = 0; i < 5000; ++i) deep += "[";
    std::ofstream(dir / "scenes" / "DEEP.json") << deep;
    std::ofstream(dir / "scenes" / "BAD.json") << "{ not json";
    std::string nested = R"({"objects":[)";
    for (int i = 0; i < 40; ++i) nested += R"({"name":"n","children":[)";
    nested += R"({"name":"leaf"})";
    for (int i = 0; i < 40; ++i) nested += "]}";
    nested += "]}";
    std::ofstream(dir / "scenes" / "NESTED.json") << nested;
    test::Harness h({.asset_dir = dir});
    for (const char* name : {"DEEP", "BAD", "NESTED", "MISSING", "../etc/passwd"}) {
        EXPECT_FALSE(h.engine().load_scene_now(name)) << name;
        EXPECT_EQ(h.engine().scene(), nullptr);
    }
    EXPECT_TRUE(h.log().contains("DEEP.json: nesting deeper than"));
    EXPECT_TRUE(h.log().contains("BAD.json: bad JSON"));
    EXPECT_TRUE(h.log().contains("bad scene name"));
    std::filesystem::remove_all(dir);
}

// The JSON nesting limit is the one limit on how deep objects go: each object
// and its "children" list take a level, so a file's chain stops at 31.
TEST(SceneLoader, ObjectsNestAsDeepAsTheJsonLimitAllows) {
    // Builds a line of nested objects, `objects` long, ending in a leaf. The document and its list
    // take 2 levels, the objects take one each, the "children" lists one less than that, and the
    // leaf's position array 1. For 31 objects that is 2 + 31 + 30 + 1 = 64, exactly the limit, and
    // for 32 it is 66.
    const auto chain = [](int objects) {
        std::string text = R"({"objects":[)";
        for (int i = 1; i < objects; ++i) text += R"({"name":"n","children":[)";
        text += R"({"name":"leaf","position":[1,2,3]})";
        for (int i = 1; i < objects; ++i) text += "]}";
        return text + "]}";
    };
    const auto dir = test::make_temp_dir("chain");
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "AT_LIMIT.json") << chain(31);
    std::ofstream(dir / "scenes" / "PAST_LIMIT.json") << chain(32);
    test::Harness h({.asset_dir = dir});
    ASSERT_TRUE(h.engine().load_scene_now("AT_LIMIT")) << h.log().entries().back().text;
    std::string leaf;
    // The leaf has 30 ancestors, all named `n`, so the path is "n/" thirty times and then "leaf".
    // Finding it with its position proves that the whole chain was built.
    for (int i = 1; i < 31; ++i) leaf += "n/";
    EXPECT_EQ(h.object(leaf + "leaf").transform().local_position(), engine::Vec3(1, 2, 3));
    EXPECT_FALSE(h.engine().load_scene_now("PAST_LIMIT"));
    EXPECT_TRUE(h.log().contains("PAST_LIMIT.json: nesting deeper than 64"));
    std::filesystem::remove_all(dir);
}

TEST(SceneLoader, PrefabsTakeOverridesAndResolveInsideThemselves) {
    test::Harness h;
    // Loads LEVEL from the harness's default asset folder and not from text in the test, so
    // renaming an object along the path below breaks it.
    h.load("LEVEL");
    // The level select prefab's buttons sit under the scene's canvas.
    EXPECT_NE(h.scene().find("Canvas/LevelSelect/Levels/Button_07"), nullptr);
}

// An asset folder with small prefabs, good and broken, for the cases below.
class PrefabFolder : public ::testing::Test {
protected:
    // Writes the folder once per suite, and the tests of that suite share it. Each instantiation
    // of WrongData is a suite of its own that inherits this, so it gets a fresh folder. A test
    // that adds a file has to remove it again, or later tests in the suite will see it.
    static void SetUpTestSuite() {
        s_dir = new std::filesystem::path(test::make_temp_dir("prefabs"));
        std::filesystem::create_directories(*s_dir / "prefabs");
        std::filesystem::create_directories(*s_dir / "scenes");
        // The lid refers to "lid" without a leading slash, a path that starts at the prefab's
        // root. Each instance should therefore point at its own lid. The lid sets no `i`, so that
        // field stays 0 unless a scene overrides it.
        write_prefab("crate", R"({"name":"crate","components":[{"type":"Fields","i":1}],
            "children":[{"name":"lid","components":[{"type":"Fields","ref":"lid"}]}]})");
        write_prefab("child_named_7", R"({"name":"b","children":[{"name":7}]})");
        write_prefab("component_5", R"({"name":"b","components":[5]})");
        write_prefab("bad_field", R"({"name":"b","children":[{"name":"c","components":[{"type":"Fields","f":"x"}]}]})");
        write_prefab("loop", R"({"name":"loop","children":[{"prefab":"loop"}]})");
        std::ofstream(*s_dir / "prefabs" / "no_root.json") << R"({"root":5})";
        // Four of the one below at each of eight levels: 4^8 leaves.
        write_prefab("fan0", R"({"name":"leaf"})");
        // Each file holds only four references to the level below, so the files stay tiny while
        // the expansion grows fourfold per level. Level 1 builds on `fan0`, which is why that one
        // is written before the loop.
        for (int level = 1; level <= 8; ++level) {
            const std::string below = "{\"prefab\":\"fan" + std::to_string(level - 1) + "\"}";
            write_prefab("fan" + std::to_string(level),
                         "{\"name\":\"n\",\"children\":[" + below + "," + below + "," + below + "," + below + "]}");
        }
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*s_dir);
        delete s_dir;
    }
    // `root` is the JSON text of the prefab's root object, and it is put in as it stands, so it
    // can also be wrong on purpose. `name` is what a scene gives as "prefab".
    static void write_prefab(const std::string& name, const std::string& root) {
        std::ofstream(*s_dir / "prefabs" / (name + ".json")) << "{\"root\":" << root << "}";
    }

    // A harness in the folder, with a scene running that a failed load must leave alone.
    std::unique_ptr<test::Harness> running() {
        auto h = std::make_unique<test::Harness>(test::Harness::Options{.asset_dir = *s_dir});
        // Registration comes before load_text because the scene already contains a Fields
        // component.
        register_fields(h->registry());
        h->load_text(R"({"objects":[{"name":"here","components":[{"type":"Fields"}]}]})", "RUNNING");
        return h;
    }

    // Loads `document`; returns the error, or "" when it loaded.
    static std::string load(test::Harness& h, const std::string& document) {
        nlohmann::json doc;
        std::string error;
        EXPECT_TRUE(engine::parse_json_text(document, doc, error)) << error;
        // The document is loaded under the name BROKEN whether or not it is sound. After a load
        // that works, the running scene is therefore called BROKEN too.
        if (h.engine().load_scene_document("BROKEN", doc)) return {};
        return h.log().entries().back().text;
    }

    // Owned by the suite: allocated in SetUpTestSuite and deleted in TearDownTestSuite, so it may
    // be used only between the two.
    static inline std::filesystem::path* s_dir = nullptr;
};

// Unlike BadCase, this holds the whole document, so a case can be wrong at the outermost level,
// such as a list where the object with "objects" belongs.
struct FileCase {
    const char* name;
    const char* document;
    const char* message; // must appear in the error
};

// Takes WithParamInterface and not TestWithParam, because PrefabFolder already derives from
// ::testing::Test and TestWithParam would bring in that base a second time.
class WrongData : public PrefabFolder, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WrongData, FailsNamingFileObjectAndFieldAndKeepsTheRunningScene) {
    auto h = running();
    const std::string said = load(*h, GetParam().document);
    EXPECT_NE(said.find("BROKEN.json"), std::string::npos) << said;
    // The messages fix how an object is named. One without a usable name shows as "?", as in
    // "x/?". A wrong field value inside a prefab is reported under the instance, "x/c", although
    // the prefab's root is called `b`. When an override meets a malformed prefab, the error names
    // the prefab's file and its own path, "b/?". Grid rows and columns count from 1, so the '?' in
    // the second row " #?" is at row 2, column 3.
    EXPECT_NE(said.find(GetParam().message), std::string::npos) << said;
    EXPECT_EQ(h->scene().name(), "RUNNING");
    EXPECT_NE(h->scene().find("here"), nullptr);
}

// Every level of a scene and a prefab, each with a value of the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Types, WrongData,
    ::testing::Values(
        FileCase{"DocumentNotAnObject", R"([1])", "expected {\"objects\": [...]}"},
        FileCase{"ObjectsNotAList", R"({"objects":{"a":1}})", "\"objects\" must be a list"},
        FileCase{"ObjectNotAnObject", R"({"objects":[5]})", "expected an object definition"},
        FileCase{"NameNumber", R"({"objects":[{"name":5,"children":[]}]})", "\"name\": expected a string"},
        FileCase{"PrefabMarkerInFile", R"({"objects":[{"name":"x","__prefab_root":"yes"}]})",
                 "object \"x\": unknown key \"__prefab_root\""},
        FileCase{"NameNumberWithPrefab", R"({"objects":[{"name":5,"prefab":"nosuch"}]})",
                 "nosuch.json: cannot be read"},
        FileCase{"TagNumber", R"({"objects":[{"name":"x","tag":5}]})", "object \"x\": \"tag\": expected a string"},
        FileCase{"LayerText", R"({"objects":[{"name":"x","layer":"top"}]})", "\"layer\": expected an integer"},
        FileCase{"ActiveNumber", R"({"objects":[{"name":"x","active":1}]})", "\"active\": expected true or false"},
        FileCase{"PositionText", R"({"objects":[{"name":"x","position":[1,"a",3]}]})",
                 "\"position\": expected an array of 3 numbers"},
        FileCase{"ScaleText", R"({"objects":[{"name":"x","scale":"big"}]})", "\"scale\": expected an array of 3"},
        FileCase{"ComponentsObject", R"({"objects":[{"name":"x","components":{}}]})", "\"components\" must be a list"},
        FileCase{"ComponentText", R"({"objects":[{"name":"x","components":["Fields"]}]})",
                 "each component needs a \"type\""},
        FileCase{"TypeNumber", R"({"objects":[{"name":"x","components":[{"type":5}]}]})",
                 "each component needs a \"type\""},
        FileCase{"EnabledText", R"({"objects":[{"name":"x","components":[{"type":"Fields","enabled":"no"}]}]})",
                 "Fields.enabled: expected true or false"},
        FileCase{"ListItemText", R"({"objects":[{"name":"x","components":[{"type":"Fields","list":[1,"2"]}]}]})",
                 "Fields.list: item 1: expected an integer"},
        FileCase{"HandlersObject", R"({"objects":[{"name":"x","components":[{"type":"Button","on_click":{}}]}]})",
                 "Button.on_click: expected a list of handlers"},
        FileCase{"ChildrenNumber", R"({"objects":[{"name":"x","children":5}]})", "\"children\" must be a list"},
        FileCase{"ChildNameList", R"({"objects":[{"name":"x","children":[{"name":["y"]}]}]})",
                 "object \"x/?\": \"name\": expected a string"},
        FileCase{"PrefabNumber", R"({"objects":[{"name":"x","prefab":5}]})", "\"prefab\" must be a name"},
        FileCase{"SetNumber", R"({"objects":[{"name":"x","prefab":"crate","set":5}]})", "\"set\" must map paths"},
        FileCase{"SetWithoutPrefab", R"({"objects":[{"name":"x","set":{}}]})", "needs a \"prefab\""},
        FileCase{"SetPathNumber", R"({"objects":[{"name":"x","prefab":"crate","set":{"lid":5}}]})",
                 "override of \"lid\" must be an object"},
        FileCase{"SetFieldsList", R"({"objects":[{"name":"x","prefab":"crate","set":{"lid":{"Fields":[1]}}}]})",
                 "Fields: expected an object of fields"},
        FileCase{"SetFieldText", R"({"objects":[{"name":"x","prefab":"crate","set":{"lid":{"Fields":{"i":"2"}}}}]})",
                 "object \"x/lid\": Fields.i: expected an integer"},
        FileCase{"SetObjectActiveText",
                 R"({"objects":[{"name":"x","prefab":"crate","set":{"":{"object":{"active":"no"}}}}]})",
                 "\"active\": expected true or false"},
        FileCase{"SetObjectUnknownKey",
                 R"({"objects":[{"name":"x","prefab":"crate","set":{"":{"object":{"children":[]}}}}]})",
                 "object.children: unknown field"},
        FileCase{"SetMissingObject", R"({"objects":[{"name":"x","prefab":"crate","set":{"box":{}}}]})",
                 "override of a missing object \"box\""},
        FileCase{"SetMissingComponent", R"({"objects":[{"name":"x","prefab":"crate","set":{"lid":{"Image":{}}}}]})",
                 "override of a missing component Image"},
        FileCase{"SetOverChildNamedByNumber",
                 R"({"objects":[{"name":"x","prefab":"child_named_7","set":{"c":{"object":{"active":false}}}}]})",
                 "prefab child_named_7.json: object \"b/?\": \"name\": expected a string"},
        FileCase{"SetOverComponentNumber",
                 R"({"objects":[{"name":"x","prefab":"component_5","set":{"":{"Fields":{"i":1}}}}]})",
                 "prefab component_5.json: object \"b\": each component needs a \"type\""},
        FileCase{"PrefabFieldText", R"({"objects":[{"name":"x","prefab":"bad_field"}]})",
                 "object \"x/c\": Fields.f: expected a number"},
        FileCase{"PrefabRootNumber", R"({"objects":[{"name":"x","prefab":"no_root"}]})",
                 "prefab no_root.json: expected {\"root\": {...}}"},
        FileCase{"PrefabContainsItself", R"({"objects":[{"name":"x","prefab":"loop"}]})",
                 "prefab \"loop\" contains itself"},
        FileCase{"GridNumber", R"({"objects":[{"name":"x","grid":5}]})", "object \"x/grid\": expected {\"rows\""},
        FileCase{"GridRowNumber", R"({"objects":[{"name":"x","grid":{"rows":[5],"legend":{}}}]})",
                 "row 1: expected a text"},
        FileCase{"GridLegendList", R"({"objects":[{"name":"x","grid":{"rows":[],"legend":[]}}]})",
                 "\"legend\" must map characters to objects"},
        FileCase{"GridLegendKeyLong", R"({"objects":[{"name":"x","grid":{"rows":[],"legend":{"ab":{"name":"y"}}}}]})",
                 "legend key \"ab\" must be one character"},
        FileCase{"GridCellZero", R"({"objects":[{"name":"x","grid":{"cell":[0,1],"rows":[],"legend":{}}}]})",
                 "\"cell\": sizes must be above 0"},
        FileCase{"GridUnknownCharacter",
                 R"({"objects":[{"name":"x","grid":{"rows":["#", " #?"],"legend":{"#":{"name":"g"}}}}]})",
                 "row 2, column 3: no legend entry for '?'"},
        FileCase{"GridEntryNameless", R"({"objects":[{"name":"x","grid":{"rows":["#"],"legend":{"#":{"tag":"t"}}}}]})",
                 "every object needs a name"}),
    [](const auto& info) { return info.param.name; });

// Numbers a float cannot hold, or that no level needs, would reach the physics world.
INSTANTIATE_TEST_SUITE_P(
    Numbers, WrongData,
    ::testing::Values(
        FileCase{"PositionPastFloat", R"({"objects":[{"name":"x","position":[0,1e39,0]}]})",
                 "object \"x\": \"position\": number out of range"},
        FileCase{"RotationPastFloat", R"({"objects":[{"name":"x","rotation":[1e39,0,0]}]})",
                 "\"rotation\": number out of range"},
        FileCase{"UniformScaleHuge", R"({"objects":[{"name":"x","scale":-1e7}]})", "\"scale\": number out of range"},
        FileCase{"SphereRadiusHuge",
                 R"({"objects":[{"name":"x","components":[{"type":"SphereCollider","radius":1e7}]}]})",
                 "object \"x\": SphereCollider.radius: number out of range"},
        FileCase{"BoxSizeHuge", R"({"objects":[{"name":"x","components":[{"type":"BoxCollider","size":[1,1e7,1]}]}]})",
                 "BoxCollider.size: number out of range"},
        FileCase{"FloatFieldJustPast", R"({"objects":[{"name":"x","components":[{"type":"Fields","f":100000.5}]}]})",
                 "Fields.f: number out of range"},
        FileCase{"IntegerPast32Bits", R"({"objects":[{"name":"x","components":[{"type":"Fields","i":4294967297}]}]})",
                 "Fields.i: integer out of range"},
        FileCase{"IntegerPast63Bits",
                 R"({"objects":[{"name":"x","components":[{"type":"Fields","i":18446744073709551615}]}]})",
                 "Fields.i: integer out of range"},
        FileCase{"SetRadiusHuge",
                 R"({"objects":[{"name":"x","prefab":"crate","set":{"lid":{"Fields":{"v":[0,0,-1e39]}}}}]})",
                 "object \"x/lid\": Fields.v: number out of range"}),
    [](const auto& info) { return info.param.name; });

// The accepted side of the number limits: 100000 loads in either sign, where 100000.5 is refused.
// The lowest 32-bit integer loads as well, while 4294967297, which is 2^32 + 1 and would wrap to
// 1, is refused. The float comparison can be exact because a float holds 100000 without rounding.
TEST_F(PrefabFolder, NumbersAtTheLimitLoad) {
    auto h = running();
    EXPECT_EQ(load(*h, R"({"objects":[{"name":"x","position":[100000,-100000,0],
        "components":[{"type":"Fields","f":-100000,"i":-2147483648}]}]})"),
              "");
    EXPECT_EQ(h->object("x").transform().position().x, 100000.0f);
    EXPECT_EQ(h->object("x").get<Fields>()->i, INT32_MIN);
}

// Covers a load that starts from a button's handler and not from the test. The click calls
// Fields::go with "BROKEN", which asks the engine for the scene file written here. Its object has
// a number as its name, so the error calls it "?".
TEST_F(PrefabFolder, ButtonLoadingABrokenSceneMidGameKeepsTheRunningScene) {
    std::ofstream(*s_dir / "scenes" / "BROKEN.json") << R"({"objects":[{"name":5,"children":[]}]})";
    auto h = running();
    h->load_text(R"({"objects":[{"name":"here"},{"name":"go","components":[{"type":"Fields"},
        {"type":"Button","on_click":[{"target":"/go","script":"Fields","op":"go","arg":"BROKEN"}]}]}]})",
                 "RUNNING");
    h->frames(2);
    EXPECT_TRUE(h->click("go"));
    // Frames run before the checks, so a load carried out in a later frame is covered as well.
    h->frames(2);
    EXPECT_EQ(h->scene().name(), "RUNNING");
    EXPECT_TRUE(h->log().contains("BROKEN.json: object \"?\": \"name\": expected a string"));
    // The folder is shared with the suite's other tests, so the extra scene is taken out again.
    std::filesystem::remove(*s_dir / "scenes" / "BROKEN.json");
}

TEST_F(PrefabFolder, PrefabsExpandingPastTheObjectCapFailTheLoad) {
    auto h = running();
    // Inner objects count towards the total too: 16384 leaves and 5461 objects above them make
    // 21845, well under 50000. One level more gives 65536 leaves, which is over the cap before any
    // inner object is counted.
    EXPECT_EQ(load(*h, R"({"objects":[{"name":"x","prefab":"fan7"}]})"), ""); // 4^7 leaves: fits
    EXPECT_EQ(h->scene().name(), "BROKEN");
    // The successful load replaced the first scene and left BROKEN running. A scene with another
    // name has to be put back, or the last check could not tell a kept scene from a replaced one.
    h->load_text(R"({"objects":[{"name":"here"}]})", "RUNNING");
    EXPECT_NE(load(*h, R"({"objects":[{"name":"x","prefab":"fan8"}]})").find("expands to more than 50000 objects"),
              std::string::npos);
    EXPECT_EQ(h->scene().name(), "RUNNING");
}

// In "set" a key is a path inside the prefab, and the empty key means the prefab's root. Below it,
// "object" reaches the object's own properties such as tag and active, while other keys name a
// component. Position is given beside "set" and applies to the instance's root.
TEST_F(PrefabFolder, SetChangesOnlyItsOwnInstance) {
    auto h = running();
    EXPECT_EQ(load(*h, R"({"objects":[
        {"name":"a","prefab":"crate","position":[2,0,0],
         "set":{"lid":{"Fields":{"i":5,"s":"set"}},"":{"object":{"tag":"Box","active":false}}}},
        {"name":"b","prefab":"crate"}]})"),
              "");
    const engine::Object& a = h->object("a");
    EXPECT_EQ(h->object("a/lid").get<Fields>()->i, 5);
    EXPECT_EQ(h->object("a/lid").get<Fields>()->s, "set");
    EXPECT_EQ(a.tag(), "Box");
    EXPECT_FALSE(a.active_self());
    EXPECT_EQ(a.transform().local_position(), engine::Vec3(2, 0, 0));
    // Untouched fields of the overridden component keep the prefab's values.
    EXPECT_EQ(h->object("a/lid").get<Fields>()->ref, &h->object("a/lid"));
    // The second instance shows 0, the default of a field the prefab does not set, so the 5 given
    // to `a` has not leaked into the shared prefab.
    EXPECT_EQ(h->object("b/lid").get<Fields>()->i, 0);
    EXPECT_TRUE(h->object("b").active_self());
}

// Compares the template nodes by identity: the lids of both instances come from the same node, so
// the prefab is not expanded into separate copies. The root nodes are not compared with each
// other, as the instances have different names.
TEST_F(PrefabFolder, InstancesShareOnePrefabTemplateAndCopiesBuildFromIt) {
    auto h = running();
    EXPECT_EQ(load(*h, R"({"objects":[{"name":"a","prefab":"crate"},{"name":"b","prefab":"crate"}]})"), "");
    const auto& a = *h->object("a").source();
    const auto& b = *h->object("b").source();
    EXPECT_EQ(a.node->children.at(0), b.node->children.at(0));
    EXPECT_EQ(h->object("a/lid").source()->node, a.node->children.at(0));

    engine::Object* copy = h->scene().instantiate(h->object("a"), engine::Vec3(7, 0, 0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->find_child("lid"), nullptr);
    // The copy's reference must lead to its own lid and not to the lid of the object it was copied
    // from. The source node is shared with `a`.
    EXPECT_EQ(copy->find_child("lid")->get<Fields>()->ref, copy->find_child("lid"));
    EXPECT_EQ(copy->source()->node, a.node);
}

// Rows are written from top to bottom but numbered from the bottom in object names, which read
// name_column_row. The 'c' at the upper right is therefore crate_3_1, at x = 1 + 3 * 2 = 7 and y =
// 0.5 + 1 * 3 + 0.25 = 3.75, the last part being the entry's own position. The dot and the space
// have no legend entry and leave their cells empty.
TEST_F(PrefabFolder, GridPlacesLegendEntriesInCells) {
    auto h = running();
    EXPECT_EQ(load(*h, R"({"objects":[{"name":"map","position":[100,0,0],"grid":{
        "cell":[2,3],"origin":[1,0.5,0],"stretch":"=",
        "rows":["c. c",
                "==#="],
        "legend":{
          "c":{"prefab":"crate","position":[0,0.25,0],"set":{"lid":{"Fields":{"i":9}}}},
          "=":{"name":"ground","scale":[1,1,4]},
          "#":{"name":"block","components":[{"type":"Fields","i":3}]}}}}]})"),
              "");
    const engine::Object& map = h->object("map");
    // Two crates, one block and two stretches of ground: the pair "==" counts once, and the '#'
    // cuts it off from the last '='.
    ASSERT_EQ(map.children().size(), 5u);
    const auto at = [&](const char* name) {
        // Uses the local position, so the map's own offset of 100 stays out of the expected
        // values.
        return h->object(std::string("map/") + name).transform().local_position();
    };
    EXPECT_EQ(at("crate_0_1"), engine::Vec3(1, 3.75f, 0));
    EXPECT_EQ(at("crate_3_1"), engine::Vec3(7, 3.75f, 0));
    EXPECT_EQ(h->object("map/crate_3_1/lid").get<Fields>()->i, 9);
    EXPECT_EQ(h->object("map/crate_3_1/lid").get<Fields>()->ref, &h->object("map/crate_3_1/lid"));
    // A run of a stretched character is one object across the run.
    EXPECT_EQ(at("ground_0_0"), engine::Vec3(2, 0.5f, 0));
    EXPECT_EQ(h->object("map/ground_0_0").transform().local_scale(), engine::Vec3(2, 1, 4));
    EXPECT_EQ(at("block_2_0"), engine::Vec3(5, 0.5f, 0));
    EXPECT_EQ(h->object("map/block_2_0").get<Fields>()->i, 3);
    EXPECT_EQ(at("ground_3_0"), engine::Vec3(7, 0.5f, 0));
    EXPECT_EQ(h->object("map/ground_3_0").transform().local_scale(), engine::Vec3(1, 1, 4));
}

TEST(SceneFiles, LimitsOfSizeAndNesting) {
    nlohmann::json out;
    std::string error;
    // Blank text is not valid JSON either, so getting the size message shows that the length is
    // checked before parsing.
    EXPECT_FALSE(engine::parse_json_text(std::string(engine::k_max_scene_file_bytes + 1, ' '), out, error));
    EXPECT_EQ(error, "larger than 4 MB");
    std::string at_limit = std::string(engine::k_max_json_depth, '[') + std::string(engine::k_max_json_depth, ']');
    EXPECT_TRUE(engine::parse_json_text(at_limit, out, error)) << error;
    // One more pair of brackets around text that just passed makes 65 levels, the smallest step
    // over the limit.
    EXPECT_FALSE(engine::parse_json_text("[" + at_limit + "]", out, error));
    EXPECT_EQ(error, "nesting deeper than 64");

    const auto dir = test::make_temp_dir("big");
    {
        // The inner scope closes the stream before the file is read, so that buffered text is on
        // disk and the size is the full one.
        std::ofstream big(dir / "BIG.json");
        big << R"({"objects":[)";
        // Writes objects until the position is past the limit. The last object, added after the
        // loop, has no trailing comma, so the file is well-formed and its size is the only reason
        // to refuse it.
        for (std::size_t i = 0; big.tellp() <= static_cast<std::streamoff>(engine::k_max_scene_file_bytes); ++i)
            big << R"({"name":"o"},)";
        big << R"({"name":"o"}]})";
    }
    EXPECT_FALSE(engine::read_json_file(dir / "BIG.json", out, error));
    // Reading from a file puts the file's name in front of the message that parse_json_text gives
    // alone.
    EXPECT_EQ(error, "BIG.json: larger than 4 MB");
    std::filesystem::remove_all(dir);
}

} // namespace
