/*
 * Builds a test scene piece by piece. The functions that take a world create fresh nodes in it,
 * set them up and return a reference to the component they added, so a test can go on adjusting
 * it. Materials are passed on by address, so renderers given the same one refer to one object.
 * AddCharacter ties its two bone nodes to the mesh from ColumnMesh, whose bone indices rely on the
 * order of the bone list. AddHudRect needs no world and only appends to a draw list.
 */
#pragma once
// Small scenes for the rendering tests: a camera, a ground plane, a skinned two-bone character
// and a HUD rectangle, all procedural.

#include <memory>

#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/MeshShapes.h"
#include "engine/rendering/UiDrawList.h"

namespace render_test {

using namespace engine;

inline Camera& AddCamera(World& world, Vec3 position, Vec3 target, const char* tag = "MainCamera") {
  Node& n = world.CreateNode("Camera");
  n.SetTag(tag);
  n.transform().SetPosition(position);
  // Comes after SetPosition, because the direction to the target depends on where the node stands.
  n.transform().LookAt(target);
  return n.AddComponent<Camera>();
}

inline Light& AddSun(World& world) {
  Node& n = world.CreateNode("Sun");
  n.transform().SetEulerAngles({50, 30, 0});
  return n.AddComponent<Light>();
}

inline MeshRenderer& AddMesh(World& world, std::shared_ptr<const Mesh> mesh, Material& material,
                             Vec3 position, const char* name = "Mesh") {
  Node& n = world.CreateNode(name);
  n.transform().SetPosition(position);
  auto& r = n.AddComponent<MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.SetSharedMaterial(&material);
  return r;
}

// A 0.8 × 2 × 0.8 m column standing on its node: the lower half follows "Hips", the upper half
// "Chest" (one metre above).
inline std::shared_ptr<const SkinnedMeshData> ColumnMesh() {
  // Built on the first call and then kept; later calls return the same const data, so all
  // characters share it.
  static std::shared_ptr<const SkinnedMeshData> shared = [] {
    auto box = MeshShapes::Box({0.8f, 2.0f, 0.8f});
    auto data = std::make_shared<SkinnedMeshData>();
    for (std::size_t i = 0; i < box->vertices.size(); ++i) {
      Vec3 p = box->vertices[i] + Vec3{0, 1, 0};
      data->vertices.push_back(p);
      data->normals.push_back(box->normals[i]);
      BoneWeight w;
      // With the box lifted to span y from 0 to 2, corners at 0 take bone 0 and corners at 2 take
      // bone 1.
      w.bone0 = p.y < 1.0f ? 0 : 1;
      w.weight0 = 1;
      data->boneWeights.push_back(w);
    }
    data->triangles = box->triangles;
    return std::shared_ptr<const SkinnedMeshData>(data);
  }();
  return shared;
}

inline SkinnedMeshRenderer& AddCharacter(World& world, Material& material, Vec3 position) {
  Node& root = world.CreateNode("Character");
  root.transform().SetPosition(position);
  Node& hips = world.CreateNode("Hips");
  hips.SetParent(&root, false);
  Node& chest = world.CreateNode("Chest");
  chest.SetParent(&hips, false);
  // A local position, so the metre counts from Hips, which sits at the root's origin.
  chest.transform().SetLocalPosition({0, 1, 0});
  auto& body = root.AddComponent<SkinnedMeshRenderer>();
  body.SetBones({Handle<Node>(hips), Handle<Node>(chest)});
  body.SetSharedMesh(ColumnMesh());
  body.SetSharedMaterial(&material);
  return body;
}

// A plain rectangle in screen pixels (lower-left origin) as the UI would emit it.
inline void AddHudRect(UiDrawList& list, float x, float y, float w, float h, Color color,
                       int texture = kWhiteTexture) {
  // Taken before the corners are added, since indices count from the start of the whole list. A
  // second rectangle gets base 4, first index 6 and indices 4, 5, 6, 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  list.vertices.push_back({{x, y}, {0, 1}, color});
  list.vertices.push_back({{x + w, y}, {1, 1}, color});
  list.vertices.push_back({{x + w, y + h}, {1, 0}, color});
  list.vertices.push_back({{x, y + h}, {0, 0}, color});
  UiDrawCommand c;
  c.texture = texture;
  c.firstIndex = static_cast<std::uint32_t>(list.indices.size());
  c.indexCount = 6;
  list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  list.commands.push_back(c);
}

}  // namespace render_test
