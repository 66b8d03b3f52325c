/*
 * Checks a prefab file that holds a list of objects in place of a single root. The fixture writes
 * one such prefab, `pair`, into a temporary asset folder and starts a harness on it. Each test
 * then passes scene text through load(), which gives back the error text, and looks at the objects
 * or at that error.
 */
#include "engine/core/script.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

class Marker final : public engine::Script {
public:
    int i = 0;
    engine::ObjectRef ref;
};

// A prefab of two objects that refer to each other from the scene root, as
// the levels' shared camera, controls and player do.
class PrefabGroup : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefab has to be on disk before a scene asks for it. The temporary stream closes at
        // the end of its statement, which flushes the text.
        std::filesystem::create_directories(dir / "prefabs");
        std::ofstream(dir / "prefabs" / "pair.json") << R"({"objects": [
            {"name": "a", "components": [{"type": "Marker", "i": 1, "ref": "/b"}]},
            {"name": "b", "components": [{"type": "Marker", "i": 2}]}]})";
        h = std::make_unique<test::Harness>(test::Harness::Options{.asset_dir = dir});
        h->registry().add<Marker>("Marker").field("i", &Marker::i).field("ref", &Marker::ref);
    }
    void TearDown() override {
        // The harness goes first because it was started on the folder removed next.
        h.reset();
        std::filesystem::remove_all(dir);
    }

    // The error of loading `objects`, or "" when it loaded.
    std::string load(const std::string& objects) {
        nlohmann::json doc;
        std::string error;
        EXPECT_TRUE(engine::parse_json_text("{\"objects\": " + objects + "}", doc, error)) << error;
        // Takes the newest log entry as the error, so nothing may be logged after the loader's own
        // message.
        return h->engine().load_scene_document("GROUP", doc) ? std::string() : h->log().entries().back().text;
    }

    std::filesystem::path dir = test::make_temp_dir("prefab_group");
    std::unique_ptr<test::Harness> h;
};

TEST_F(PrefabGroup, PlacesEveryObjectAtTheTopWithOverridesFromTheSceneRoot) {
    ASSERT_EQ(load(R"([{"name": "first"}, {"prefab": "pair", "set": {"b": {"Marker": {"i": 5}}}}, {"name": "last"}])"),
              "");
    std::vector<std::string> roots;
    for (const auto& o : h->scene().roots()) roots.push_back(o->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"first", "a", "b", "last"}));
    const Marker* a = h->object("a").get<Marker>();
    EXPECT_EQ(a->i, 1);
    EXPECT_EQ(a->ref, &h->object("b"));
    EXPECT_EQ(h->object("b").get<Marker>()->i, 5);
    // The override changed this placement only.
    ASSERT_EQ(load(R"([{"prefab": "pair"}])"), "");
    // `b` is looked up afresh, since the second load replaced the scene that held the earlier
    // objects.
    EXPECT_EQ(h->object("b").get<Marker>()->i, 2);
}

TEST_F(PrefabGroup, IsRefusedBelowTheTopAndWithKeysOfASingleObject) {
    EXPECT_NE(load(R"([{"name": "x", "children": [{"prefab": "pair"}]}])").find("goes only at the top of a scene"),
              std::string::npos);
    EXPECT_NE(load(R"([{"prefab": "pair", "name": "c"}])").find("takes only \"set\", not \"name\""), std::string::npos);
    EXPECT_NE(load(R"([{"prefab": "pair", "set": {"nosuch": {"Marker": {"i": 1}}}}])").find("nosuch"),
              std::string::npos);
}

} // namespace
