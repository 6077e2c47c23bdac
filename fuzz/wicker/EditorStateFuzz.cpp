// The editor's state ("GUI" of a host chunk, a preset or an undo step) is
// outside data. The input is read by a closed editor (its skin file in
// stored form, zoom, flags and the skin's own state), written back and read
// again, with and without the "Preset" context.

#include "FuzzXmlInput.h"
#include "WidgetTestScene.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <cstdint>
#include <cstdlib>

using namespace Wicker;
using namespace Wicker::Audio::Plugin;

namespace {

Testing::CWidgetScene& Scene() {
  static Testing::CWidgetScene scene;
  return scene;
}

SSkinFolders Folders() {
  SSkinFolders f;
  f.dataFolder = "/nonexistent/wrenfold data";
  f.factorySkins = "/nonexistent/wrenfold data/Skins/";
  f.userSkins = "/nonexistent/user/Skins/";
  f.defaultSkin = "/nonexistent/wrenfold data/Skins/default.xml";
  return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Scene();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  Scene();
  {
    CAudioPluginSkinGUI gui(Folders());
    gui.DeSerialize(&input.Xml());
    // Whatever was read is a valid editor state again.
    const double zoom = gui.GetSkinZoom();
    if (!(zoom > 0.0))
      std::abort();
    Serialization::CMemDataObject written;
    if (!gui.Serialize(&written))
      std::abort();
    const std::string file = gui.GetSkinFile();
    const bool global = gui.UsesGlobalSkin();
    CAudioPluginSkinGUI again(Folders());
    again.DeSerialize(&written);
    if (again.UsesGlobalSkin() != global || again.GetSkinFile() != file || again.GetSkinZoom() != zoom)
      std::abort();
    // A preset carries no zoom, and reading one keeps it.
    Containers::CNamedAttributes context;
    context.SetAttribute("ApplicativeContext", "Preset");
    Serialization::CMemDataObject preset(&context);
    gui.Serialize(&preset);
    if (preset.Contains("skinZoom"))
      std::abort();
    again.DeSerialize(&preset);
    if (again.GetSkinZoom() != zoom)
      std::abort();
    again.ReleaseWindows();
    gui.ReleaseWindows();
  }
  GUI::CWidgetAdapter::CollectGone();
  return 0;
}
