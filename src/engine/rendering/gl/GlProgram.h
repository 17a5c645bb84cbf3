#pragma once
// GlProgram: one linked shader program and its uniform locations. Needs a current context;
// destroy it while that context is still current.

#include <string>
#include <string_view>

namespace engine::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles both stages with the prelude for the context kind, then variant (lines such as
  // "#define WORLD_UI" that pick a variation of a shared source); false with the compiler's log in
  // error (naming the shader) when either stage or the link fails.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, bool gles,
             std::string& error, std::string_view variant = {});
  unsigned id() const { return m_id; }
  // -1 for a uniform the program does not use (setting -1 is a harmless no-op in GL).
  int Uniform(const char* name) const;

 private:
  unsigned m_id = 0;
};

}  // namespace engine::gl
