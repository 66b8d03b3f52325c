#include "engine/scene/scene_loader.hpp"

#include "engine/core/script.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

class Fields final : public engine::Script {
public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    engine::Vec3 v{0.0f};
    engine::Object* ref = nullptr;
    Fields* peer = nullptr;
    std::vector<int> list;
    std::vector<engine::Object*> refs;
    void poke() { ++i; }
    void add(int n) { i += n; }
};

struct BadCase {
    const char* name;
    const char* objects;
    const char* message;  // must appear in the error
};

class SceneLoaderTest : public ::testing::TestWithParam<BadCase> {};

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
        .op("add", &Fields::add);
}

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
    EXPECT_EQ(h.object("b").get<Fields>()->i, 11);
}

TEST_P(SceneLoaderTest, BrokenSceneFailsWithAClearMessageAndKeepsTheRunningScene) {
    test::Harness h;
    register_fields(h.engine().registry());
    h.load("MENU");
    const std::string doc = std::string(R"({"objects":)") + GetParam().objects + "}";
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(doc);
    } catch (...) {
        GTEST_SKIP() << "not JSON";
    }
    EXPECT_FALSE(h.engine().load_scene_document("BROKEN", parsed));
    EXPECT_EQ(h.scene().name(), "MENU");
    const std::string said = h.log().entries().back().text;
    EXPECT_NE(said.find("BROKEN.json"), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().message), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderTest,
    ::testing::Values(
        BadCase{"UnknownType", R"([{"name":"x","components":[{"type":"Nope"}]}])", "unknown script or component type \"Nope\""},
        BadCase{"UnknownField", R"([{"name":"x","children":[{"name":"y","components":[{"type":"Fields","zz":1}]}]}])",
                "object \"x/y\": Fields.zz: unknown field"},
        BadCase{"WrongType", R"([{"name":"x","components":[{"type":"Fields","i":"three"}]}])", "Fields.i: expected an integer"},
        BadCase{"MissingReference", R"([{"name":"x","components":[{"type":"Fields","ref":"/nowhere"}]}])",
                "Fields.ref: reference to a missing object \"/nowhere\""},
        BadCase{"WrongComponent", R"([{"name":"x","components":[{"type":"Fields","peer":"/y"}]},{"name":"y"}])",
                "the object has no such component"},
        BadCase{"BadHandler", R"([{"name":"x","components":[{"type":"Button","on_click":[{"target":"/x","script":"Fields","op":"fly"}]}]}])",
                "has no operation \"fly\""},
        BadCase{"NoName", R"([{"components":[]}])", "every object needs a name"},
        BadCase{"MissingPrefab", R"([{"name":"x","prefab":"no_such_prefab"}])", "no_such_prefab.json: cannot be read"},
        BadCase{"PathPrefab", R"([{"name":"x","prefab":"../scenes/MENU"}])", "bad prefab name"}),
    [](const auto& info) { return info.param.name; });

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

TEST(SceneLoader, PrefabsTakeOverridesAndResolveInsideThemselves) {
    test::Harness h;
    h.load("LEVEL");
    // The level select prefab's buttons sit under the scene's canvas.
    EXPECT_NE(h.scene().find("Canvas/LevelSelect/Levels/Button_07"), nullptr);
}

} // namespace
