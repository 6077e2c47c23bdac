// A preset on the clipboard is outside data: any program may have put any
// bytes under the preset's format. The input is that format's content; the
// editor pastes it into a generic state object (a memory data object, which
// reads whatever entries a stream lists). Whatever was read is copied back
// to the clipboard and pasted into a second object, which must then read
// the same state.

#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"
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

std::string Text(const Serialization::CMemDataObject& state) {
  Serialization::CXmlDataObject xml("State");
  if (!state.Serialize(&xml))
    std::abort();
  char* text = nullptr;
  xml.ToText(text);
  std::string out = text != nullptr ? text : "";
  delete[] text;
  return out;
}

} // namespace

System::CScriptedMessageBoxService& Boxes() {
  static System::CScriptedMessageBoxService boxes;
  return boxes;
}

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
  bool refused = false;
  {
    CGUIConnections record;
    record.SetDataPaths(&paths);
    record.SetStateObject(&first);
    CAudioPluginSkinGUI gui{SSkinFolders{}};
    gui.AttachPlugin(&record);
    if (!gui.CanPastePreset())
      std::abort(); // the format is there
    gui.GetAction("Paste")->Execute();
    // What was read goes back to the clipboard and into another object.
    gui.GetAction("Copy")->Execute();
    record.SetStateObject(&second);
    gui.AttachPlugin(&record);
    Boxes().ClearRecords();
    gui.GetAction("Paste")->Execute();
    refused = !Boxes().GetRecords().empty();
    gui.ReleaseWindows();
  }
  // A second paste that was refused (its box shown) is no fault: the memory
  // object keeps any entry name, and a name that is no XML name does not
  // survive the copy as a document.
  if (!refused && Text(first) != Text(second))
    std::abort();
  GUI::CWidgetAdapter::CollectGone();
  return 0;
}
