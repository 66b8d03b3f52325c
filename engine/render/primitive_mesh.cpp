/*
 * Generates vertex and index data for the basic shapes, each centred on the origin. make_primitive
 * picks the shape and its resolution; round shapes list a profile from top to bottom, which
 * revolve sweeps about y, and cap closes flat ends. All of them add to a Builder, which settles
 * the winding of every triangle and gives up its mesh through take as the last step.
 * primitive_bounds states the resulting sizes separately, so it has to change along with the
 * shapes.
 */
#include "engine/render/primitive_mesh.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {

constexpr float k_pi = std::numbers::pi_v<float>;

// Steps around the axis of a round shape and from pole to pole; segments in
// fours, so that the shape reaches its box on every side.
struct Resolution {
    int segments;
    // Kept even: hemisphere halves it, and a sphere then has a row on its equator, where the
    // radius reaches 0.5.
    int rings;
};

// A sphere has 440 triangles at Full and 120 at Coarse.
Resolution resolution(Detail detail) { return detail == Detail::Full ? Resolution{20, 12} : Resolution{12, 6}; }

class Builder {
public:
    // Indices have 16 bits, so a mesh may hold at most 65536 vertices. The largest here, the full
    // capsule, has 14 rows of 21, or 294.
    std::uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m_mesh.vertices.push_back({p, n, uv});
        return static_cast<std::uint16_t>(m_mesh.vertices.size() - 1);
    }
    // Adds a triangle, turning it if it faces away from `outward`.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward) {
        const auto& v = m_mesh.vertices;
        const Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The cross product follows the winding, so a negative dot means the triangle faces
        // inward, and swapping two corners turns it round. Callers can pass corners in either
        // direction.
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
    }
    // The corners must go round the edge in order, since the split runs along the diagonal from a
    // to c.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, Vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
    // Each triangle's outward side is its own vertices' mean normal.
    void smooth_triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = m_mesh.vertices;
        // The sum does for the mean, because triangle looks just at the sign of the dot product.
        triangle(a, b, c, v[a].normal + v[b].normal + v[c].normal);
    }
    MeshData take() { return std::move(m_mesh); }

private:
    MeshData m_mesh;
};

MeshData box() {
    Builder b;
    // The face toward -z last: a renderer may draw it on its own.
    const std::pair<int, float> faces[] = {{0, -1.0f}, {0, 1.0f}, {1, -1.0f}, {1, 1.0f}, {2, 1.0f}, {2, -1.0f}};
    for (const auto& [axis, side] : faces) {
        Vec3 n(0.0f);
        n[axis] = side;
        // `u` must be perpendicular to the normal, so the faces along y take x instead of y. Each
        // face has four vertices of its own, which keeps its normals flat and the edges hard.
        const Vec3 u = axis == 1 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = glm::cross(n, u);
        std::uint16_t idx[4];
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
            idx[i] = b.vertex(0.5f * (n + corners[i].x * w + corners[i].y * u), n, (corners[i] + Vec2(1.0f)) * 0.5f);
        b.quad(idx[0], idx[1], idx[2], idx[3], n);
    }
    return b.take();
}

// A surface of revolution about y from a profile of (radius, height, normal
// in the radial plane) rows; rows with radius 0 close the shape at a point.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal; // (radial, y)
    float v;
};

// Joins each row to the one before it with two triangles per segment. Profiles run from top to
// bottom, with radius 0 allowed at the ends.
void revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    std::vector<std::uint16_t> prev;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        const ProfilePoint& p = profile[r];
        std::vector<std::uint16_t> row;
        // One vertex more than there are segments: the last repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * k_pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
            const Vec3 n = glm::normalize(dir * p.normal.x + Vec3(0.0f, p.normal.y, 0.0f));
            row.push_back(b.vertex(dir * p.radius + Vec3(0.0f, p.y, 0.0f), n,
                                   Vec2(static_cast<float>(s) / static_cast<float>(segments), p.v)));
        }
        if (!prev.empty())
            for (int s = 0; s < segments; ++s) {
                // A row at a point would give triangles without area, so that half of the quad is
                // left out. The test is for > 0 because the sine at the bottom pole comes out as a
                // tiny negative number, not exactly 0.
                if (profile[r - 1].radius > 0.0f) b.smooth_triangle(prev[s], prev[s + 1], row[s + 1]);
                if (p.radius > 0.0f) b.smooth_triangle(prev[s], row[s + 1], row[s]);
            }
        prev = std::move(row);
    }
}

