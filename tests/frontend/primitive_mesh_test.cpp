/*
 * Checks the meshes the engine generates for its named shapes, and how scene files ask for them.
 * One table of shapes drives the first two tests, which build each mesh and look at its size,
 * normals, winding and number of indices. The last test goes in by the scene loader instead, with
 * shape values that must be refused. No window is opened and nothing is drawn.
 */
#include "engine/render/primitive_mesh.hpp"

#include "tests/frontend/frontend_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Primitive;
using engine::Vec3;

// A shape as scene files spell it, the value that name must give, and the exact corners of its
// bounding box in its own space.
struct Shape {
    const char* name;
    Primitive kind;
    Vec3 min, max;
};

// Sizes are one unit across, but the capsule is two units tall and the plane is flat at y = 0. A
// new shape needs a row here to be covered by the tests that walk this table.
const Shape k_shapes[] = {
    {"box", Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", Primitive::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"cylinder", Primitive::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cone", Primitive::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", Primitive::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
};

// Culling and lighting rely on outward faces and unit normals at the
// documented sizes, in the coarse cut as in the full one.
TEST(PrimitiveMesh, EveryShapeHasItsSizeAndFacesOutward) {
    for (const Shape& s : k_shapes)
        for (const engine::Detail detail : {engine::Detail::Full, engine::Detail::Coarse}) {
            SCOPED_TRACE(std::string(s.name) + (detail == engine::Detail::Full ? " full" : " coarse"));
            ASSERT_EQ(engine::primitive_from_name(s.name), s.kind);
            const engine::MeshData m = engine::make_primitive(s.kind, detail);
            ASSERT_FALSE(m.indices.empty());
            // The triangle loop below reads indices three at a time, so a remainder would take it
            // past the end.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            // The bounds start inside out, so the first vertex replaces both.
            Vec3 lo(1e9f), hi(-1e9f);
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(lo[i], s.min[i], 1e-4f);
                EXPECT_NEAR(hi[i], s.max[i], 1e-4f);
            }
            int inward = 0;
            for (std::size_t t = 0; t < m.indices.size(); t += 3) {
                // An assertion and not an expectation, because the next lines use these indices to
                // read vertices.
                ASSERT_LT(std::max({m.indices[t], m.indices[t + 1], m.indices[t + 2]}), m.vertices.size());
                const auto& a = m.vertices[m.indices[t]];
                const auto& b = m.vertices[m.indices[t + 1]];
                const auto& c = m.vertices[m.indices[t + 2]];
                const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                // The cross product gives the side the winding faces. Corners (0,0,0), (1,0,0),
                // (0,1,0) give (0,0,1), which agrees with normals along +z. A triangle with no
                // area gives zero and counts as inward too.
                if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++inward;
            }
            EXPECT_EQ(inward, 0);
        }
}

// The coarse cut is what makes a small round shape cheaper to draw.
TEST(PrimitiveMesh, RoundShapesHaveACoarserCut) {
    for (const Shape& s : k_shapes) {
        // These two are flat-sided, so a coarser cut is not asked of them.
        if (s.kind == Primitive::Box || s.kind == Primitive::Plane) continue;
        SCOPED_TRACE(s.name);
        EXPECT_LT(engine::make_primitive(s.kind, engine::Detail::Coarse).indices.size(),
                  engine::make_primitive(s.kind, engine::Detail::Full).indices.size());
    }
}

// A misspelt shape fails the scene load and says where.
TEST(PrimitiveMesh, SceneFilesNameShapesOrFailTheLoad) {
    // Each entry is raw JSON, quotes included: a name in the wrong case, an unknown name, an empty
    // one, and a number where a string belongs.
    for (const char* name : {"\"Box\"", "\"torus\"", "\"\"", "3"}) {
        test::Harness g;
        const auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Crate", "components": [
            {"type": "MeshRenderer", "primitive": )") +
                                               name + "}]}]}");
        EXPECT_FALSE(g.engine().load_scene_document("BAD", doc)) << name;
        // The newest log entry should be the complaint. With an empty log the text is empty and
        // the checks below fail, where back() would have had nothing to return.
        const std::string said = g.engine().log().entries().empty() ? "" : g.engine().log().entries().back().text;
        EXPECT_NE(said.find("Crate"), std::string::npos) << said;
        EXPECT_NE(said.find("MeshRenderer.primitive"), std::string::npos) << said;
    }
}

} // namespace
