#pragma once
// The skin's 3-D view: the trackball view whose scene is a tree of 3-D
// objects under one owned root; any change in the tree repaints it.
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/OpenGL/COpenGLWidget.h"
#include "Wicker/GUI/OpenGL/I3DObject.h"

namespace Wicker::GUI::OpenGL {

class CGUI3DObjectViewer : public COpenGLWidget {
public:
  /// Owns root (null: an empty scene).
  explicit CGUI3DObjectViewer(I3DObject* root);
  ~CGUI3DObjectViewer() override;
  CGUI3DObjectViewer(const CGUI3DObjectViewer&) = delete;
  CGUI3DObjectViewer& operator=(const CGUI3DObjectViewer&) = delete;

  I3DObject* GetRoot() const { return mRoot; }

protected:
  void DrawScene() override;

private:
  void OnRootChanged() { InvalidateAll(); }

  I3DObject* mRoot;
  Core::TCommand<CGUI3DObjectViewer> mRootChanged;
};

} // namespace Wicker::GUI::OpenGL
