#pragma once
// GlShaderSources: the back end's shaders, written once in the common subset of GLSL 3.30 and
// GLSL ES 3.00; Prelude picks the version line and precision at run time, so the same text builds
// on desktops (OpenGL 3.3 core) and phones (OpenGL ES 3.0).

#include <string>
#include <string_view>

namespace engine::gl {

// The first lines of every shader: "#version 330 core", or "#version 300 es" with precisions.
std::string Prelude(bool gles);

// Vertex attribute slots shared by the C++ side and the shaders.
enum Attribute : unsigned { kPosition = 0, kNormal = 1, kColor = 2, kBones = 3, kWeights = 4, kUv = 5 };

// Instance texture width in texels (records wrap onto following rows).
inline constexpr int kInstanceTextureWidth = 1024;

// Put before every fragment shader's body: EncodeOutput(linear) is each shader's last step, so
// the picture is sRGB-encoded the same way in a window, offscreen, and on OpenGL ES 3.0 (where
// the window's framebuffer cannot be asked to encode).
extern const std::string_view kFragmentOutput;

extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
// Shared by the effects (as it is) and the world-space UI (with kWorldUiVariant).
extern const std::string_view kWorldVertex;
extern const std::string_view kEffectFragment;
extern const std::string_view kUiVertex;
// Shared by the screen's UI (as it is) and the world-space UI (with kWorldUiVariant).
extern const std::string_view kUiFragment;

// The variation point of the shared sources above: defines put after the prelude of both stages.
extern const std::string_view kWorldUiVariant;

}  // namespace engine::gl
