/*
 * Binds OpenGL to a script engine in one pass: type names first, then the token and function
 * tables, then four wrappers for the calls that take an array. Each wrapper asks one shared
 * template for a pointer to the array's elements, and that template compares the array's size with
 * the count the parameter name needs. A null pointer means the check failed, so the wrapper
 * returns without calling OpenGL. The only state here is constant, and registration results go to
 * the caller's list.
 */
#include "Wicker/AngelScriptEngine/ScriptOpenGL.h"

#include <cstring>

#include <scriptarray.h>

#include "Wicker/AngelScriptEngine/ScriptOpenGLTables.h"
#include "platform/gui/GlApi.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;

// An unlisted pname counts as 1, so even an unknown name needs one element and an empty array is
// refused.
int ScriptOpenGLValueCount(unsigned pname) {
  switch (pname) {
  case GL_AMBIENT:
  case GL_DIFFUSE:
  case GL_SPECULAR:
  case GL_POSITION:
  case GL_EMISSION:
  case GL_AMBIENT_AND_DIFFUSE:
    return 4;
  case GL_SPOT_DIRECTION:
  case GL_COLOR_INDEXES:
    return 3;
  default:
    return 1;
  }
}

namespace {

/// The array's elements when it holds what pname needs; else null, with the
/// script exception the array's own element access raises.
template <class T> const T* Values(const CScriptArray& values, GLenum pname) {
  // With GL_POSITION and an array of 3, 3 < 4 refuses the call; 4 or more pass, and extra elements
  // are ignored.
  if (values.GetSize() < asUINT(ScriptOpenGLValueCount(pname))) {
    if (asIScriptContext* context = asGetActiveContext())
      context->SetException("Index out of bounds");
    return nullptr;
  }
  // The elements lie one after another: element 0 starts a C array.
  return static_cast<const T*>(values.At(0));
}

// T must match the element type in the script declaration (array<GLfloat> here), because Values
// casts the raw element pointer without checking it.
void LightFv(GLenum light, GLenum pname, const CScriptArray& values) {
  if (const GLfloat* v = Values<GLfloat>(values, pname))
    glLightfv(light, pname, v);
}
void LightIv(GLenum light, GLenum pname, const CScriptArray& values) {
  if (const GLint* v = Values<GLint>(values, pname))
    glLightiv(light, pname, v);
}
void MaterialFv(GLenum face, GLenum pname, const CScriptArray& values) {
  if (const GLfloat* v = Values<GLfloat>(values, pname))
    glMaterialfv(face, pname, v);
}
void MaterialIv(GLenum face, GLenum pname, const CScriptArray& values) {
  if (const GLint* v = Values<GLint>(values, pname))
    glMaterialiv(face, pname, v);
}

} // namespace

// The declarations below name array<GLfloat> and array<GLint>, so the script array type must
// already be registered with the engine.
void RegisterScriptOpenGL(asIScriptEngine* engine, ScriptRegistrations* results) {
  if (engine == nullptr || std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY") != nullptr)
    return;
  auto note = [results](const char* what, int result) {
    if (results != nullptr)
      results->emplace_back(what, result);
  };
  static constexpr const char* kTypes[][2] = {{"GLenum", "uint"},     {"GLboolean", "uint8"}, {"GLbitfield", "uint"},
                                              {"GLbyte", "int8"},     {"GLshort", "int16"},   {"GLint", "int"},
                                              {"GLsizei", "int"},     {"GLubyte", "uint8"},   {"GLushort", "uint16"},
                                              {"GLuint", "uint"},     {"GLfloat", "float"},   {"GLclampf", "float"},
                                              {"GLdouble", "double"}, {"GLclampd", "double"}};
  // The typedefs come first because the later declarations are parsed using names such as GLenum.
  for (const auto& type : kTypes)
    note(type[0], engine->RegisterTypedef(type[0], type[1]));
  // The engine keeps the address of each value rather than a copy, so the table must outlive it;
  // the const in the declaration keeps scripts from writing there.
  for (const ScriptOpenGL::GLConstant& constant : ScriptOpenGL::kConstants)
    note(constant.declaration,
         engine->RegisterGlobalProperty(constant.declaration, const_cast<std::uint32_t*>(&constant.value)));
  for (const ScriptOpenGL::GLFunction& function : ScriptOpenGL::kFunctions)
    note(function.declaration, engine->RegisterGlobalFunction(function.declaration, function.function, asCALL_CDECL));
  static constexpr const char* kLightFv = "void glLightfv(GLenum light, GLenum pname, const array<GLfloat>& ) ";
  static constexpr const char* kLightIv = "void glLightiv(GLenum light, GLenum pname, const array<GLint>& ) ";
  static constexpr const char* kMaterialFv = "void glMaterialfv(GLenum light, GLenum pname, const array<GLfloat>& ) ";
  static constexpr const char* kMaterialIv = "void glMaterialiv(GLenum light, GLenum pname, const array<GLint>& ) ";
  note(kLightFv, engine->RegisterGlobalFunction(kLightFv, asFUNCTION(LightFv), asCALL_CDECL));
  note(kLightIv, engine->RegisterGlobalFunction(kLightIv, asFUNCTION(LightIv), asCALL_CDECL));
  note(kMaterialFv, engine->RegisterGlobalFunction(kMaterialFv, asFUNCTION(MaterialFv), asCALL_CDECL));
  note(kMaterialIv, engine->RegisterGlobalFunction(kMaterialIv, asFUNCTION(MaterialIv), asCALL_CDECL));
}

} // namespace Wicker::AngelScriptEngine
