/*
 * Describes the navigation components to the reflection system under fixed string names: first the
 * source shape enumeration, then NavMeshSource, NavMeshSurface and NavMeshAgent. Members marked
 * FieldKind are also marked Authored; those marked PropertyKind go through accessor functions and
 * are not. Several ranges and help texts repeat limits stated in the components' headers, so the
 * two have to change together.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"

namespace engine {

void RegisterNavigationTypes() {
  SPINFORGE_REGISTER_ONCE();
  // Comes before the declarations below, which build on Component and engine value types such as
  // Vec3.
  reflection::RegisterEngineTypes();
  using namespace reflection;
  using rttr::registration;
  // A local object that lives to the end of the function, so it has to stand before the
  // registrations it is meant to cover.
  ModuleScope module("Engine.Navigation");

  // The strings are the names the values are looked up by: renaming an enumerator leaves them
  // alone, while changing a string breaks whatever still uses the old one.
  registration::enumeration<NavMeshSourceShape>("Engine.NavMeshSourceShape")(
      rttr::value("Box", NavMeshSourceShape::Box), rttr::value("Quad", NavMeshSourceShape::Quad),
      rttr::value("Disc", NavMeshSourceShape::Disc), rttr::value("Triangles", NavMeshSourceShape::Triangles));

  DeclareComponent<NavMeshSource, Component>();
  // size, radius, innerRadius and the arrays have no Range, so bad values there come to light in
  // AppendTo at the next bake.
  registration::class_<NavMeshSource>(FullNameOf<NavMeshSource>())
      .property("shape", &NavMeshSource::shape)(FieldKind(), Authored())
      .property("size", &NavMeshSource::size)(FieldKind(), Authored(),
                                              Help("Metres: box x, y, z; quad x, z."))
      .property("radius", &NavMeshSource::radius)(FieldKind(), Authored(), Help("Disc radius, metres."))
      .property("innerRadius", &NavMeshSource::innerRadius)(FieldKind(), Authored(),
                                                            Help("Metres; above 0 makes the disc a ring."))
      .property("segments", &NavMeshSource::segments)(
          FieldKind(), Authored(), Range(NavMeshSource::kMinSegments, NavMeshSource::kMaxSegments))
      .property("vertices", &NavMeshSource::vertices)(FieldKind(), Authored())
      .property("indices", &NavMeshSource::indices)(FieldKind(), Authored())
      .property("area", &NavMeshSource::area)(FieldKind(), Authored(), Range(0, NavMesh::kMaxArea))
      .property("walkable", &NavMeshSource::walkable)(FieldKind(), Authored());

  DeclareComponent<NavMeshSurface, Component>();
  DeclareHandle<NavMeshSurface>();
  // Writing a setting changes the field only; the mesh follows at the next Bake. Limits that
  // exclude their end value stop just short of it: 0.01 for a height above 0, 89.9 for a slope
  // below 90.
  registration::class_<NavMeshSurface>(FullNameOf<NavMeshSurface>())
      .property("agentRadius", &NavMeshSurface::agentRadius)(FieldKind(), Authored(), Range(0, 100))
      .property("agentHeight", &NavMeshSurface::agentHeight)(FieldKind(), Authored(), Range(0.01, 100))
      .property("agentClimb", &NavMeshSurface::agentClimb)(FieldKind(), Authored(), Range(0, 100))
      .property("agentSlope", &NavMeshSurface::agentSlope)(FieldKind(), Authored(), Range(0, 89.9))
      .property("voxelSize", &NavMeshSurface::voxelSize)(FieldKind(), Authored(),
                                                         Help("Metres; 0 picks agentRadius / 2."))
      .property("minRegionArea", &NavMeshSurface::minRegionArea)(FieldKind(), Authored())
      .property_readonly("hasData", &NavMeshSurface::hasData)(PropertyKind())
      .method("Bake", &NavMeshSurface::Bake)
      .method("RemoveData", &NavMeshSurface::RemoveData);

  DeclareComponent<NavMeshAgent, Component>();
  // nextPosition is the one property here with a setter function, so writes go through
  // SetNextPosition. The read-only group, destination included, takes no writes; a new goal goes
  // in through the SetDestination method.
  registration::class_<NavMeshAgent>(FullNameOf<NavMeshAgent>())
      .property("speed", &NavMeshAgent::speed)(FieldKind(), Authored())
      .property("angularSpeed", &NavMeshAgent::angularSpeed)(FieldKind(), Authored())
      .property("acceleration", &NavMeshAgent::acceleration)(FieldKind(), Authored())
      .property("stoppingDistance", &NavMeshAgent::stoppingDistance)(FieldKind(), Authored())
      .property("areaMask", &NavMeshAgent::areaMask)(FieldKind(), Authored())
      .property("updatePosition", &NavMeshAgent::updatePosition)(FieldKind(), Authored())
      .property("updateRotation", &NavMeshAgent::updateRotation)(FieldKind(), Authored())
      .property("nextPosition", &NavMeshAgent::nextPosition, &NavMeshAgent::SetNextPosition)(PropertyKind())
      .property_readonly("destination", &NavMeshAgent::destination)(PropertyKind())
      .property_readonly("velocity", &NavMeshAgent::velocity)(PropertyKind())
      .property_readonly("remainingDistance", &NavMeshAgent::remainingDistance)(PropertyKind())
      .property_readonly("hasPath", &NavMeshAgent::hasPath)(PropertyKind())
      .property_readonly("isOnNavMesh", &NavMeshAgent::isOnNavMesh)(PropertyKind())
      .method("SetDestination", &NavMeshAgent::SetDestination)
      .method("ResetPath", &NavMeshAgent::ResetPath)
      .method("Warp", &NavMeshAgent::Warp);
}

}  // namespace engine
