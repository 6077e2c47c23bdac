#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"

#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"

#include <platform/gui/GlApi.h>

#include <platform/gui/Msg.h>

namespace Wicker::GUI::OpenGL {

namespace msg = platform::gui::msg;
using platform::gui::GlConfig;
using platform::gui::GlFormat;
using platform::gui::Window;

COpenGLWidgetBase::COpenGLWidgetBase(bool multisampling) : mMultisampling(multisampling) {
  SetDoubleBuffered(IWidget::EDoubleBuffer::kOff);
}

COpenGLWidgetBase::~COpenGLWidgetBase() {
  // The base destructor unbinds before the window goes, so no destroy
  // message reaches the hooks here; the view goes before its window.
  mView.reset();
}

bool COpenGLWidgetBase::CreateNativeWindow(IWidget* parent) {
  auto* base = dynamic_cast<CWidgetBase*>(parent);
  return CreateNativeWindowIn(base != nullptr ? base->GetLiveWindow() : nullptr);
}

bool COpenGLWidgetBase::CreateNativeWindowIn(Window* parentWindow) {
  mChosen.reset();
  mRecreate = false;
  if (!CreateGLWindow(parentWindow))
    return false;
  mStep = EStep::kProbe;
  LiveWindow()->send(kSetUpMessage);
  if (mRecreate) {
    // The format is fixed for a window's life: the granted multisampled one
    // needs a new window. Its destruction runs ReleaseGL on the first.
    mRecreate = false;
    LiveWindow()->destroy();
    if (!CreateGLWindow(parentWindow)) {
      mStep = EStep::kNone;
      return false;
    }
  }
  mStep = EStep::kInitialize;
  LiveWindow()->send(kSetUpMessage);
  mStep = EStep::kNone;
  return true;
}

bool COpenGLWidgetBase::CreateGLWindow(Window* parent) {
  // A window the widget already has goes first, releasing through its
  // destroy message like any other.
  if (Window* old = LiveWindow())
    old->destroy();
  mView.reset();
  if (!CreateChildWindow(parent, true, false, platform::gui::cs::kOwnDC))
    return false;
  Window* window = LiveWindow();
  if (window == nullptr)
    return false;
  // Made outside any message: the window's procedure is wrapped so that its
  // messages may make the context current, and the view is made on it.
  window->setProc(platform::gui::glViewProc(&CWidgetBase::WidgetProc));
  platform::gui::GlDisplay* display = GetThreadGLDisplay();
  if (display == nullptr)
    return true;
  std::optional<GlConfig> config = mChosen ? mChosen : display->chooser().choose(kClassicFormat);
  if (config)
    mView = display->createView(*window, *config);
  return true;
}

std::optional<GlConfig> COpenGLWidgetBase::ChooseMultisampled() {
  platform::gui::GlDisplay* display = GetThreadGLDisplay();
  if (display == nullptr)
    return std::nullopt;
  for (int samples : {4, 2}) {
    GlFormat wanted = kMultisampledFormat;
    wanted.samples = samples;
    if (std::optional<GlConfig> config = display->chooser().choose(wanted))
      return config;
  }
  return std::nullopt;
}

std::string COpenGLWidgetBase::ReadExtensions() {
  const GLubyte* s = glGetString(GL_EXTENSIONS);
  return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

void COpenGLWidgetBase::OnSetUp() {
  if (mStep == EStep::kProbe) {
    if (!MakeCurrent())
      return;
    // Read once, from the first context, and kept over a re-creation.
    mVendor = mView->vendor();
    mRenderer = mView->renderer();
    mVersion = mView->version();
    if (mMultisampling && ReadExtensions().find("GL_ARB_multisample") != std::string::npos) {
      mChosen = ChooseMultisampled();
      mRecreate = mChosen.has_value();
    }
    DoneCurrent();
    return;
  }
  if (mStep == EStep::kInitialize && MakeCurrent()) {
    InitializeGL();
    // The window's first size came before its view: the projection now.
    ResizeGL();
    DoneCurrent();
  }
}

bool COpenGLWidgetBase::MakeCurrent() {
  return mView != nullptr && mView->makeCurrent();
}

void COpenGLWidgetBase::DoneCurrent() {
  if (mView != nullptr)
    mView->doneCurrent();
}

void COpenGLWidgetBase::HandleNativeMessage(INativeEvent& event) {
  switch (event.GetMessageId()) {
  case kSetUpMessage:
    OnSetUp();
    event.SetResult(0);
    return;
  case msg::kDestroy:
    OnDestroy(event);
    return;
  case msg::kSize:
    OnSize(event);
    return;
  case msg::kPaint:
    OnPaint(event);
    return;
  default:
    CWidget::HandleNativeMessage(event);
  }
}

void COpenGLWidgetBase::OnDestroy(INativeEvent& event) {
  if (MakeCurrent()) {
    ReleaseGL();
    DoneCurrent();
  }
  mView.reset();
  CWidget::HandleNativeMessage(event);
}

void COpenGLWidgetBase::OnSize(INativeEvent& event) {
  CWidget::HandleNativeMessage(event);
  if (mStep == EStep::kNone && MakeCurrent()) {
    ResizeGL();
    DoneCurrent();
  }
}

void COpenGLWidgetBase::OnPaint(INativeEvent& event) {
  if (MakeCurrent()) {
    RenderGL();
    const Core::C2DSize size = GetSize();
    PaintGL(Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()));
    mView->swapBuffers();
  }
  // Without a context the paint ends all the same (the tree validates it).
  DoneCurrent();
  event.SetResult(0);
}

} // namespace Wicker::GUI::OpenGL
