// The mesh cut on a slicing worker: one whole character (every part of the Humanoid) cut at the
// waist, and the same character made finer by midpoint subdivision to show how the cost grows
// with the triangle count.
#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>
#include <vector>

#include "artkit/Character.h"
#include "engine/slicing/MeshCut.h"

namespace {

using engine::BoneWeight;
using engine::SkinnedMeshData;
using engine::Vec3;

// Each triangle into four through its edge midpoints, every triangle keeping its own vertices as
// the art kit's meshes do. A midpoint takes its weights from the edge's end that sorts first by
// position, so both triangles along an edge agree on it and the surface stays closed.
SkinnedMeshData Subdivided(const SkinnedMeshData& in) {
  SkinnedMeshData out;
  out.bindPoses = in.bindPoses;
  const auto push = [&](Vec3 p, Vec3 n, const BoneWeight& w) {
    out.triangles.push_back(static_cast<int>(out.vertices.size()));
    out.vertices.push_back(p);
    out.normals.push_back(n);
    out.boneWeights.push_back(w);
  };
  for (std::size_t t = 0; t + 2 < in.triangles.size(); t += 3) {
    std::size_t v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = static_cast<std::size_t>(in.triangles[t + static_cast<std::size_t>(k)]);
    const Vec3 n = in.normals[v[0]];
    struct Corner {
      Vec3 p;
      BoneWeight w;
    };
    const auto mid = [&](std::size_t a, std::size_t b) {
      const Vec3 pa = in.vertices[a], pb = in.vertices[b];
      const bool aFirst = std::tie(pa.x, pa.y, pa.z) < std::tie(pb.x, pb.y, pb.z);
      return Corner{(pa + pb) * 0.5f, in.boneWeights[aFirst ? a : b]};
    };
    const Corner c0{in.vertices[v[0]], in.boneWeights[v[0]]}, c1{in.vertices[v[1]], in.boneWeights[v[1]]},
        c2{in.vertices[v[2]], in.boneWeights[v[2]]};
    const Corner m01 = mid(v[0], v[1]), m12 = mid(v[1], v[2]), m20 = mid(v[2], v[0]);
    for (const auto& [a, b, c] : {std::tuple{c0, m01, m20}, std::tuple{m01, c1, m12},
                                  std::tuple{m20, m12, c2}, std::tuple{m01, m12, m20}}) {
      push(a.p, n, a.w);
      push(b.p, n, b.w);
      push(c.p, n, c.w);
    }
  }
  return out;
}

std::vector<std::shared_ptr<const SkinnedMeshData>> HumanoidParts(int levels) {
  std::vector<std::shared_ptr<const SkinnedMeshData>> parts;
  for (const artkit::Character::Part& part : artkit::Character::PartsOf(artkit::CharacterKind::Humanoid)) {
    std::shared_ptr<const SkinnedMeshData> mesh = part.mesh;
    for (int i = 0; i < levels; ++i) mesh = std::make_shared<const SkinnedMeshData>(Subdivided(*mesh));
    parts.push_back(mesh);
  }
  return parts;
}

// Every part of the Humanoid at rest cut at the waist; the argument is the number of subdivision
// levels (each multiplies the triangles by 4).
void BM_CutHumanoidAtWaist(benchmark::State& state) {
  const auto parts = HumanoidParts(static_cast<int>(state.range(0)));
  engine::MeshCutInput in;
  in.palette.resize(artkit::bones::kBoneCount);
  in.plane = engine::Plane::FromNormalAndPoint({0, 1, 0}, {0, 1.05f, 0});
  std::size_t triangles = 0, capTriangles = 0, loops = 0;
  for (const auto& part : parts) {
    triangles += part->triangles.size() / 3;
    in.skinned = part;
    const engine::MeshCutResult out = engine::CutMesh(in);
    for (const engine::MeshCutSide* side : {&out.negative, &out.positive}) {
      if (side->skinnedCap) capTriangles += side->skinnedCap->triangles.size() / 3;
      loops += side->edges.size();
    }
  }
  for (auto _ : state) {
    for (const auto& part : parts) {
      in.skinned = part;
      engine::MeshCutResult out = engine::CutMesh(in);
      benchmark::DoNotOptimize(out);
    }
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["capTriangles"] = static_cast<double>(capTriangles);
  state.counters["loops"] = static_cast<double>(loops);
  state.counters["parts"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_CutHumanoidAtWaist)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
