/*
 * Describes the rendering components, their value types and the material asset to the reflection
 * layer, so they can be read and written by name. One function does it all, in dependency order: a
 * value type or enum comes before the component whose property uses it, and handle types follow
 * the type they refer to. Members given as a getter and setter pair go through the setter on a
 * write, while members given as a plain field are written directly. The quoted names are the
 * lookup keys, so changing one breaks whatever refers to it.
 */
#include "engine/rendering/RenderingTypes.h"

#include "engine/reflection/EngineTypes.h"
#include "engine/reflection/Registration.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/TrailRenderer.h"

namespace engine {

void RegisterRenderingTypes() {
  // Later calls must do nothing, so this guard has to stay ahead of the registrations below.
  SPINFORGE_REGISTER_ONCE();
  reflection::RegisterEngineTypes();
  using namespace reflection;
  using rttr::registration;
  // A named object lives to the end of the function, so the scope covers the registrations that
  // follow; an unnamed temporary would end on this line.
  ModuleScope module("Engine.Rendering");

  // The same full name goes to the declaration and to the rttr class below; keep the two strings
  // equal.
  DeclareRecord<ViewportRect>("Engine.ViewportRect");
  registration::class_<ViewportRect>("Engine.ViewportRect")
      .property("x", &ViewportRect::x)(FieldKind(), Authored())
      .property("y", &ViewportRect::y)(FieldKind(), Authored())
      .property("width", &ViewportRect::width)(FieldKind(), Authored())
      .property("height", &ViewportRect::height)(FieldKind(), Authored());

  // rttr matches these text names when it converts a string to the enum, so a new enumerator needs
  // its own entry here to be reachable by name.
  registration::enumeration<CameraClearFlags>("Engine.CameraClearFlags")(
      rttr::value("Skybox", CameraClearFlags::Skybox),
      rttr::value("SolidColor", CameraClearFlags::SolidColor),
      rttr::value("DepthOnly", CameraClearFlags::DepthOnly),
      rttr::value("Nothing", CameraClearFlags::Nothing));

  DeclareComponent<Camera, Component>();
  // Camera members go through setters, so whatever rules those keep also hold for values written
  // by name. Range is metadata, which rttr does not enforce itself. The vertical angle takes its
  // bounds from Camera's constants, so the two cannot drift apart, while the horizontal minimum
  // has its 0 to 170 written here.
  registration::class_<Camera>(FullNameOf<Camera>())
      .property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)(
          PropertyKind(), Authored(), Range(Camera::kMinFieldOfView, Camera::kMaxFieldOfView),
          Help("vertical, degrees"))
      .property("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView,
                &Camera::SetMinHorizontalFieldOfView)(
          PropertyKind(), Authored(), Range(0, 170),
          Help("degrees; 0: none. Widens the view of narrow pictures"))
      .property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)(
          PropertyKind(), Authored(), Help("metres"))
      .property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane)(PropertyKind(), Authored(),
                                                                                 Help("metres"))
      .property("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags)(PropertyKind(), Authored())
      .property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)(PropertyKind(),
                                                                                          Authored())
      .property("rect", &Camera::rect, &Camera::SetRect)(PropertyKind(), Authored(),
                                                         Help("normalised viewport, 0..1"))
      .property("depth", &Camera::depth, &Camera::SetDepth)(PropertyKind(), Authored());
  DeclareHandle<Camera>();

  registration::enumeration<ParticleSystemSimulationSpace>("Engine.ParticleSystemSimulationSpace")(
      rttr::value("Local", ParticleSystemSimulationSpace::Local),
      rttr::value("World", ParticleSystemSimulationSpace::World));
  registration::enumeration<ParticleSystemStopBehavior>("Engine.ParticleSystemStopBehavior")(
      rttr::value("StopEmitting", ParticleSystemStopBehavior::StopEmitting),
      rttr::value("StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear));
  DeclareRecord<ParticleBurst>("Engine.ParticleBurst");
  registration::class_<ParticleBurst>("Engine.ParticleBurst")
      .property("time", &ParticleBurst::time)(FieldKind(), Authored(), Help("seconds into the cycle"))
      .property("count", &ParticleBurst::count)(FieldKind(), Authored());
  // The list type is declared ahead of the particle system, which has the bursts property.
  DeclareList<ParticleBurst>();

  DeclareComponent<ParticleSystem, Component>();
  // The settings are plain fields, so a write lands at once with no setter to correct it.
  // isPlaying and particleCount are read-only and carry no Authored mark: they can be inspected
  // but not assigned. The three methods can be invoked by name.
  registration::class_<ParticleSystem>(FullNameOf<ParticleSystem>())
      .property("duration", &ParticleSystem::duration)(FieldKind(), Authored(), Help("seconds"))
      .property("looping", &ParticleSystem::looping)(FieldKind(), Authored())
      .property("playWhenCreated", &ParticleSystem::playWhenCreated)(FieldKind(), Authored())
      .property("startLifetime", &ParticleSystem::startLifetime)(FieldKind(), Authored(), Help("seconds"))
      .property("startSpeed", &ParticleSystem::startSpeed)(FieldKind(), Authored(), Help("metres per second"))
      .property("startSize", &ParticleSystem::startSize)(FieldKind(), Authored(), Help("metres"))
      .property("startColor", &ParticleSystem::startColor)(FieldKind(), Authored())
      .property("gravityModifier", &ParticleSystem::gravityModifier)(FieldKind(), Authored())
      .property("simulationSpeed", &ParticleSystem::simulationSpeed)(FieldKind(), Authored())
      .property("simulationSpace", &ParticleSystem::simulationSpace)(FieldKind(), Authored())
      .property("maxParticles", &ParticleSystem::maxParticles)(FieldKind(), Authored())
      .property("emissionRate", &ParticleSystem::emissionRate)(FieldKind(), Authored(),
                                                               Help("particles per second"))
      .property("bursts", &ParticleSystem::bursts)(FieldKind(), Authored())
      .property("shapeRadius", &ParticleSystem::shapeRadius)(FieldKind(), Authored(), Help("metres"))
      .property("colorOverLifetime", &ParticleSystem::colorOverLifetime)(FieldKind(), Authored())
      .property("endColor", &ParticleSystem::endColor)(FieldKind(), Authored())
      .property_readonly("isPlaying", &ParticleSystem::isPlaying)(PropertyKind())
      .property_readonly("particleCount", &ParticleSystem::particleCount)(PropertyKind())
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("Clear", &ParticleSystem::Clear);
  DeclareHandle<ParticleSystem>();
  DeclareList<Handle<ParticleSystem>>();

  DeclareComponent<TrailRenderer, Component>();
  // The start values belong to the newest point and the end values to the oldest, which matches
  // fractions 0 and 1 in TrailRenderer::ColorAt and WidthAt.
  registration::class_<TrailRenderer>(FullNameOf<TrailRenderer>())
      .property("time", &TrailRenderer::time)(FieldKind(), Authored(), Help("seconds a point lives"))
      .property("startWidth", &TrailRenderer::startWidth)(FieldKind(), Authored(), Help("metres"))
      .property("endWidth", &TrailRenderer::endWidth)(FieldKind(), Authored(), Help("metres"))
      .property("minVertexDistance", &TrailRenderer::minVertexDistance)(FieldKind(), Authored(),
                                                                        Help("metres"))
      .property("emitting", &TrailRenderer::emitting)(FieldKind(), Authored())
      .property("startColor", &TrailRenderer::startColor)(FieldKind(), Authored(),
                                                          Help("at the newest point"))
      .property("endColor", &TrailRenderer::endColor)(FieldKind(), Authored(), Help("at the oldest point"))
      .method("Clear", &TrailRenderer::Clear);
  DeclareHandle<TrailRenderer>();

  // Material is an asset, not a component, so its base is Asset and its name is spelled out
  // instead of coming from FullNameOf.
  Declare<Material, Asset>("Engine.Material");
  // Alpha decides how a batch is drawn: 1 stays opaque, while 0.5 is blended and drawn back to
  // front after the opaque geometry.
  registration::class_<Material>("Engine.Material")
      .property("color", &Material::color, &Material::SetColor)(PropertyKind(), Authored(),
                                                                Help("linear RGBA; alpha below 1 blends"))
      .property("emission", &Material::emission, &Material::SetEmission)(PropertyKind(), Authored())
      .property("lit", &Material::lit, &Material::SetLit)(PropertyKind(), Authored())
      .property("doubleSided", &Material::doubleSided, &Material::SetDoubleSided)(
          PropertyKind(), Authored(), Help("draw back faces too (open or thin surfaces)"));
  DeclareHandle<Material>();
  DeclareList<Handle<Material>>();

  // Renderer has pure virtual methods and cannot be created by itself. It is declared so that
  // derived renderers can name it as a base and handles can refer to it.
  Declare<Renderer, Component>("Engine.Renderer");
  // The Ref pair trades in Handle<Material>, the handle type declared above. Writing this property
  // ends in SetSharedMaterial, so it also drops the renderer's private copy.
  registration::class_<Renderer>("Engine.Renderer")
      .property("sharedMaterial", &Renderer::sharedMaterialRef, &Renderer::SetSharedMaterialRef)(
          PropertyKind(), Authored())
      .property("castShadows", &Renderer::castShadows, &Renderer::SetCastShadows)(PropertyKind(), Authored());
  DeclareHandle<Renderer>();
  DeclareList<Handle<Renderer>>();

  // The material and shadow settings come from the Renderer base (listed once, before own members).
  DeclareComponent<MeshRenderer, Renderer, Component>();
  registration::class_<MeshRenderer>(FullNameOf<MeshRenderer>());
  DeclareHandle<MeshRenderer>();

  DeclareComponent<Light, Component>();
  // The 0 to 8 on intensity is metadata, like the camera's ranges; a write still goes through
  // SetIntensity.
  registration::class_<Light>(FullNameOf<Light>())
      .property("color", &Light::color, &Light::SetColor)(PropertyKind(), Authored())
      .property("intensity", &Light::intensity, &Light::SetIntensity)(PropertyKind(), Authored(), Range(0, 8))
      .property("ambient", &Light::ambient, &Light::SetAmbient)(PropertyKind(), Authored())
      .property("shadows", &Light::shadows, &Light::SetShadows)(PropertyKind(), Authored());
  DeclareHandle<Light>();
}

}  // namespace engine
