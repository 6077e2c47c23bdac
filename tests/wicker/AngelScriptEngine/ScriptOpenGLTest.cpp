// The script library "OpenGL": every declaration registers, the telling
// token values, the namespace it lands in, and on a headless EGL context
// (Mesa's surfaceless platform) a script's quad read back, with the array
// calls that check their length against what the parameter name needs.
#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "ScriptOpenGLTestSupport.h"
#include "Wicker/AngelScriptEngine/ScriptGraphics.h"
#include "Wicker/AngelScriptEngine/ScriptOpenGL.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::Lines;
using Testing::ScriptEngineTest;

// Looks a registered constant up by name and reads its value through the address the engine holds
// for it. The read takes four bytes whatever type the constant was declared with, so its storage
// must be at least that wide.
std::uint32_t Token(asIScriptEngine* e, const char* name) {
  const int index = e->GetGlobalPropertyIndexByName(name);
  // EXPECT, not ASSERT: the fatal macros return without a value and so cannot be used in a
  // function that returns one. An unknown name goes on to yield 0xDEADBEEF, which no row of the
  // token table expects, so a missing constant cannot pass as one whose value is 0.
  EXPECT_GE(index, 0) << name;
  if (index < 0)
    return 0xDEADBEEF;
  void* address = nullptr;
  e->GetGlobalPropertyByIndex(AngelScript::asUINT(index), nullptr, nullptr, nullptr, nullptr, nullptr, &address);
  return *static_cast<const std::uint32_t*>(address);
}

TEST(ScriptOpenGLRegistration, EveryDeclarationIsAccepted) {
  CASEngine engine;
  ASSERT_TRUE(engine.Init(nullptr));
  // Filled in registration order, which the indexes below rely on: types at 0 to 13, constants at
  // 14 to 585, entry points at 586 to 772.
  ScriptRegistrations results;
  RegisterScriptOpenGL(engine.GetEngine(), &results);
  // 14 type names, 572 tokens, 183 direct and 4 wrapped entry points.
  ASSERT_EQ(results.size(), 14u + 572 + 183 + 4);
  // Each declaration is sorted by its text alone. rfind with position 0 matches only at the very
  // start, so a function taking a "const array<GLint>&" is not counted as a constant, and a type
  // name has neither mark.
  int constants = 0, functions = 0;
  for (const auto& [declaration, result] : results) {
    EXPECT_GE(result, 0) << declaration;
    constants += declaration.rfind("const GL", 0) == 0;
    functions += declaration.find('(') != std::string::npos;
  }
  EXPECT_EQ(constants, 572);
  EXPECT_EQ(functions, 187);
  EXPECT_EQ(results[14].first, "const GLenum GL_VERSION_1_1");
  // The fifteenth constant, at index 28, is declared as GLbitfield rather than GLenum. The
  // comparisons are on exact text, so the spacing and the trailing blank of the function
  // declarations count too.
  EXPECT_EQ(results[14 + 14].first, "const GLbitfield GL_CURRENT_BIT");
  EXPECT_EQ(results[14 + 572].first, "void glAccum (GLenum op, GLfloat value) ");
  EXPECT_EQ(results.back().first, "void glMaterialiv(GLenum light, GLenum pname, const array<GLint>& ) ");
}

TEST(ScriptOpenGLRegistration, TellingTokens) {
  CASEngine engine;
  ASSERT_TRUE(engine.Init(nullptr));
  ASSERT_TRUE(engine.RequireInterface("OpenGL"));
  asIScriptEngine* e = engine.GetEngine();
  const std::pair<const char*, std::uint32_t> tokens[] = {{"GL_VERSION_1_1", 1},
                                                          {"GL_ALL_ATTRIB_BITS", 0x000FFFFF},
                                                          {"GL_CLIENT_ALL_ATTRIB_BITS", 0xFFFFFFFF},
                                                          {"GL_TRUE", 1},
                                                          {"GL_FALSE", 0},
                                                          {"GL_POINTS", 0},
                                                          {"GL_NONE", 0},
                                                          {"GL_EXT_bgra", 1},
                                                          {"GL_EXT_paletted_texture", 1},
                                                          {"GL_VERTEX_ARRAY_EXT", 0x8074},
                                                          {"GL_VERTEX_ARRAY_COUNT_EXT", 0x807D},
                                                          {"GL_BGRA_EXT", 0x80E1},
                                                          {"GL_COLOR_INDEX16_EXT", 0x80E7},
                                                          {"GL_LOGIC_OP", 0x0BF1},
                                                          {"GL_TEXTURE_COMPONENTS", 0x1003},
                                                          {"GL_COLOR_BUFFER_BIT", 0x4000},
                                                          {"GL_QUADS", 7}};
  for (const auto& [name, value] : tokens)
    EXPECT_EQ(Token(e, name), value) << name;
}

