#pragma once
#include <memory>
#include <string_view>

#include "platform/render/Mesh.h"

namespace bf {

// Procedural meshes centred on the origin, y up. Sizes are full extents (a unit box spans
// -0.5..0.5), like the editor primitives the level data was made with.
namespace Primitives {

// Default detail: per-pixel lighting keeps these smooth, and software GL pays for every vertex.
inline constexpr int kSphereSegments = 16, kSphereRings = 12;
inline constexpr int kCapsuleSegments = 16;
inline constexpr int kRoundSegments = 20;  // cylinder, cone
inline constexpr int kTorusSegments = 24, kTorusSides = 12;
inline constexpr int kCornerSegments = 2;  // rounded box

std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1));
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = kSphereSegments, int rings = kSphereRings);
// Total height including the caps, along y.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = kCapsuleSegments);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = kRoundSegments);
// Base at y = -height/2, apex at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = kRoundSegments);
// Flat square in the xz plane facing +y.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
// Ring around the y axis.
std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = kTorusSegments,
                            int sides = kTorusSides);
std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3(1), float cornerRadius = 0.1f,
                                 int cornerSegments = kCornerSegments);
// A camera-facing unit quad in the xy plane facing -z (toward a default camera).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

// Builds a primitive by name ("box", "sphere", "capsule", "cylinder", "cone", "plane", "torus",
// "roundedbox", "quad") with parameters as listed in Mesh.h's asset fields:
//   box (x, y, z), sphere (radius), capsule (radius, height), cylinder (radius, height),
//   cone (radius, height), plane (width, depth), torus (major, minor), roundedbox (x, y, z, corner),
//   quad (width, height). A zero parameter takes the default. Returns nullptr for unknown names.
std::shared_ptr<Mesh> Make(std::string_view name, const Vec4& params = Vec4(0));
// The shared default-sized primitive of that name (one instance per name, built once).
std::shared_ptr<Mesh> Shared(std::string_view name);
// The same shape with fewer triangles, for things that cover few pixels on screen (same
// extent). Shapes without a coarse form return the full one.
std::shared_ptr<Mesh> SharedCoarse(std::string_view name);
// Coarser still, for the shadow casters' pass.
std::shared_ptr<Mesh> SharedShadow(std::string_view name);
// Fills a mesh's geometry from its primitive fields; false for unknown names.
bool BuildInto(Mesh& mesh, std::string_view name, const Vec4& params);

}  // namespace Primitives
}  // namespace bf
