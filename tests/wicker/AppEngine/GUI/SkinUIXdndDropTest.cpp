// A preset file dropped by another X client onto a skin widget's drop
// target under a private X server: the XDND conversation ends in the
// widget's file receiver, which loads the object from the file and writes
// the file's path below its root and its name into the skin's strings.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "../../GUI/WidgetTestScene.h"
#include "SelectionPeer.h"
#include "SkinUITestSupport.h"
#include "SkinX11TestSupport.h"
#include "Wicker/AppEngine/CObjectDataTransfer.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/GUI/CWidgetBase.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>

namespace Wicker::AppEngine::Testing {
namespace {

using platform::gui::Rect;
using platform::gui::test::SelectionPeer;

// The source's side of the conversation, on the session's own connection.
class CSender {
public:
  explicit CSender(Display* display) : mDisplay(display) {}
  void Send(unsigned long window, const char* type, long l0, long l1, long l2, long l3, long l4) {
    platform::gui::test::sendClientMessage(mDisplay, window, type, l0, l1, l2, l3, l4);
  }
  long Atom(const char* name) { return long(XInternAtom(mDisplay, name, False)); }

private:
  Display* mDisplay;
};

std::string ReplyTo(SelectionPeer& source, const std::string& prefix) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& m : source.messages())
      if (m.rfind(prefix, 0) == 0)
        return m;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return "<none>";
}

TEST(SkinUIXdndDrop, APresetFileFromAnotherClientLoadsTheObject) {
  SSkinFixture f;
  const std::string skin =
      "<SKIN><MODEL><PARAM id='level' max='10' default='1'/><STRING id='where'/><STRING id='file'/></MODEL>"
      "<WIDGET id='dst' drop_target_ids='level' drop_file_types='*.preset' dropped_file_path_string_ids='where' "
      "dropped_file_name_string_ids='file' dropped_file_root_paths='/nowhere," +
      f.folder.string() + "/presets' width='100' height='100'/></SKIN>";
  ASSERT_TRUE(f.factory->ParseSkinString(skin.c_str(), nullptr)) << f.log.Lines(0);
  auto* level = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("level"));
  ASSERT_NE(level, nullptr);
  // The preset: the same parameter at 6, saved below the root.
  std::filesystem::create_directories(f.folder / "presets" / "drums");
  const std::string preset = (f.folder / "presets" / "drums" / "kick 1.preset").string();
  level->SetValue(6.0);
  ASSERT_TRUE(SaveObjectToFile(f.ui.model.GetObjects().FindObject("level"), preset.c_str(), "", ""));
  level->SetValue(1.0);

  // The fixture stays on this thread; the session stops before it goes.
  SX11Session s;
  ASSERT_TRUE(s.Start("skin-xdnd")) << s.error;
  CSender sender(s.peer);
  auto* widget = dynamic_cast<GUI::CWidgetBase*>(f.ui.widgets.at("dst"));
  ASSERT_NE(widget, nullptr);
  unsigned long native = 0;
  ASSERT_TRUE(s.On([&] {
    platform::gui::ClassRegistry::add({Wicker::Testing::CWidgetScene::kClass, 0, 0xFF808080u});
    platform::gui::CreateParams p;
    p.className = Wicker::Testing::CWidgetScene::kClass;
    p.bounds = Rect::ofSize(100, 100, 200, 150);
    p.style = platform::gui::ws::kVisible;
    p.rootKind = platform::gui::RootKind::HiddenTopLevel;
    p.proc = &GUI::CWidgetBase::WidgetProc;
    p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(widget));
    platform::gui::Window* window = platform::gui::Window::create(*s.ui, p);
    if (window == nullptr)
      return;
    native = static_cast<unsigned long>(s.backend->nativeWindow(window->handle()));
    s.backend->sync();
  }));
  ASSERT_NE(native, 0u);

  SelectionPeer source;
  ASSERT_TRUE(source.ok());
  const std::string uris = platform::gui::uriListFromPaths(std::vector<std::string>{preset});
  source.own({{"text/uri-list", {uris.begin(), uris.end()}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  sender.Send(native, "XdndEnter", long(source.window()), 5L << 24, sender.Atom("text/uri-list"), 0, 0);
  sender.Send(native, "XdndPosition", long(source.window()), 0, (130L << 16) | 140L, CurrentTime,
              sender.Atom("XdndActionCopy"));
  EXPECT_EQ(ReplyTo(source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  sender.Send(native, "XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
  EXPECT_EQ(ReplyTo(source, "XdndFinished").rfind("XdndFinished 1 ", 0), 0u);
  std::string where, file;
  double value = 0.0;
  s.On([&] {
    value = level->GetValue();
    auto* w = Runtime::GetInterface<DataModel::ICaptureString>(f.ui.model.GetObjects().FindObject("where"));
    auto* n = Runtime::GetInterface<DataModel::ICaptureString>(f.ui.model.GetObjects().FindObject("file"));
    where = w->GetValue();
    file = n->GetValue();
  });
  EXPECT_EQ(value, 6.0);
  EXPECT_EQ(where, "drums/kick 1.preset");
  EXPECT_EQ(file, "kick 1.preset");
  s.On([&] { widget->DestroyWindow(); });
}

} // namespace
} // namespace Wicker::AppEngine::Testing
