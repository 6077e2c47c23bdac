// The attributes of a skin's GUI actions come from skin files. The first
// byte picks the type (of the six that make actions); the rest is lines of
// "name=value" attributes. The action is made, connected to a model with no
// objects and, for the message box and the two openers, run: on scripted
// box services and a spawner that starts nothing. The dialog actions are
// not run (a save dialog makes its default folder). The values also feed a
// root list's split, resolve (only existence is asked) and make-relative,
// and the location check of the desktop's handler.

#include <cstdint>
#include <memory>
#include <string>

#include <platform/gui/dialogs/DialogService.h>

#include "Wicker/AppEngine/CRootPathList.h"
#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

using namespace Wicker;

namespace {

class CEmptyModel : public AppEngine::IAppModelConnect {
public:
  Runtime::IDynamicObject* FindObject(const char*) override { return nullptr; }
  System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }
};

struct SQuietServices {
  System::CScriptedMessageBoxService boxes;
  platform::gui::dialogs::ScriptedDialogService dialogs;
  SQuietServices() {
    boxes.SetEchoUnanswered(false);
    System::SetMessageBoxService(&boxes);
    platform::gui::dialogs::setDialogService(&dialogs);
    AppEngine::SetShellSpawner([](const std::vector<std::string>&) { return true; });
    AppEngine::SetShellOpenLog([](const std::string&) {});
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SQuietServices services;
  if (size == 0)
    return 0;
  const int type = data[0] % 6;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Containers::CNamedAttributes attributes;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && line.find('\0') == std::string::npos) {
      const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
      attributes.SetAttribute(name.c_str(), value.c_str());
      AppEngine::CRootPathList roots;
      roots.SetFromText(value.c_str());
      std::string path = value;
      roots.MakeRelative(path);
      path = value;
      if (roots.GetCount() <= 4)
        roots.ResolvePath(path, true, roots.RootIndexOf(static_cast<double>(value.size() % 5)));
      AppEngine::RefusalOf(value);
    }
    start = end + 1;
  }
  std::unique_ptr<AppEngine::ICustomActionFactory> factory(AppEngine::GUIActions::CreateGUIActionFactory(type));
  std::unique_ptr<AppEngine::ICustomAction> action(factory->CreateAction(attributes));
  if (!action)
    return 0;
  CEmptyModel model;
  action->Connect(model);
  if (type >= 3)
    action->Execute();
  action->Release();
  return 0;
}
