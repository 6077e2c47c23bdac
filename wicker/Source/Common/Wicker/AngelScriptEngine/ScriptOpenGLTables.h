#pragma once
// The tables of the script library "OpenGL" (ScriptOpenGL.h): its tokens and
// its direct entry points, in registration order.
#include <cstddef>
#include <cstdint>

#include <angelscript.h>

namespace Wicker::AngelScriptEngine::ScriptOpenGL {

struct GLConstant {
  const char* declaration; ///< "const GLenum GL_..." or "const GLbitfield GL_..."
  std::uint32_t value;
};

struct GLFunction {
  const char* declaration; ///< the C prototype, as "void glAccum (GLenum op, GLfloat value) "
  AngelScript::asSFuncPtr function;
};

inline constexpr std::size_t kConstantCount = 572;
inline constexpr std::size_t kFunctionCount = 183;

extern const GLConstant kConstants[kConstantCount];
extern const GLFunction kFunctions[kFunctionCount];

} // namespace Wicker::AngelScriptEngine::ScriptOpenGL
