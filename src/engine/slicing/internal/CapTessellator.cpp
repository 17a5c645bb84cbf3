#include "engine/slicing/internal/CapTessellator.h"

#include <GL/glu.h>

#include <deque>
#include <utility>

namespace engine::slicing {
namespace {

// What GLU hands back for every vertex: our id and the coordinates it was given (GLU keeps the
// pointers until the polygon ends, so records live in a deque that never moves them).
struct Record {
  int id = 0;
  GLdouble coords[3] = {0, 0, 0};
};

struct Run {
  std::deque<Record> records;
  std::vector<int> triangles;
  std::vector<CapTessellator::Combined> combined;
  int nextId = 0;
  bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum type, void* run) {
  // With an edge-flag callback installed GLU emits only separate triangles.
  if (type != GL_TRIANGLES) static_cast<Run*>(run)->failed = true;
}

void GLAPIENTRY OnVertex(void* vertex, void* run) {
  static_cast<Run*>(run)->triangles.push_back(static_cast<Record*>(vertex)->id);
}

void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnEnd(void*) {}

void GLAPIENTRY OnError(GLenum, void* run) {
  static_cast<Run*>(run)->failed = true;
}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData,
                          void* data) {
  Run& run = *static_cast<Run*>(data);
  // Coincident points (a hole touching its outline) come back as a mix dominated by one of them:
  // keep that point, so the cap uses the loop's own vertex and not a copy of it.
  for (int i = 0; i < 4; ++i) {
    auto* source = static_cast<Record*>(vertexData[i]);
    if (source && source->coords[0] == coords[0] && source->coords[1] == coords[1]) {
      *outData = source;
      return;
    }
  }
  CapTessellator::Combined mix;
  for (int i = 0; i < 4; ++i) {
    auto* source = static_cast<Record*>(vertexData[i]);
    if (!source) continue;
    mix.from[i] = source->id;
    mix.weights[i] = weight[i];
  }
  Record& made = run.records.emplace_back();
  made.id = run.nextId++;
  made.coords[0] = coords[0];
  made.coords[1] = coords[1];
  run.combined.push_back(mix);
  *outData = &made;
}

template <class F>
_GLUfuncptr Callback(F* f) {
  return reinterpret_cast<_GLUfuncptr>(f);
}

}  // namespace

CapTessellator::~CapTessellator() {
  if (m_tess) gluDeleteTess(m_tess);
}

bool CapTessellator::Tessellate(const std::vector<Point>& points,
                                const std::vector<const std::vector<int>*>& contours,
                                std::vector<int>& triangles, std::vector<Combined>& combined) {
  if (!m_tess) {
    m_tess = gluNewTess();
    if (!m_tess) return false;
    gluTessCallback(m_tess, GLU_TESS_BEGIN_DATA, Callback(&OnBegin));
    gluTessCallback(m_tess, GLU_TESS_VERTEX_DATA, Callback(&OnVertex));
    gluTessCallback(m_tess, GLU_TESS_EDGE_FLAG_DATA, Callback(&OnEdgeFlag));
    gluTessCallback(m_tess, GLU_TESS_END_DATA, Callback(&OnEnd));
    gluTessCallback(m_tess, GLU_TESS_ERROR_DATA, Callback(&OnError));
    gluTessCallback(m_tess, GLU_TESS_COMBINE_DATA, Callback(&OnCombine));
    gluTessProperty(m_tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // The points lie in z = 0 seen from +z: triangles come out counter-clockwise in (x, y).
    gluTessNormal(m_tess, 0, 0, 1);
  }
  Run run;
  run.nextId = static_cast<int>(points.size());
  gluTessBeginPolygon(m_tess, &run);
  for (const std::vector<int>* contour : contours) {
    gluTessBeginContour(m_tess);
    for (int id : *contour) {
      Record& r = run.records.emplace_back();
      r.id = id;
      r.coords[0] = points[static_cast<std::size_t>(id)].x;
      r.coords[1] = points[static_cast<std::size_t>(id)].y;
      gluTessVertex(m_tess, r.coords, &r);
    }
    gluTessEndContour(m_tess);
  }
  gluTessEndPolygon(m_tess);
  if (run.failed || run.triangles.size() % 3 != 0) return false;
  triangles = std::move(run.triangles);
  combined = std::move(run.combined);
  return true;
}

}  // namespace engine::slicing
