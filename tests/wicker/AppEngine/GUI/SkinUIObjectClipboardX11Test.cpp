// Copy in one editor and paste in another through the X11 CLIPBOARD under a
// private X server: each editor has its own skin model, X connection and
// system clipboard; the paste side reads the entry through the X server
// from the copy side and sees it under the object's exact format name. The
// second editor runs in this process (the copy side serving from a thread
// of its own) and in a process of its own (this program started again for
// the child test, on the parent's display).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

#include <platform/gui/x11/X11Clipboard.h>

#include "SkinUITestSupport.h"
#include "SkinX11TestSupport.h"
#include "Wicker/AppEngine/ObjectActions.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CScriptedMessageBoxService.h"
#include "Wicker/System/CSystemClipboard.h"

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

constexpr const char* kChildDisplay = "LMX_OBJECT_PASTE_DISPLAY";
/// Where the child writes the value it pasted.
constexpr const char* kChildResult = "LMX_OBJECT_PASTE_RESULT";

/// One editor: a skin with the parameter "gain" and "paste.enabled", its
/// own display connection (to the display a child editor is sent to, else
/// to the program's private X server) and system clipboard.
struct SEditor {
  SSkinFixture f;
  SX11Connection connection;
  Display* display = connection.Connect(std::getenv(kChildDisplay)) ? connection.peer : nullptr;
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
  /// The clipboards go before the connection closes.
  ~SEditor() {
    clipboard.reset();
    x11.reset();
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

/// Starts this program again for the child test, on the given display.
pid_t StartChildEditor(const char* display, const std::string& result) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    environment.emplace_back(*entry);
  environment.push_back(std::string(kChildDisplay) + "=" + display);
  environment.push_back(std::string(kChildResult) + "=" + result);
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=SkinUIObjectClipboardX11Child.*";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0)
    return -1;
  return child;
}

TEST(SkinUIObjectClipboardX11, CopyInOneEditorPasteInAnotherProcess) {
  System::CScriptedMessageBoxService boxes;
  boxes.SetEchoUnanswered(false);
  System::IMessageBoxService* previousBoxes = System::SetMessageBoxService(&boxes);
  SEditor first;
  ASSERT_TRUE(first.clipboard);
  CModelConnect model(first.f.ui.model);
  CCopyObjectAction copy(Attributes("copy", "EQ"));
  System::IClipboard* previous = System::CClipboard::SetInstance(first.clipboard.get());
  ASSERT_TRUE(copy.Connect(model));
  first.Param("gain")->SetValue(3.75);
  copy.Execute();
  ASSERT_TRUE(first.x11->owned());
  const std::string result = (first.f.folder / "pasted.txt").string();
  const pid_t child = StartChildEditor(DisplayString(first.display), result);
  ASSERT_GT(child, 0);
  // Serve the clipboard until the other editor has pasted and gone.
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the other editor did not finish";
      break;
    }
    first.x11->processPending();
    pollfd fd{ConnectionNumber(first.display), POLLIN, 0};
    poll(&fd, 1, 5);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::ifstream pasted(result);
  std::string value;
  pasted >> value;
  EXPECT_EQ(value, "3.75") << "the value the other editor pasted";
  copy.Release();
  System::CClipboard::SetInstance(previous);
  System::SetMessageBoxService(previousBoxes);
}

/// The other editor's side: runs only when started by the test above.
TEST(SkinUIObjectClipboardX11Child, PastesWhatAnotherEditorCopied) {
  if (std::getenv(kChildDisplay) == nullptr)
    GTEST_SKIP() << "started by CopyInOneEditorPasteInAnotherProcess";
  System::CScriptedMessageBoxService boxes;
  boxes.SetEchoUnanswered(false);
  System::IMessageBoxService* previousBoxes = System::SetMessageBoxService(&boxes);
  SEditor second;
  ASSERT_TRUE(second.clipboard);
  CModelConnect model(second.f.ui.model);
  CPasteObjectAction paste(Attributes("paste", "EQ"));
  System::IClipboard* previous = System::CClipboard::SetInstance(second.clipboard.get());
  ASSERT_TRUE(paste.Connect(model));
  EXPECT_EQ(second.Param("paste.enabled")->GetValue(), 1.0);
  paste.Execute();
  EXPECT_TRUE(boxes.GetRecords().empty());
  std::ofstream(std::getenv(kChildResult)) << second.Param("gain")->GetValue();
  paste.Release();
  System::CClipboard::SetInstance(previous);
  System::SetMessageBoxService(previousBoxes);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