// A flat disc at height y facing up or down.
void cap(Builder& b, float radius, float y, float facing, int segments) {
    // The rim gets its own vertices instead of sharing the side's, since the normal here points
    // straight along y.
    const Vec3 n(0.0f, facing, 0.0f);
    const std::uint16_t centre = b.vertex(Vec3(0.0f, y, 0.0f), n, Vec2(0.5f));
    std::uint16_t prev = 0;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * k_pi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec2 c(std::cos(a), std::sin(a));
        const std::uint16_t v = b.vertex(Vec3(c.x * radius, y, c.y * radius), n, c * 0.5f + Vec2(0.5f));
        if (s > 0) b.triangle(centre, prev, v, n);
        prev = v;
    }
}

// Appends rings / 2 + 1 rows on a ball of radius 0.5, with `from` and `to` as angles from the top:
// 0 is the pole and half pi the equator.
void hemisphere(std::vector<ProfilePoint>& out, float centre_y, float from, float to, float v0, float v1, int rings) {
    for (int r = 0; r <= rings / 2; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings / 2);
        const float phi = glm::mix(from, to, t); // angle from the +y axis
        const Vec2 n(std::sin(phi), std::cos(phi));
        out.push_back({0.5f * n.x, centre_y + 0.5f * n.y, n, glm::mix(v0, v1, t)});
    }
}

MeshData sphere(Resolution res) {
    Builder b;
    std::vector<ProfilePoint> p;
    for (int r = 0; r <= res.rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(res.rings);
        const Vec2 n(std::sin(k_pi * t), std::cos(k_pi * t));
        p.push_back({0.5f * n.x, 0.5f * n.y, n, t});
    }
    revolve(b, p, res.segments);
    return b.take();
}

MeshData capsule(Resolution res) {
    Builder b;
    std::vector<ProfilePoint> p;
    hemisphere(p, 0.5f, 0.0f, 0.5f * k_pi, 0.0f, 0.25f, res.rings);
    // Both halves end in an equator row of radius 0.5, at y = 0.5 and y = -0.5, and revolve joins
    // the two into the straight wall, with v running from 0.25 to 0.75.
    hemisphere(p, -0.5f, 0.5f * k_pi, k_pi, 0.75f, 1.0f, res.rings);
    revolve(b, p, res.segments);
    return b.take();
}

MeshData cylinder(Resolution res) {
    Builder b;
    revolve(b, {{0.5f, 0.5f, {1, 0}, 0.0f}, {0.5f, -0.5f, {1, 0}, 1.0f}}, res.segments);
    cap(b, 0.5f, 0.5f, 1.0f, res.segments);
    cap(b, 0.5f, -0.5f, -1.0f, res.segments);
    return b.take();
}

MeshData cone(Resolution res) {
    Builder b;
    // Perpendicular to the side, which runs from (0, 0.5) to (0.5, -0.5): (0.5, -1) dot (1, 0.5)
    // is 0.
    const Vec2 slant = glm::normalize(Vec2(1.0f, 0.5f));
    revolve(b, {{0.0f, 0.5f, slant, 0.0f}, {0.5f, -0.5f, slant, 1.0f}}, res.segments);
    cap(b, 0.5f, -0.5f, -1.0f, res.segments);
    return b.take();
}

MeshData plane() {
    Builder b;
    const Vec3 n = k_up;
    const auto a = b.vertex({-0.5f, 0.0f, -0.5f}, n, {0, 0});
    const auto c = b.vertex({0.5f, 0.0f, -0.5f}, n, {1, 0});
    const auto d = b.vertex({0.5f, 0.0f, 0.5f}, n, {1, 1});
    const auto e = b.vertex({-0.5f, 0.0f, 0.5f}, n, {0, 1});
    // One-sided, facing up. These corners wind the wrong way for that, so triangle swaps them.
    b.quad(a, c, d, e, n);
    return b.take();
}

} // namespace

// Box and Plane ignore `detail`; a value outside the enum falls back to a box.
MeshData make_primitive(Primitive kind, Detail detail) {
    const Resolution res = resolution(detail);
    switch (kind) {
    case Primitive::Box:
        return box();
    case Primitive::Sphere:
        return sphere(res);
    case Primitive::Capsule:
        return capsule(res);
    case Primitive::Cylinder:
        return cylinder(res);
    case Primitive::Cone:
        return cone(res);
    case Primitive::Plane:
        return plane();
    }
    return box();
}

// The capsule is two units tall because its balls of radius 0.5 sit at y = 0.5 and -0.5; the plane
// has no height at all.
void primitive_bounds(Primitive kind, Vec3& lo, Vec3& hi) {
    lo = Vec3(-0.5f);
    hi = Vec3(0.5f);
    if (kind == Primitive::Capsule) lo.y = -1.0f, hi.y = 1.0f;
    if (kind == Primitive::Plane) lo.y = hi.y = 0.0f;
}

} // namespace engine
