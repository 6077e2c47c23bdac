#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"

#include "Wicker/Graphics/CairoDrawSurface.h"

#include <GL/gl.h>

namespace Wicker::GUI::OpenGL {

CGLLightWidgetAdapter::CGLLightWidgetAdapter(CLightWidget* widget, bool owned)
    : COpenGLWidgetBase(true), mHosted(widget), mOwned(owned), mInputManager(widget),
      mSizeFollower(this, &CGLLightWidgetAdapter::OnHostedSizeChanged),
      mEnabledFollower(this, &CGLLightWidgetAdapter::OnHostedStateChanged) {
  if (mHosted == nullptr)
    return;
  mHosted->AttachToHost(this, &mInputManager);
  mHosted->GetSizeChangedEvent()->AddListener(&mSizeFollower);
  mHosted->GetState().GetValueChangedEvent()->AddListener(&mEnabledFollower);
  SetSize(mHosted->GetSize());
  SetEnabled(mHosted->IsEnabled());
}

CGLLightWidgetAdapter::~CGLLightWidgetAdapter() {
  mCairoDevice.reset();
  if (mHosted == nullptr)
    return;
  mHosted->GetSizeChangedEvent()->RemoveListener(&mSizeFollower);
  mHosted->GetState().GetValueChangedEvent()->RemoveListener(&mEnabledFollower);
  mHosted->AttachToHost(nullptr, nullptr);
  if (mOwned)
    delete mHosted;
}

void CGLLightWidgetAdapter::OnHostedSizeChanged() {
  SetSize(mHosted->GetSize());
}

void CGLLightWidgetAdapter::OnHostedStateChanged() {
  if (mHosted->IsEnabled() != IsEnabled())
    SetEnabled(mHosted->IsEnabled());
}

bool CGLLightWidgetAdapter::HitTest(Core::C2DPoint point) {
  return COpenGLWidgetBase::HitTest(point) && mHosted != nullptr && mHosted->FindMouseWidgetAt(point) != nullptr;
}

void CGLLightWidgetAdapter::InitializeGL() {
  mCairoDevice.reset(CreateCairoGLDevice(GetGLContext()));
}

void CGLLightWidgetAdapter::ReleaseGL() {
  // Also runs for a window replaced before InitializeGL: nothing to release then.
  mCairoDevice.reset();
}

void CGLLightWidgetAdapter::PaintGL(Core::C2DRectangle area) {
  (void)area; // the whole tree, every paint
  glClear(GL_COLOR_BUFFER_BIT);
  if (mHosted == nullptr)
    return;
  const Core::C2DSize size = mHosted->GetSize();
  cairo_t* context = CreateCairoForGLDeviceContext(mCairoDevice.get(), size.GetWidth(), size.GetHeight());
  // No device or an empty tree: the cleared window stays.
  if (context == nullptr)
    return;
  {
    Graphics::CairoDrawSurface surface(context);
    cairo_destroy(context);
    mHosted->DrawRecursive(surface);
    surface.Flush();
  }
  mCairoDevice->Upload();
}

} // namespace Wicker::GUI::OpenGL
