// A slot whose menu is opened through the toolkit's scripted seams: the
// popup menu's tracker records the items shown and chooses by texts, the
// file dialogs and message boxes answer from queues and keep what they
// were shown, the shell chooser answers an index, and the process's
// clipboard is an in-memory one.
#pragma once

#include "SlotFixtures.h"
#include "WidgetTestScene.h"

#include "Wicker/DataModel/Objects/CNamedObjectsMTProxyFactory.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/Hosting/CMIDIRoutingTable.h"
#include "Wicker/Hosting/Menu/CSlotMenu.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace lmx::hosting_test {

using Audio::PluginHost::CSlotMenu;
using Audio::PluginHost::CSlotOperations;
using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;

/// One line per item: "---" for a separator, the text, then " [x]" when
/// checked, " (grey)" when greyed and " >" when it opens a sub-menu.
inline std::vector<std::string> Lines(const std::vector<MenuItem>& items) {
  std::vector<std::string> lines;
  for (const MenuItem& item : items) {
    if (item.separator) {
      lines.push_back("---");
      continue;
    }
    std::string line = item.text;
    if (item.checked)
      line += " [x]";
    if (item.grayed)
      line += " (grey)";
    if (!item.submenu.empty())
      line += " >";
    lines.push_back(line);
  }
  return lines;
}

/// The items of the sub-menu reached through texts (an empty list: the menu).
inline const std::vector<MenuItem>* Find(const std::vector<MenuItem>& items, const std::vector<std::string>& texts,
                                         MenuPath* path = nullptr) {
  const std::vector<MenuItem>* level = &items;
  for (const std::string& text : texts) {
    const std::vector<MenuItem>* next = nullptr;
    for (std::size_t i = 0; i < level->size(); ++i)
      if (!(*level)[i].separator && (*level)[i].text == text) {
        if (path != nullptr)
          path->push_back(static_cast<int>(i));
        next = &(*level)[i].submenu;
        break;
      }
    if (next == nullptr)
      return nullptr;
    level = next;
  }
  return level;
}

class SlotMenuTest : public SlotTest {
protected:
  SlotMenuTest() {
    previousTracker = Wicker::GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t x, std::int32_t y) {
          shown = std::move(items);
          at = {x, y};
          std::optional<MenuPath> path;
          if (!choice.empty()) {
            MenuPath found;
            if (Find(shown, choice, &found) != nullptr)
              path = found;
            choice.clear();
          }
          return path;
        });
    previousDialogs = Wicker::GUI::Dialogs::SetFileDialogService(&dialogs);
    previousBoxes = Wicker::System::SetMessageBoxService(&boxes);
    boxes.SetEchoUnanswered(false);
    previousClipboard = Wicker::System::CClipboard::SetInstance(&clipboard);
    previousChooser =
        CSlotOperations::SetChooser([this](Wicker::GUI::IWidget*, const std::string& title, const std::string& prompt,
                                           const std::vector<std::string>& names) {
          chooserTitle = title;
          chooserPrompt = prompt;
          chooserNames = names;
          return chooserAnswer;
        });
    scene.Create(widget, nullptr, platform::gui::Rect::ofSize(100, 100, 200, 80));
    // The preferences the slot hands to the values it makes (the plug-in folder).
    auto* global = new Runtime::CDynamicObject();
    global->AddNamedObjectsFactoryInterface(
        new DataModel::Objects::CNamedObjectsMTProxyFactory(&preferences.model.objects, &preferences.model.GetLock()),
        true);
    model.objects.AddObject("global", global, 1);
  }
  ~SlotMenuTest() override {
    CSlotOperations::SetChooser(previousChooser);
    Wicker::System::CClipboard::SetInstance(previousClipboard);
    Wicker::System::SetMessageBoxService(previousBoxes);
    Wicker::GUI::Dialogs::SetFileDialogService(previousDialogs);
    Wicker::GUI::CPopupMenu::SetTracker(previousTracker);
  }

  /// Opens the slot's menu at (10, 20) and chooses the item the texts
  /// lead to (none: dismissed); the top level's lines.
  std::vector<std::string> open(std::vector<std::string> texts = {}) {
    choice = std::move(texts);
    CSlotMenu menu(*action, &widget);
    menu.Show(10, 20);
    thread.drain();
    return Lines(shown);
  }
  std::vector<std::string> sub(const std::vector<std::string>& texts) {
    const std::vector<MenuItem>* items = Find(shown, texts);
    return items != nullptr ? Lines(*items) : std::vector<std::string>{"<missing>"};
  }
  /// The value the slot's property holds, as a VST2 value (null for others).
  const Audio::VSTHost::CVSTPluginPropertyValue* slotValue() const {
    return static_cast<const Audio::VSTHost::CVSTPluginPropertyValue*>(
        plugin->GetValue().GetInterface(Audio::VSTHost::CVSTPluginPropertyValue::GetClassId()));
  }
  /// A value holding the recorder from a copy inside the plug-in folder,
  /// where a stored state may load it from.
  std::unique_ptr<Audio::VSTHost::CVSTPluginPropertyValue> placedValue() {
    if (placed.empty())
      placed = placeCopy(module, folder, "fx/Recorder.so");
    auto value = std::make_unique<Audio::VSTHost::CVSTPluginPropertyValue>();
    preferences.connect(*value);
    EXPECT_TRUE(value->LoadPlugin(placed, 0));
    return value;
  }
  void addCustomProperty(const char* id, CCaptureCustomProperty*& out) {
    out = new CCaptureCustomProperty();
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<DataModel::IConstCaptureCustomProperty>(out, true);
    object->AddInterfaceOf<DataModel::ICaptureCustomProperty>(out, false);
    model.objects.AddObject(id, object, 1);
  }

  Wicker::Testing::CWidgetScene scene;
  Wicker::Testing::CRecordingWidget widget;
  Wicker::GUI::Dialogs::CScriptedFileDialogService dialogs;
  Wicker::System::CScriptedMessageBoxService boxes;
  Wicker::System::CMemClipboard clipboard;
  std::string placed;
  std::vector<std::string> choice;
  std::vector<MenuItem> shown;
  std::pair<int, int> at;
  int chooserAnswer = -1;
  std::string chooserTitle, chooserPrompt;
  std::vector<std::string> chooserNames;

private:
  Wicker::GUI::CPopupMenu::TTracker previousTracker;
  Wicker::GUI::Dialogs::IFileDialogService* previousDialogs = nullptr;
  Wicker::System::IMessageBoxService* previousBoxes = nullptr;
  Wicker::System::IClipboard* previousClipboard = nullptr;
  CSlotOperations::TChooser previousChooser;
};

} // namespace lmx::hosting_test
