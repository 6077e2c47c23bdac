// A third-party skin is outside input. The input is loaded as skin text
// into a skin widget whose window exists (on the memory back end), so it
// opens: its open list runs, nested skins given as inline markup load,
// its windows open. The state is written and read back, then the skin is
// unloaded: every widget, cell, nested skin and queued command must go
// without a leak, and a skin that fails must leave the widget empty.
//
// The collection bounds are lowered as for the skin loader's target.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "WidgetTestScene.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

struct SScene {
  Testing::CWidgetScene scene;
  Testing::CRecordingWidget editor;
  System::CScriptedMessageBoxService boxes;
  SScene() {
    boxes.SetEchoUnanswered(false);
    System::SetMessageBoxService(&boxes);
    scene.Create(editor, nullptr, platform::gui::Rect::ofSize(0, 0, 400, 300));
  }
};

SScene& Scene() {
  static SScene scene;
  return scene;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SkinItemBounds::LowerForTesting(64, 256);
  Scene();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SScene& s = Scene();
  {
    CGUISkinWidget widget;
    widget.SetShowLog(false);
    widget.SetSize(Core::C2DSize(10, 10));
    if (!widget.CreateNativeWindow(&s.editor))
      std::abort();
    const bool loaded = widget.LoadSkinString(text.c_str(), 1.0);
    if (loaded != widget.IsOpened())
      std::abort(); // a loaded skin opens in the existing window
    if (!loaded && widget.GetRootLightWidget().GetChildCount() != 0)
      std::abort(); // a failed load leaves nothing behind
    Serialization::CMemDataObject state;
    widget.Serialize(&state);
    widget.DeSerialize(&state);
    s.scene.Pump();
    widget.UnloadSkin();
    widget.DestroyWindow();
  }
  s.boxes.ClearRecords();
  s.scene.Pump();
  GUI::CWidgetAdapter::CollectGone();
  return 0;
}
