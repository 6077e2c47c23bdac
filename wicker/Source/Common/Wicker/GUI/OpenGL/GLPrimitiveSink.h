#pragma once
// Where the 3-D data objects send their immediate-mode geometry: GL itself,
// or a recorder a test installs. It keeps GL headers inside GUI/OpenGL/.
// Window's thread only (the viewer's paint).
namespace Wicker::GUI::OpenGL {

class IGLPrimitiveSink {
public:
  enum EPrimitive : int { kLines = 1, kQuads = 7 };
  enum EPolygonMode : int { kPoint = 0, kLine = 1, kFill = 2 };
  /// For front and back faces.
  virtual void PolygonMode(EPolygonMode mode) = 0;
  virtual void Begin(EPrimitive primitive) = 0;
  virtual void End() = 0;
  virtual void Color(float red, float green, float blue, float alpha) = 0;
  virtual void Vertex(float x, float y, float z) = 0;
  virtual ~IGLPrimitiveSink() = default;
};

/// The calling thread's sink: GL unless a test installed another.
IGLPrimitiveSink& GetGLPrimitiveSink();
/// nullptr goes back to GL. Not owned.
void InstallGLPrimitiveSink(IGLPrimitiveSink* sink);

} // namespace Wicker::GUI::OpenGL
