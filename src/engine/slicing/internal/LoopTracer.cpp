#include "engine/slicing/internal/LoopTracer.h"

#include <algorithm>
#include <cmath>

namespace engine::slicing {
namespace {

// Cells far wider than the weld distance: a point is almost always welded by one cell look-up;
// only points within the weld distance of a cell's face look into the neighbour across it.
constexpr float kCellSize = 1e-3f;

long long CellOf(float v) {
  return static_cast<long long>(std::floor(v / kCellSize));
}

}  // namespace

std::uint64_t LoopTracer::CellKey(long long x, long long y, long long z) const {
  // 21 bits per axis: far-away cells may share a key, which only costs a few extra comparisons.
  const auto bits = [](long long v) { return static_cast<std::uint64_t>(v) & 0x1FFFFFu; };
  return bits(x) | (bits(y) << 21) | (bits(z) << 42);
}

int LoopTracer::Weld(Vec3 p, int vertex) {
  const float r = m_weldDistance;
  const float r2 = r * r;
  const long long cx = CellOf(p.x), cy = CellOf(p.y), cz = CellOf(p.z);
  // The neighbour cells the weld sphere reaches, per axis.
  const auto span = [&](float v, long long c, long long& lo, long long& hi) {
    lo = CellOf(v - r) < c ? c - 1 : c;
    hi = CellOf(v + r) > c ? c + 1 : c;
  };
  long long x0, x1, y0, y1, z0, z1;
  span(p.x, cx, x0, x1);
  span(p.y, cy, y0, y1);
  span(p.z, cz, z0, z1);
  for (long long x = x0; x <= x1; ++x)
    for (long long y = y0; y <= y1; ++y)
      for (long long z = z0; z <= z1; ++z) {
        const auto head = m_cellHeads.find(CellKey(x, y, z));
        if (head == m_cellHeads.end()) continue;
        for (int id = head->second; id >= 0; id = m_nextInCell[static_cast<std::size_t>(id)])
          if ((m_positions[static_cast<std::size_t>(id)] - p).SqrLength() <= r2) return id;
      }
  const int id = static_cast<int>(m_positions.size());
  m_positions.push_back(p);
  m_representatives.push_back(vertex);
  auto [slot, added] = m_cellHeads.try_emplace(CellKey(cx, cy, cz), id);
  m_nextInCell.push_back(added ? -1 : slot->second);
  slot->second = id;
  return id;
}

void LoopTracer::AddEdge(int from, int to) {
  if (from != to) m_edges.push_back({from, to});
}

void LoopTracer::Trace(std::vector<std::vector<int>>& loops, std::size_t& openLoops) {
  // Pair each edge with its reverses: sorted by the unordered pair, a run of one pair keeps only
  // the edges one direction has more of.
  std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) {
    const auto ka = std::minmax(a.from, a.to), kb = std::minmax(b.from, b.to);
    if (ka != kb) return ka < kb;
    return a.from < b.from;
  });
  std::vector<Edge> open;
  for (std::size_t i = 0; i < m_edges.size();) {
    const auto key = std::minmax(m_edges[i].from, m_edges[i].to);
    std::size_t j = i;
    int forward = 0, backward = 0;  // forward: from the smaller id
    for (; j < m_edges.size() && std::minmax(m_edges[j].from, m_edges[j].to) == key; ++j)
      (m_edges[j].from == key.first ? forward : backward) += 1;
    const Edge kept = forward > backward ? Edge{key.first, key.second} : Edge{key.second, key.first};
    for (int k = std::abs(forward - backward); k > 0; --k) open.push_back(kept);
    i = j;
  }

  // Outgoing edges per id, as ranges of one array.
  const std::size_t n = m_positions.size();
  std::vector<int> first(n + 1, 0), inDegree(n, 0);
  for (const Edge& e : open) {
    ++first[static_cast<std::size_t>(e.from) + 1];
    ++inDegree[static_cast<std::size_t>(e.to)];
  }
  for (std::size_t v = 0; v < n; ++v) first[v + 1] += first[v];
  std::vector<int> targets(open.size());
  std::vector<int> cursor(first.begin(), first.end() - 1);
  for (const Edge& e : open)
    targets[static_cast<std::size_t>(cursor[static_cast<std::size_t>(e.from)]++)] = e.to;
  std::vector<int> nextOut(first.begin(), first.end() - 1);  // first unused outgoing edge

  std::vector<int> onPath(n, -1);  // position in the current path
  std::vector<int> path;
  const auto walkFrom = [&](int start) {
    path.assign(1, start);
    onPath[static_cast<std::size_t>(start)] = 0;
    int current = start;
    while (true) {
      const auto c = static_cast<std::size_t>(current);
      if (nextOut[c] == first[c + 1]) {
        // Stuck: a chain that ends away from where it started is the edge of an open mesh.
        if (path.size() > 1) ++openLoops;
        for (int v : path) onPath[static_cast<std::size_t>(v)] = -1;
        return;
      }
      const int next = targets[static_cast<std::size_t>(nextOut[c]++)];
      const int at = onPath[static_cast<std::size_t>(next)];
      if (at < 0) {
        onPath[static_cast<std::size_t>(next)] = static_cast<int>(path.size());
        path.push_back(next);
      } else {
        loops.emplace_back(path.begin() + at, path.end());
        for (std::size_t k = static_cast<std::size_t>(at) + 1; k < path.size(); ++k)
          onPath[static_cast<std::size_t>(path[k])] = -1;
        path.resize(static_cast<std::size_t>(at) + 1);
      }
      current = next;
    }
  };
  // Chains of an open mesh start where more edges leave than arrive: walking from there follows
  // each chain whole instead of counting it twice from somewhere in its middle.
  for (std::size_t v = 0; v < n; ++v)
    for (int extra = first[v + 1] - first[v] - inDegree[v]; extra > 0 && nextOut[v] < first[v + 1]; --extra)
      walkFrom(static_cast<int>(v));
  for (std::size_t v = 0; v < n; ++v)
    while (nextOut[v] < first[v + 1]) walkFrom(static_cast<int>(v));
}

}  // namespace engine::slicing
