/*
 * Shows an owned object tree in the trackball view: a change notice from the root invalidates the
 * widget, and the next paint draws the tree.
 */
#include "Wicker/GUI/OpenGL/CGUI3DObjectViewer.h"

namespace Wicker::GUI::OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject* root)
    : mRoot(root), mRootChanged(this, &CGUI3DObjectViewer::OnRootChanged) {
  if (mRoot != nullptr)
    mRoot->GetChangedEvent()->AddListener(&mRootChanged);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() {
  if (mRoot != nullptr) {
    mRoot->GetChangedEvent()->RemoveListener(&mRootChanged);
    delete mRoot;
  }
}

void CGUI3DObjectViewer::DrawScene() {
  // Draw does not test the object's own visibility, so its caller must.
  if (mRoot != nullptr && mRoot->IsVisible())
    mRoot->Draw();
}

} // namespace Wicker::GUI::OpenGL
