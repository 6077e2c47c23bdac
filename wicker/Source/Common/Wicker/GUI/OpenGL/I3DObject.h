#pragma once
// An object of the 3-D viewer's tree: visibility, opacity, a position that
// adds up down the tree, owned children drawn after the object's own
// content, and a change event that travels up to the viewer.
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::GUI::OpenGL {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class I3DObject {
public:
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual void SetPosition(const Vector3& position) = 0;
  /// Draws the object and its visible children (a GL context current).
  virtual void Draw() = 0;
  /// Takes ownership of child and inserts it before `before` when that is a
  /// child, else at the end.
  virtual void AddChild(I3DObject* child, I3DObject* before) = 0;
  virtual Core::IEventProvider* GetChangedEvent() = 0;
  virtual ~I3DObject() = default;
};

} // namespace Wicker::GUI::OpenGL
