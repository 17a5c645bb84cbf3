#pragma once
// LoopTracer: turns the cut edges of one side of a mesh cut into loops. Vertices are welded by
// position (flat-shaded meshes give every triangle its own copy of a vertex), an edge a→b cancels a
// b→a of another triangle (the two triangles meet there: no opening), and what is left chains into
// loops.
//
//   LoopTracer tracer(1e-5f);
//   tracer.AddEdge(tracer.Weld(p, vertexA), tracer.Weld(q, vertexB));
//   tracer.Trace(loops, openLoops);
//
// Units: metres. Not thread-safe; one per side and call.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector.h"

namespace engine::slicing {

class LoopTracer {
 public:
  explicit LoopTracer(float weldDistance) : m_weldDistance(weldDistance) {}

  // The welded id of a point: the id of an earlier point within weldDistance, else a new one
  // (ids count from 0). vertex is kept as the id's representative when the id is new.
  int Weld(Vec3 position, int vertex);
  void AddEdge(int from, int to);

  // Loops of welded ids, in edge order; a loop never visits an id twice (a path that comes back
  // to one of its own ids closes a loop there). Chains that cannot close count in openLoops.
  void Trace(std::vector<std::vector<int>>& loops, std::size_t& openLoops);

  std::size_t weldedCount() const { return m_positions.size(); }
  Vec3 position(int id) const { return m_positions[static_cast<std::size_t>(id)]; }
  int representative(int id) const { return m_representatives[static_cast<std::size_t>(id)]; }

 private:
  struct Edge {
    int from, to;
  };
  std::uint64_t CellKey(long long x, long long y, long long z) const;

  float m_weldDistance;
  std::vector<Vec3> m_positions;
  std::vector<int> m_representatives;
  std::vector<int> m_nextInCell;  // per id: the next id in the same cell, -1 at the end
  std::unordered_map<std::uint64_t, int> m_cellHeads;
  std::vector<Edge> m_edges;
};

}  // namespace engine::slicing