// Wk::Graphics sets its own namespace while it registers and puts the
// default back: OpenGL, asked for after it, lands in the global namespace.
TEST_F(ScriptEngineTest, OpenGLAfterGraphicsStillLandsInTheGlobalNamespace) {
  ASSERT_TRUE(engine.RequireInterface("Wk::Graphics"));
  ASSERT_TRUE(engine.RequireInterface("OpenGL"));
  asIScriptEngine* e = engine.GetEngine();
  // The two lookups below give unqualified names, which the engine resolves from its current
  // default namespace, so that is checked first.
  EXPECT_STREQ(e->GetDefaultNamespace(), "");
  EXPECT_NE(e->GetGlobalFunctionByDecl("void glBegin (GLenum mode)"), nullptr);
  EXPECT_GE(e->GetGlobalPropertyIndexByName("GL_QUADS"), 0);
  // It compiles: the constants, the type names and GL_TRUE given where a GLboolean goes.
  std::unique_ptr<IASScript> script(engine.Compile(
      "GLboolean b = GL_TRUE; GLenum m = GL_QUADS; if (false) { glDepthMask(GL_TRUE); glBegin(m); }", &log));
  // The script is compiled but not executed, as this fixture makes no OpenGL context current.
  EXPECT_NE(script, nullptr) << Lines(log);
}

TEST(ScriptOpenGLValueCount, ValuesEachParameterNameNeeds) {
  // These are the lengths the array calls are held to in the last test. The final row shows the
  // fallback: 0 is none of the names above it and still needs one value, so an empty array is too
  // short even there.
  const std::pair<unsigned, int> cases[] = {{GL_AMBIENT, 4},
                                            {GL_DIFFUSE, 4},
                                            {GL_SPECULAR, 4},
                                            {GL_POSITION, 4},
                                            {GL_EMISSION, 4},
                                            {GL_AMBIENT_AND_DIFFUSE, 4},
                                            {GL_SPOT_DIRECTION, 3},
                                            {GL_COLOR_INDEXES, 3},
                                            {GL_SHININESS, 1},
                                            {GL_SPOT_EXPONENT, 1},
                                            {GL_SPOT_CUTOFF, 1},
                                            {GL_CONSTANT_ATTENUATION, 1},
                                            {GL_QUADRATIC_ATTENUATION, 1},
                                            {0, 1}};
  for (const auto& [pname, count] : cases)
    EXPECT_EQ(ScriptOpenGLValueCount(pname), count) << pname;
}

/// A current EGL context on Mesa's surfaceless platform with a 64 x 64 pbuffer.
class ScriptOpenGLEglTest : public ScriptEngineTest {
protected:
  // A failed ASSERT leaves this method at once. GoogleTest then skips the test body but still runs
  // TearDown, which has to cope with whatever was created so far.
  void SetUp() override {
    ScriptEngineTest::SetUp();
    // An extension entry point, so its address is fetched at run time and tested before the call
    // through it.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    ASSERT_NE(getDisplay, nullptr);
    display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    ASSERT_NE(display, EGL_NO_DISPLAY);
    ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
    // The sizes are minimums. Eight bits a channel let full red and full blue read back as exactly
    // 0xFF.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested as well.
    ASSERT_TRUE(eglChooseConfig(display, attributes, &config, 1, &count) && count == 1);
    // Must precede eglCreateContext, which creates a context for the bound API; EGL starts out
    // bound to OpenGL ES, which has no glBegin.
    ASSERT_TRUE(eglBindAPI(EGL_OPENGL_API));
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    ASSERT_NE(context, EGL_NO_CONTEXT);
    const EGLint size[] = {EGL_WIDTH, Testing::kFrameSide, EGL_HEIGHT, Testing::kFrameSide, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, size);
    ASSERT_NE(surface, EGL_NO_SURFACE);
    ASSERT_TRUE(eglMakeCurrent(display, surface, surface, context));
  }
  void TearDown() override {
    // The display stays initialised: terminating it unloads Mesa's driver,
    // whose process caches LeakSanitizer then reports without names.
    if (display != EGL_NO_DISPLAY) {
      // Unbinding comes first because EGL puts off destroying a surface or context that is still
      // current.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
      if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    }
  }

