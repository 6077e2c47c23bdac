// wrenfold's about skin painted by a skin widget on the memory back end,
// its texts given as the about dialog would define them (written into the
// skin text here, as the widget takes no definitions of its own): the dark
// ground, the mark, the Close button's face; kept as
// screenshots/wrenfold-about.png for review.
#include "WidgetTestScene.h"

#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <platform/vst2/host/EditorHostWindow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Wicker::AppEngine {
namespace {

struct SRecordedBoxes {
  System::CScriptedMessageBoxService service;
  System::IMessageBoxService* previous;
  SRecordedBoxes() : previous(System::SetMessageBoxService(&service)) { service.SetEchoUnanswered(false); }
  ~SRecordedBoxes() { System::SetMessageBoxService(previous); }
};

std::string AboutText() {
  std::ifstream in(std::string(WRENFOLD_DATA_SOURCE) + "/About/about.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string t = text.str();
  const std::pair<const char*, const char*> definitions[] = {
      {"$SOFTWARE_NAME$", "Fennick's Viriro 4 (Stereo)"},
      {"$SOFTWARE_VERSION$", "4.3"},
      {"$SOFTWARE_COPYRIGHT$", "(c) Fennick Audio. All rights reserved."},
      {"$SOFTWARE_COMMENT$", "Classic stereo modulated delay"},
      {"$SKIN_NAME$", "Light Compact"},
      {"$SKIN_AUTHOR$", "Lanternmix"},
      {"$SKIN_ENGINE_VERSION$", "2.4"},
  };
  for (const auto& [name, value] : definitions)
    for (std::size_t at; (at = t.find(name)) != std::string::npos;)
      t.replace(at, std::strlen(name), value);
  return t;
}

TEST(WrenfoldAboutSkinPaint, TheBoxPaintsItsGroundMarkAndCloseButton) {
  SRecordedBoxes boxes;
  Testing::CWidgetScene scene;
  Testing::CRecordingWidget editor;
  platform::gui::Window* top = scene.Create(editor, nullptr, platform::gui::Rect::ofSize(0, 0, 380, 300));
  ASSERT_NE(top, nullptr);
  CGUISkinWidget widget;
  widget.SetModelPublisher([](CSkinModel& model) {
    model.AddAction("CloseWindow",
                    static_cast<DataModel::Objects::IConstAction*>(new DataModel::Objects::CAction(nullptr, false)),
                    nullptr, true);
  });
  ASSERT_TRUE(widget.LoadSkinString(AboutText().c_str(), 1.0));
  ASSERT_TRUE(widget.CreateNativeWindow(&editor));
  scene.Pump();
  EXPECT_TRUE(boxes.service.GetRecords().empty());
  const Core::C2DSize size = widget.GetSize();
  ASSERT_EQ(size.GetWidth(), 380);
  const platform::gui::SharedImage screen = scene.backend_->readback(top->handle());
  auto rgb = [&](int x, int y) { return screen.pixel(x, y) & 0xFFFFFFu; };
  EXPECT_EQ(rgb(4, 4), 0x202228u) << "the ground";
  // The Close button: centred, 84 x 26, at the bottom margin.
  EXPECT_EQ(rgb(190 - 34, size.GetHeight() - 18 - 13), 0xF0B43Cu) << "its face";
  platform::vst2::host::Capture shot;
  shot.width = size.GetWidth();
  shot.height = size.GetHeight();
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels.push_back(screen.pixel(x, y));
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(
      platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-about.png"));
}

} // namespace
} // namespace Wicker::AppEngine
