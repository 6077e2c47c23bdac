#pragma once
// The state, children and change forwarding every 3-D object shares; the
// concrete class draws its own geometry in DrawContent. A hidden object
// reports only its visibility and position changes; everything else it or
// its subtree changes stops at it.
//
// Window's thread only (the viewer's).
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/OpenGL/I3DObject.h"

#include <vector>

namespace Wicker::GUI::OpenGL {

class C3DObjectBase : public virtual I3DObject {
public:
  C3DObjectBase();
  ~C3DObjectBase() override;
  C3DObjectBase(const C3DObjectBase&) = delete;
  C3DObjectBase& operator=(const C3DObjectBase&) = delete;

  void SetVisible(bool visible) override;
  bool IsVisible() const override { return mVisible; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  void SetPosition(const Vector3& position) override;
  void Draw() override;
  void AddChild(I3DObject* child, I3DObject* before) override;
  Core::IEventProvider* GetChangedEvent() override { return &mChanged; }

  /// Fires the change event when visible; the children's changes and the
  /// concrete class's own settings come through here.
  void NotifyChanged();
  const std::vector<I3DObject*>& GetChildren() const { return mChildren; }
  Vector3 GetPosition() const { return {mPositionX, mPositionY, mPositionZ}; }

protected:
  /// The object's own geometry, under its position (context current).
  virtual void DrawContent() = 0;
  /// The listener the concrete classes register on their data sources.
  Core::ICommand* GetChangeListener() { return &mChildChanged; }

private:
  Core::TCommand<C3DObjectBase> mChildChanged;
  float mOpacity = 1.0f;
  bool mVisible = true;
  float mPositionX = 0.0f;
  float mPositionY = 0.0f;
  float mPositionZ = 0.0f;
  Core::CEventProvider mChanged;
  std::vector<I3DObject*> mChildren;
};

/// The object that draws nothing but its children: the viewer's root.
class C3DCompositeObject : public C3DObjectBase {
protected:
  void DrawContent() override {}
};

} // namespace Wicker::GUI::OpenGL
