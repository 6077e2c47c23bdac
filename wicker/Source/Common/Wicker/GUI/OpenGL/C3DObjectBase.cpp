/*
 * Keeps a tree of owned 3-D objects. Changes climb it, as each parent listens to its children and
 * repeats their notices through NotifyChanged; drawing descends it, with every child placed
 * relative to its parent.
 */
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"

#include <platform/gui/GlApi.h>

#include <algorithm>

namespace Wicker::GUI::OpenGL {

C3DObjectBase::C3DObjectBase() : mChildChanged(this, &C3DObjectBase::NotifyChanged) {}

C3DObjectBase::~C3DObjectBase() {
  for (I3DObject* child : mChildren) {
    // Unhooked before the delete, so nothing the child raises while dying reaches a parent that is
    // itself being destroyed.
    child->GetChangedEvent()->RemoveListener(&mChildChanged);
    delete child;
  }
  mChildren.clear();
}

void C3DObjectBase::SetVisible(bool visible) {
  if (visible == mVisible)
    return;
  mVisible = visible;
  // Hidden or shown, the parent needs to know: the change passes even now.
  mChanged.Notify();
}

void C3DObjectBase::SetOpacity(float opacity) {
  if (opacity == mOpacity)
    return;
  mOpacity = opacity;
  NotifyChanged();
}

void C3DObjectBase::SetPosition(const Vector3& position) {
  mPositionX = position.x;
  mPositionY = position.y;
  mPositionZ = position.z;
  mChanged.Notify();
}

void C3DObjectBase::AddChild(I3DObject* child, I3DObject* before) {
  if (child == nullptr || child == this || std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
    return;
  // A before that is not a child yields end(), so the new child is then appended.
  auto at = std::find(mChildren.begin(), mChildren.end(), before);
  mChildren.insert(before != nullptr ? at : mChildren.end(), child);
  child->GetChangedEvent()->AddListener(&mChildChanged);
  mChanged.Notify();
}

void C3DObjectBase::NotifyChanged() {
  if (mVisible)
    mChanged.Notify();
}

void C3DObjectBase::Draw() {
  // Each nesting level holds one matrix stack entry while its children draw, and GL guarantees
  // only 32 for the modelview stack.
  glPushMatrix();
  glTranslatef(mPositionX, mPositionY, mPositionZ);
  DrawContent();
  for (I3DObject* child : mChildren) {
    if (child->IsVisible())
      child->Draw();
  }
  glPopMatrix();
}

} // namespace Wicker::GUI::OpenGL