  // The EGL_NO_ values mark what SetUp has not created, and TearDown tests against them.
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
};

TEST_F(ScriptOpenGLEglTest, AScriptQuadIsReadBack) {
  Testing::DrawQuadAndCheck(engine, log);
}

// Arrays long enough reach OpenGL unchanged; a shorter one raises "Index out
// of bounds" and leaves the state as it was.
TEST_F(ScriptOpenGLEglTest, ArrayCallsCheckTheLengthTheirParameterNameNeeds) {
  ASSERT_TRUE(engine.RequireInterface("OpenGL"));
  // OpenGL transforms a light's position and spot direction by the modelview matrix when they are
  // set, so the identity is loaded first; otherwise the values read back would differ from those
  // given.
  ASSERT_TRUE(Exec("glMatrixMode(GL_MODELVIEW); glLoadIdentity();\n"
                   "glLightfv(GL_LIGHT0, GL_POSITION, array<GLfloat> = {1, 2, 3, 0});\n"
                   "glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, array<GLfloat> = {0, 1, 0});\n"
                   "glMaterialfv(GL_FRONT, GL_SHININESS, array<GLfloat> = {40});\n"
                   "glMaterialiv(GL_FRONT, GL_DIFFUSE, array<GLint> = {0x7FFFFFFF, 0, 0, 0x7FFFFFFF});\n"
                   "glLightiv(GL_LIGHT2, GL_SPOT_EXPONENT, array<GLint> = {7});"))
      << Lines(log);
  GLfloat v[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.0f);
  EXPECT_EQ(v[2], 3.0f);
  EXPECT_EQ(v[3], 0.0f);
  glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, v);
  EXPECT_EQ(v[1], 1.0f);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  EXPECT_EQ(v[0], 40.0f);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, v);
  // Integer colours are scaled, 0x7FFFFFFF becoming 1.0, hence the tolerance. The spot exponent
  // below is converted without scaling, so 7 stays 7.0.
  EXPECT_NEAR(v[0], 1.0f, 1e-6);
  EXPECT_NEAR(v[1], 0.0f, 1e-6);
  glGetLightfv(GL_LIGHT2, GL_SPOT_EXPONENT, v);
  EXPECT_EQ(v[0], 7.0f);

  // Each array falls short of its count, for instance three values where GL_POSITION needs four,
  // or none where GL_SHININESS needs one. The nines would show up in the state if they got
  // through.
  const char* shortCalls[] = {"glLightfv(GL_LIGHT0, GL_POSITION, array<GLfloat> = {9, 9, 9});",
                              "glLightfv(GL_LIGHT0, GL_POSITION, array<GLfloat>());",
                              "glLightiv(GL_LIGHT0, GL_DIFFUSE, array<GLint> = {1, 1});",
                              "glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, array<GLfloat> = {9, 9});",
                              "glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, array<GLfloat> = {9});",
                              "glMaterialiv(GL_FRONT, GL_COLOR_INDEXES, array<GLint> = {9, 9});",
                              "glMaterialfv(GL_FRONT, GL_SHININESS, array<GLfloat>());"};
  for (const char* call : shortCalls) {
    // Without this, the message of an earlier call would satisfy the search for a later one.
    log.Clear();
    EXPECT_FALSE(Exec(call)) << call;
    // A false result alone does not tell why the call failed; the message does.
    EXPECT_NE(Lines(log).find("Index out of bounds"), std::string::npos) << call << "\n" << Lines(log);
  }
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  EXPECT_EQ(v[0], 1.0f) << "a refused call leaves the light as it was";
  glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, v);
  EXPECT_EQ(v[0], 0.0f);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  EXPECT_EQ(v[0], 40.0f);
  // OpenGL keeps an error until it is asked for, so this one query covers the accepted calls, the
  // refused ones and the reads.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
} // namespace Wicker::AngelScriptEngine
