#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"

#include "Wicker/Graphics/CairoDrawSurface.h"

#include <platform/gui/GlApi.h>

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
  cairo_t* context = nullptr;
  if (mHosted != nullptr) {
    const Core::C2DSize size = mHosted->GetSize();
    context = CreateCairoForGLDeviceContext(mCairoDevice.get(), size.GetWidth(), size.GetHeight());
  }
  // The window is cleared to OpenGL's default colour, unless the upload
  // replaces every pixel of it anyway (the image at the window's size: the
  // tree drawn over a transparent image is what a clear and a blend would
  // give, and the clear is a pass of its own over the window on llvmpipe).
  if (context == nullptr || !mCairoDevice->CoversView())
    glClear(GL_COLOR_BUFFER_BIT);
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
