// A preset on the clipboard is outside data: any program may have put any
// bytes under the preset's format. The input is that format's content; the
// editor pastes it into a generic state object (a memory data object, which
// reads whatever entries a stream lists). Whatever was read is copied back
// to the clipboard, which must work, and pasted into a second object.

#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Wicker;
using namespace Wicker::Audio::Plugin;

namespace {

class CPaths : public CAudioPluginFilePathsBase {
public:
  CPaths() { mPackageId = "com.example.fuzz"; }
};

const char* const kFormat = "_FennickAudio_-[]-Preset_com.example.fuzz";

System::CScriptedMessageBoxService& Boxes() {
  static System::CScriptedMessageBoxService boxes;
  return boxes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Boxes().SetEchoUnanswered(false);
  System::SetMessageBoxService(&Boxes());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (1u << 20))
    return 0;
  System::IClipboard& clipboard = System::CClipboard::GetInstance();
  clipboard.Empty();
  if (!clipboard.SetData(data, static_cast<std::int32_t>(size), kFormat))
    std::abort();
  CPaths paths;
  Serialization::CMemDataObject first, second;
  {
    CGUIConnections record;
    record.SetDataPaths(&paths);
    record.SetStateObject(&first);
    CAudioPluginSkinGUI gui{SSkinFolders{}};
    gui.AttachPlugin(&record);
    if (!gui.CanPastePreset())
      std::abort(); // the format is there
    gui.GetAction("Paste")->Execute();
    // Whatever was read can be copied: the copy never fails.
    Boxes().ClearRecords();
    gui.GetAction("Copy")->Execute();
    if (!Boxes().GetRecords().empty() || !gui.CanPastePreset())
      std::abort();
    // And read again. (Not necessarily to the same state: the memory object
    // keeps entry names that are no XML names, which a document cannot
    // carry; a preset's real state has fixed names.)
    record.SetStateObject(&second);
    gui.AttachPlugin(&record);
    gui.GetAction("Paste")->Execute();
    gui.ReleaseWindows();
  }
  GUI::CWidgetAdapter::CollectGone();
  return 0;
}
