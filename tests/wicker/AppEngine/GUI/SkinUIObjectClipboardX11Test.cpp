// Copy in one editor and paste in another through the X11 CLIPBOARD under a
// private X server: each editor has its own skin model, X connection and
// system clipboard; the paste side reads the entry through the X server
// from the copy side, which serves it from its own thread, and sees it
// under the object's exact format name.
#include <atomic>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>

#include <platform/gui/x11/X11Clipboard.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/ObjectActions.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CScriptedMessageBoxService.h"
#include "Wicker/System/CSystemClipboard.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>

namespace Wicker::AppEngine::Testing {
namespace {

using namespace GUIActions;

class CNoTimers : public System::ITimerProvider {
public:
  bool StartTimer(int, Core::ICommand*) override { return true; }
  bool StopTimer(Core::ICommand*, bool) override { return true; }
};

class CModelConnect : public IAppModelConnect {
public:
  explicit CModelConnect(CSkinModel& model) : mModel(model) {}
  Runtime::IDynamicObject* FindObject(const char* id) override { return mModel.GetObjects().FindObject(id); }
  System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  System::ITimerProvider* GetTimerProvider() override { return &mTimers; }

private:
  CSkinModel& mModel;
  CNoTimers mTimers;
};

/// One editor: a skin with the parameter "gain" and "paste.enabled", its
/// own display connection and system clipboard.
struct SEditor {
  SSkinFixture f;
  Display* display = platform::gui::test::openTestDisplay();
  std::unique_ptr<platform::gui::X11Clipboard> x11;
  std::unique_ptr<System::CSystemClipboard> clipboard;
  SEditor() {
    EXPECT_NE(display, nullptr);
    if (display != nullptr) {
      x11 = std::make_unique<platform::gui::X11Clipboard>(display);
      clipboard = std::make_unique<System::CSystemClipboard>(*x11);
    }
    EXPECT_TRUE(f.factory->ParseSkinString(
        "<SKIN><MODEL><PARAM id='gain' max='10'/><PARAM id='paste.enabled' "
        "max='1'/></MODEL><ROW><IMAGE_PARAM_KNOB param_id='gain'/>"
        "<IMAGE_PARAM_KNOB param_id='paste.enabled'/><IMAGE_PARAM_KNOB param_id='alive'/></ROW></SKIN>",
        nullptr))
        << f.log.Lines(0);
  }
  ~SEditor() {
    clipboard.reset();
    x11.reset();
    if (display != nullptr)
      XCloseDisplay(display);
  }
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
};

/// Serves one editor's clipboard from a thread of its own while the other
/// editor reads.
class CServer {
public:
  explicit CServer(SEditor& editor) : mEditor(editor), mThread([this] { Run(); }) {}
  ~CServer() {
    mStop = true;
    mThread.join();
  }

private:
  void Run() {
    while (!mStop) {
      mEditor.x11->processPending();
      pollfd fd{ConnectionNumber(mEditor.display), POLLIN, 0};
      poll(&fd, 1, 5);
    }
  }
  SEditor& mEditor;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

Containers::CNamedAttributes Attributes(const char* id, const char* type) {
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("id", id);
  attributes.SetAttribute("object_id", "gain");
  attributes.SetAttribute("applicative_type", type);
  return attributes;
}

TEST(SkinUIObjectClipboardX11, CopyInOneEditorPasteInAnother) {
  System::CScriptedMessageBoxService boxes;
  boxes.SetEchoUnanswered(false);
  System::IMessageBoxService* previousBoxes = System::SetMessageBoxService(&boxes);
  SEditor first;
  SEditor second;
  ASSERT_TRUE(first.clipboard && second.clipboard);
  CModelConnect firstModel(first.f.ui.model);
  CModelConnect secondModel(second.f.ui.model);
  CCopyObjectAction copy(Attributes("copy", "EQ"));
  CPasteObjectAction paste(Attributes("paste", "EQ"));
  CPasteObjectAction otherType(Attributes("paste", "Other"));

  // Each editor installs its clipboard on its UI thread; here one thread
  // takes turns.
  System::IClipboard* previous = System::CClipboard::SetInstance(first.clipboard.get());
  ASSERT_TRUE(copy.Connect(firstModel));
  first.Param("gain")->SetValue(6.5);
  copy.Execute();
  EXPECT_TRUE(first.x11->owned());
  const std::string format = copy.GetFormatName();
  EXPECT_EQ(format, "_FennickAudio_-[EQ]-{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}"
                    "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}");
  {
    CServer server(first);
    System::CClipboard::SetInstance(second.clipboard.get());
    EXPECT_TRUE(second.clipboard->IsFormatAvailable(format.c_str()));
    second.Param("paste.enabled")->SetValue(0.5);
    ASSERT_TRUE(paste.Connect(secondModel)); // polls once at once
    EXPECT_EQ(second.Param("paste.enabled")->GetValue(), 1.0);
    ASSERT_TRUE(otherType.Connect(secondModel));
    EXPECT_EQ(second.Param("paste.enabled")->GetValue(), 0.0) << "another applicative type is not offered";
    paste.Execute();
    EXPECT_EQ(second.Param("gain")->GetValue(), 6.5);
  }
  paste.Release();
  otherType.Release();
  copy.Release();
  System::CClipboard::SetInstance(previous);
  System::SetMessageBoxService(previousBoxes);
  EXPECT_TRUE(boxes.GetRecords().empty());
}

} // namespace
} // namespace Wicker::AppEngine::Testing
