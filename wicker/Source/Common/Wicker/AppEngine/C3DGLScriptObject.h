#pragma once
// A 3-D object of a VIEW_3D drawn by a script (GL_OBJECT_3D): the script's
// drawing command runs under the object's position with the GL context
// current; disconnected (the script engine going), it draws only its
// children. The view's thread only.
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"

namespace Wicker::AppEngine {

class C3DGLScriptObject : public GUI::OpenGL::C3DObjectBase, public Core::IDisconnect {
public:
  /// draw: the script side's drawing command, not owned (may be null).
  explicit C3DGLScriptObject(Core::ICommand* draw) : mDraw(draw) {}
  void Disconnect() override { mDraw = nullptr; }
  bool IsConnected() const { return mDraw != nullptr; }

protected:
  void DrawContent() override {
    if (mDraw != nullptr)
      mDraw->Execute();
  }

private:
  Core::ICommand* mDraw;
};

} // namespace Wicker::AppEngine
