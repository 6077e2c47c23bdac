/*
 * Builds the popup menu of a plug-in slot from the present state of the slot's action, tracks it
 * at a screen point and carries out what was chosen. Show is the entry point: it calls Build,
 * which adds the sections that fit the slot's state, and then runs the menu. The item commands are
 * closures that hold the CSlotMenu and often make a fresh CSlotOperations when run, so this object
 * must outlive the menu. Check marks and texts are a snapshot taken while building, whereas
 * routing changes read the table again when the item runs. The directory menu from mLoadSave is
 * shared with other slots, so Show unbinds it on every way out.
 */
#include "Wicker/Hosting/Menu/CSlotMenu.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "Wicker/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Hosting/CMIDIRoutingTable.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Hosting/VST3/CVST3PluginPropertyValue.h"

namespace Wicker::Audio::PluginHost {

namespace {

/// A menu item's command: a body kept by value.
class CBodyCommand : public Core::ICommand {
public:
  explicit CBodyCommand(std::function<void()> body) : mBody(std::move(body)) {}
  void Execute() override {
    // Calling an empty std::function throws std::bad_function_call, so an item without a body does
    // nothing instead.
    if (mBody)
      mBody();
  }

private:
  std::function<void()> mBody;
};

/// A named entry and what choosing it does, for grouped lists.
struct SEntry {
  // Also becomes the title of a sub-menu when this entry is the first of its group.
  std::string text;
  bool checked = false;
  std::function<void()> body;
};

using MIDI::CMIDIRoutingTable;
using MIDIConnection = CMIDIRoutingTable::MIDIConnection;

// The cast relies on the class id passed to GetInterface. The table still belongs to the
// property's value, so change a copy and not the result. Null means there is no table to read; the
// helpers here treat that as having no connections.
const CMIDIRoutingTable* RoutingOf(DataModel::ICaptureCustomProperty* property) {
  if (property == nullptr)
    return nullptr;
  return static_cast<const CMIDIRoutingTable*>(property->GetValue().GetInterface(CMIDIRoutingTable::GetClassId()));
}

// Compares whole connections, channel included, unlike the routed lambdas below, which look at the
// end points alone.
bool HasConnection(const CMIDIRoutingTable* table, const MIDIConnection& wanted) {
  if (table == nullptr)
    return false;
  for (const MIDIConnection& c : table->GetConnections())
    if (c == wanted)
      return true;
  return false;
}

} // namespace

// Returns the position AddActionItem reports; callers pass it on to SetItemChecked, so keep it
// whenever an item needs a check mark.
int CSlotMenu::AddItem(GUI::IMenu& menu, const char* text, std::function<void()> body, bool enabled) {
  auto* action = new DataModel::Objects::CAction(new CBodyCommand(std::move(body)), true);
  action->GetWritableInfo().SetName(text);
  action->SetEnabled(enabled);
  return menu.AddActionItem(action, true, nullptr);
}

namespace {

/// Adds entries flat, or with more than kGroupSize in sub-menus of that many
/// named after their first entry and " ..." (checked when one entry is).
template <class Add> void AddGrouped(GUI::IMenu& menu, const std::vector<SEntry>& entries, int groupSize, Add add) {
  // The limit itself still counts as flat. With a groupSize of 20, 20 entries go straight into
  // menu, while 45 make three sub-menus that start at entries 0, 20 and 40 and hold 20, 20 and 5.
  if (static_cast<int>(entries.size()) <= groupSize) {
    for (const SEntry& e : entries) {
      const int at = add(menu, e);
      if (e.checked)
        menu.SetItemChecked(at, true);
    }
    return;
  }
  for (std::size_t first = 0; first < entries.size(); first += static_cast<std::size_t>(groupSize)) {
    auto* group = new GUI::CMenu((entries[first].text + " ...").c_str());
    bool checked = false;
    // The test against entries.size() ends the last group early when the count is not a multiple
    // of groupSize.
    for (std::size_t i = first; i < entries.size() && i < first + static_cast<std::size_t>(groupSize); ++i) {
      const int at = add(*group, entries[i]);
      if (entries[i].checked) {
        group->SetItemChecked(at, true);
        checked = true;
      }
    }
    const int at = menu.AddSubMenu(group, true);
    // Carries the mark up one level, so the user can see which closed group holds a checked entry.
    if (checked)
      menu.SetItemChecked(at, true);
  }
}

} // namespace

void CSlotMenu::AddPresets(GUI::CPopupMenu& menu, Plugin::IAudioPlugin& plugin) {
  auto* presets = new GUI::CMenu("Presets");
  CSlotOperations operations(mAction, mWidget);
  const bool loader = plugin.GetPresetLoader() != nullptr;
  const bool saver = plugin.GetPresetSaver() != nullptr;
  if (loader)
    AddItem(*presets, "Load Preset...", [this] { CSlotOperations(mAction, mWidget).LoadPreset(); });
  if (saver)
    AddItem(*presets, "Save Preset As...", [this] { CSlotOperations(mAction, mWidget).SavePresetAs(); });
  auto& list = plugin.GetPresets();
  const int count = list.GetCount();
  // The separator divides the load and save items from the presets, so it is added only when both
  // sections have something in them.
  if ((loader || saver) && count > 0)
    presets->AddSeparator();
  std::vector<SEntry> entries;
  for (int i = 0; i < count; ++i) {
    // The item keeps this raw pointer until it is chosen, so the menu must not be used after the
    // plug-in's preset list has gone. A preset without a name still gets an item, with empty text.
    Plugin::IPreset* preset = &list.GetItem(i);
    entries.push_back({preset->GetName() != nullptr ? preset->GetName() : "", false, [preset] { preset->Load(); }});
  }
  AddGrouped(*presets, entries, kGroupSize,
             [this](GUI::IMenu& m, const SEntry& e) { return AddItem(m, e.text.c_str(), e.body); });
  const int at = menu.AddSubMenu(presets, true);
  // A plug-in with no presets, loader or saver leaves the sub-menu empty; it stays visible but
  // disabled.
  if (count == 0 && !loader && !saver)
    menu.SetItemEnabled(at, false);
}

void CSlotMenu::AddParamsMap(GUI::CPopupMenu& menu, Plugin::IAudioPlugin& plugin) {
  auto* map = new GUI::CMenu("Params Map");
  auto& params = plugin.GetAudioProcessor().GetParams();
  // Turns the mapping table round: the table goes from control to parameter, the items need
  // parameter to control. If entry 5 names this slot and parameter 3, control[3] becomes 5;
  // parameters no entry names keep -1. When two entries name the same parameter, the later one
  // wins. Entries whose paramIndex is outside 0 to count - 1 are skipped, because they would index
  // past the vector.
  const int count = params.GetCount();
  // The control each hosted parameter is assigned to in this slot.
  std::vector<int> control(static_cast<std::size_t>(count), -1);
  if (const CParamsMappingTable* table = mAction.CurrentTable()) {
    const auto& entries = table->GetTable();
    for (std::size_t k = 0; k < entries.size(); ++k)
      if (entries[k].pluginPropIndex == mAction.mSlotIndex && entries[k].paramIndex >= 0 &&
          entries[k].paramIndex < count)
        control[static_cast<std::size_t>(entries[k].paramIndex)] = static_cast<int>(k);
  }
  AddItem(*map, "Map All Params", [this] { mAction.MapAllParameters(); });
  const bool learning = mAction.IsLearning();
  const int learn =
      AddItem(*map, learning ? "Learn Mode (On)" : "Learn Mode (Off)", [this] { mAction.ToggleLearnMode(); });
  if (learning)
    map->SetItemChecked(learn, true);
  // The index -1 stands for no parameter and clears the mapping; LoadChosenFile passes the same
  // value after a load.
  AddItem(*map, "Reset All Assignments", [this] { Assign(-1); });
  map->AddSeparator();
  std::vector<SEntry> entries;
  bool any = false;
  for (int p = 0; p < count; ++p) {
    const auto* info = params.GetItem(p).GetInfo();
    std::string text = info != nullptr && info->GetName() != nullptr ? info->GetName() : "";
    const int k = control[static_cast<std::size_t>(p)];
    if (k >= 0) {
      any = true;
      // The control's own name: the name string beside it shows the hosted
      // parameter's name once mapped, which the item already says.
      const DataModel::ICaptureParam* target = static_cast<std::size_t>(k) < mAction.mControls.size()
                                                   ? mAction.mControls[static_cast<std::size_t>(k)]
                                                   : nullptr;
      const char* controlName =
          target != nullptr && target->GetInfo() != nullptr ? target->GetInfo()->GetName() : nullptr;
      if (target != nullptr)
        text += std::string(" (") + (controlName != nullptr ? controlName : "") + ")";
      else
        text += " (Assign # " + std::to_string(k) + ")";
    }
    // Captures p by value, since the loop variable is gone by the time the item runs.
    entries.push_back({text, k >= 0, [this, p] { Assign(p); }});
  }
  AddGrouped(*map, entries, kGroupSize,
             [this](GUI::IMenu& m, const SEntry& e) { return AddItem(m, e.text.c_str(), e.body); });
  const int at = menu.AddSubMenu(map, true);
  if (count == 0)
    menu.SetItemEnabled(at, false);
  if (any)
    menu.SetItemChecked(at, true);
}

// The order of the tests matters: MapParameter runs whenever there is a mapping, even without a
// widget, and the widget is needed only as owner of the error box. Without a mapping nothing
// happens.
void CSlotMenu::Assign(int index) {
  if (mAction.mMapping != nullptr && !mAction.MapParameter(index) && mWidget != nullptr)
    GUI::ShowErrorMessage(mWidget->GetHandle(), "Could not map parameter: all controls are already assigned.",
                          "Parameter Mapping Failed");
}

namespace {

/// One routing change on a copy of the table, set with capture only when it
/// changed something. port -1 repeats it for every port.
void ChangeRouting(DataModel::ICaptureCustomProperty* property, bool add, int ports,
                   const std::function<MIDIConnection(int)>& make, int port) {
  const CMIDIRoutingTable* current = RoutingOf(property);
  CMIDIRoutingTable table = current != nullptr ? *current : CMIDIRoutingTable();
  bool changed = false;
  // With 3 ports, port -1 gives the range 0 to 2 and port 1 gives 1 to 1. With no ports, -1 gives
  // 0 to -1, so the loop does not run and nothing is set.
  const int first = port < 0 ? 0 : port;
  const int last = port < 0 ? ports - 1 : port;
  for (int p = first; p <= last; ++p)
    changed = (add ? table.AddConnection(make(p)) : table.RemoveConnections(make(p))) || changed;
  if (!changed)
    return;
  // The capture brackets the single SetValue, so a choice that touches several ports is still one
  // captured change.
  property->BeginCapture();
  property->SetValue(table);
  property->EndCapture();
}

} // namespace

// In these connections type 0 goes with a port index and type 1 with a slot index. Port 1 feeding
// slot 2 on channel 3 is (0, 1, 1, 2, 3). Channel 0 is the entry behind "All Channels"; 1 to 16
// are single channels.
void CSlotMenu::AddMIDIInput(GUI::CPopupMenu& menu) {
  DataModel::ICaptureCustomProperty* routing = mAction.mRouting;
  const CMIDIRoutingTable* table = RoutingOf(routing);
  const int slot = mAction.mSlotIndex;
  const auto& ports = mAction.mAttributes.midiInputPorts;
  const int count = static_cast<int>(ports.size());
  // Whether port p is routed here on any channel.
  auto routed = [&](int p) {
    if (table == nullptr)
      return false;
    for (const MIDIConnection& c : table->GetConnections())
      if (c.sourceType == 0 && c.sourceIndex == p && c.destinationType == 1 && c.destinationIndex == slot)
        return true;
    return false;
  };
  // Gives ChangeRouting a maker that needs just the port. It captures slot and channel by value
  // because the item commands copy it and run after this function has returned; routed may capture
  // by reference, as it is called only in here.
  auto input = [slot](int channel) {
    return [slot, channel](int p) { return MIDIConnection(0, p, 1, slot, channel); };
  };
  int routedPorts = 0;
  for (int p = 0; p < count; ++p)
    routedPorts += routed(p) ? 1 : 0;

  auto* sub = new GUI::CMenu("MIDI Input");
  const int none = AddItem(*sub, "None", [=] { ChangeRouting(routing, false, count, input(0), -1); });
  sub->SetItemChecked(none, routedPorts == 0);
  const int all = AddItem(*sub, "All Inputs", [=] { ChangeRouting(routing, true, count, input(0), -1); });
  // A port counts as soon as it is routed here on some channel, so two ports with one channel each
  // also check "All Inputs". The count > 0 test keeps 0 == 0 from checking it when there are no
  // ports.
  sub->SetItemChecked(all, count > 0 && routedPorts == count);
  sub->AddSeparator();
  for (int p = 0; p < count; ++p) {
    auto* port = new GUI::CMenu(ports[static_cast<std::size_t>(p)].c_str());
    const bool isRouted = routed(p);
    const int portNone = AddItem(*port, "None", [=] { ChangeRouting(routing, false, count, input(0), p); });
    port->SetItemChecked(portNone, !isRouted);
    const int allChannels = AddItem(*port, "All Channels", [=] { ChangeRouting(routing, true, count, input(0), p); });
    port->SetItemChecked(allChannels, HasConnection(table, MIDIConnection(0, p, 1, slot, 0)));
    port->AddSeparator();
    for (int channel = 1; channel <= 16; ++channel) {
      char text[32];
      std::snprintf(text, sizeof text, "Channel %d", channel);
      const bool on = HasConnection(table, MIDIConnection(0, p, 1, slot, channel));
      // The item toggles: on is the state shown in the menu, so choosing a checked channel removes
      // that connection and choosing an unchecked one adds it.
      const int at = AddItem(*port, text, [=] { ChangeRouting(routing, !on, count, input(channel), p); });
      port->SetItemChecked(at, on);
    }
    const int at = sub->AddSubMenu(port, true);
    sub->SetItemChecked(at, isRouted);
  }
  const int at = menu.AddSubMenu(sub, true);
  menu.SetItemChecked(at, routedPorts > 0);
}

void CSlotMenu::AddMIDIOutput(GUI::CPopupMenu& menu) {
  DataModel::ICaptureCustomProperty* routing = mAction.mRouting;
  const CMIDIRoutingTable* table = RoutingOf(routing);
  const int slot = mAction.mSlotIndex;
  const auto& ports = mAction.mAttributes.midiOutputPorts;
  const int count = static_cast<int>(ports.size());
  // The mirror of the input case, with the slot as source: slot 2 to port 1 is (1, 2, 0, 1, 0).
  // The channel is fixed at 0, so each port is a single toggle without a channel sub-menu.
  auto output = [slot](int p) { return MIDIConnection(1, slot, 0, p, 0); };
  auto routed = [&](int p) {
    if (table == nullptr)
      return false;
    for (const MIDIConnection& c : table->GetConnections())
      if (c.sourceType == 1 && c.sourceIndex == slot && c.destinationType == 0 && c.destinationIndex == p)
        return true;
    return false;
  };
  int routedPorts = 0;
  for (int p = 0; p < count; ++p)
    routedPorts += routed(p) ? 1 : 0;
  auto* sub = new GUI::CMenu("MIDI Output");
  const int none = AddItem(*sub, "None", [=] { ChangeRouting(routing, false, count, output, -1); });
  sub->SetItemChecked(none, routedPorts == 0);
  const int all = AddItem(*sub, "All Outputs", [=] { ChangeRouting(routing, true, count, output, -1); });
  sub->SetItemChecked(all, count > 0 && routedPorts == count);
  sub->AddSeparator();
  for (int p = 0; p < count; ++p) {
    const bool on = routed(p);
    const int at = AddItem(*sub, ports[static_cast<std::size_t>(p)].c_str(),
                           [=] { ChangeRouting(routing, !on, count, output, p); });
    sub->SetItemChecked(at, on);
  }
  const int at = menu.AddSubMenu(sub, true);
  menu.SetItemChecked(at, routedPorts > 0);
}

void CSlotMenu::CenterEditor() {
  if (mAction.mEditorWindow == nullptr || !mAction.mEditorWindow->IsOpen())
    mAction.SetEditorShown(true, true);
  // Read again after SetEditorShown, which may have opened the window; it can still be null when
  // no editor came up, and then there is nothing to centre.
  IPluginEditorWindow* window = mAction.mEditorWindow.get();
  if (window == nullptr)
    return;
  window->CenterOverOwner();
  if (mAction.mAlwaysOnTop != nullptr && mAction.mAlwaysOnTop->GetValue() != 0.0)
    window->MakeTopMost();
  else
    window->BringToFront();
}

void CSlotMenu::FlipBypass() {
  // Looks the plug-in up at the time of the click instead of keeping the pointer Build had, so a
  // plug-in that has gone since is simply ignored.
  Plugin::IAudioPlugin* plugin = mAction.LoadedPlugin();
  if (plugin == nullptr)
    return;
  Plugin::IAudioProcessor& processor = plugin->GetAudioProcessor();
  const bool bypass = !processor.IsBypassed();
  processor.SetBypass(bypass);
  // The processor's own state decides the new value, and the slot's bypass parameter, where there
  // is one, is then brought into line with it.
  if (mAction.mBypass != nullptr)
    mAction.mBypass->SetValue(bypass ? 1.0 : 0.0);
}

void CSlotMenu::FlipTrackUndo() {
  const bool on = !mAction.mTrackUndo;
  // Set before the parameter, so code that runs on the parameter's change already finds the new
  // state in mTrackUndo.
  mAction.mTrackUndo = on;
  mAction.SetParam(mAction.mTrackUndoParam, on ? 1.0 : 0.0);
}

// Returns null without the const property or the sample rate. Otherwise value and loaded separate
// three states: an empty slot, a value whose plug-in is not loaded ("More Info", perhaps
// "Relocate..."), and a running plug-in. Items that change the slot's plug-in also need writable.
// After a call that got as far as adding the "Select" menu, the caller has to unbind mLoadSave, as
// Show does.
std::unique_ptr<GUI::CPopupMenu> CSlotMenu::Build() {
  CLoadAudioPluginAction& a = mAction;
  if (a.mConstProperty == nullptr || a.mSampleRate == nullptr)
    return nullptr;
  auto menu = std::make_unique<GUI::CPopupMenu>();
  // Built for the slot's capture, but not part of the menu.
  auto* capture = new DataModel::Objects::CAction(&a.mCapture, false);
  capture->GetWritableInfo().SetName("Capture As Impulse");
  mCaptureItem.reset(capture);
  const DataModel::Objects::IDynamicPropertyValue& current = a.mConstProperty->GetValue();
  const bool value = a.CurrentValue() != nullptr;
  Plugin::IAudioPlugin* plugin = a.LoadedPlugin();
  const bool loaded = plugin != nullptr;
  const bool writable = a.mProperty != nullptr;
  const bool copyPaste = a.mAttributes.enableCopyPaste;
  // The mapping and routing entries are matched by slot index, so a slot whose index is -1 gets
  // neither kind of menu.
  const bool mapping = a.mMapping != nullptr && a.mSlotIndex != -1;
  const bool routing = a.mRouting != nullptr && a.mSlotIndex != -1;
  // Copied into each item that uses it, because this local is gone when the item runs. Every call
  // makes a new CSlotOperations with the widget of that moment.
  auto ops = [this] { return CSlotOperations(mAction, mWidget); };

  // Stays -1 when no "Bypass" item is added; the check mark near the end tests for that.
  int bypassItem = -1;
  if (value && writable) {
    const bool shown = a.IsEditorShown();
    // shown is captured with the text, so the item does what it said even if the editor was opened
    // or closed in the meantime.
    AddItem(*menu, !loaded ? "More Info" : (shown ? "Hide Editor" : "Show Editor"),
            [this, shown] { mAction.ShowEditorOrError(!shown, true); });
    if (!loaded && current.GetInterface(VSTHost::CVSTPluginPropertyValue::GetClassId()) != nullptr)
      AddItem(*menu, "Relocate...", [ops] { ops().RelocateVST(); });
    else if (!loaded && current.GetInterface(VST3Host::CVST3PluginPropertyValue::GetClassId()) != nullptr)
      AddItem(*menu, "Relocate...", [ops] { ops().RelocateVST3(); });
    bypassItem = AddItem(
        *menu, "Bypass", [this] { FlipBypass(); }, loaded);
  }
  if (loaded)
    AddPresets(*menu, *plugin);
  if (loaded && writable)
    AddItem(*menu, "Cut", [ops] { ops().CutPlugin(); });
  if (loaded && copyPaste)
    AddItem(*menu, "Copy", [ops] { ops().CopyPlugin(); });
  if (loaded && mLoadSave != nullptr)
    AddItem(*menu, "Save As...", [this] { mLoadSave->RunSaveDialog(mWidget); });
  if (loaded && a.mShowEditor != nullptr)
    AddItem(*menu, "Center Editor", [this] { CenterEditor(); });
  if (writable) {
    if (value)
      menu->AddSeparator();
    if (mLoadSave != nullptr) {
      // Rebuilds the directory menu and binds it to this slot's current-file string, which is how
      // Show learns of the chosen file.
      GUI::CMenuBase& files = mLoadSave->RefreshedMenu();
      // Added with false, unlike the sub-menus made here with new: this menu belongs to the shared
      // entry that mLoadSave holds and has to survive the popup.
      const int select = menu->AddSubMenu(&files, false);
      menu->SetItemEnabled(select, files.GetItemCount() > 0);
    }
    AddItem(*menu, "Load VST...", [ops] { ops().LoadVST(); });
    AddItem(*menu, "Load VST3...", [ops] { ops().LoadVST3(); });
    if (copyPaste) {
      const bool canPaste = CSlotOperations::CanPaste();
      AddItem(
          *menu, "Paste", [ops] { ops().PastePlugin(); }, canPaste);
      if (a.mMapping != nullptr)
        AddItem(
            *menu, "Paste with Map", [ops] { ops().PastePluginWithMap(); },
            canPaste && CSlotOperations::CanPasteWithMap());
    }
    if (value)
      // "no_plugin_string" names the empty slot's display, not this item.
      AddItem(*menu, "No Plug-in", [ops] { ops().RemovePlugin(); });
  }
  menu->AddSeparator();
  if (loaded && mapping)
    AddParamsMap(*menu, *plugin);
  if (loaded && routing && !a.mAttributes.midiInputPorts.empty())
    AddMIDIInput(*menu);
  if (loaded && routing && !a.mAttributes.midiOutputPorts.empty())
    AddMIDIOutput(*menu);
  if (loaded && writable)
    AddItem(*menu, "Audio I/O...", [ops] { ops().EditAudioIO(); });
  if (loaded) {
    menu->AddSeparator();
    // The plug-in is read here, so this stays inside the loaded test; a disabled "Bypass" item is
    // left unchecked.
    if (bypassItem >= 0)
      menu->SetItemChecked(bypassItem, plugin->GetAudioProcessor().IsBypassed());
  }
  if (loaded && a.mCustomName != nullptr && a.mName != nullptr)
    AddItem(*menu, "Rename...", [this] { Rename(); });
  const int undo = AddItem(*menu, "Track Undo", [this] { FlipTrackUndo(); });
  menu->SetItemChecked(undo, a.mTrackUndo);
  return menu;
}

void CSlotMenu::Rename() {
  // One rename dialog at a time: a previous one still open goes first.
  mRename.reset();
  if (mWidget == nullptr || mAction.mCustomName == nullptr)
    return;
  auto dialog = std::make_unique<DataModel::GUIWidgets::CGUISysStringFineEditDialog>(mAction.mCustomName);
  dialog->SetWidth(120);
  // Created hidden, moved to the point where the menu was opened and only then shown, so it does
  // not appear in one place and jump to another.
  dialog->SetVisible(false);
  if (!dialog->Create(mWidget->GetHandle()))
    return;
  dialog->SetPosition(mMenuPoint);
  dialog->SetVisible(true);
  mRename = std::move(dialog);
  mRename->RunModal(false); // the owner stays enabled
  mRename.reset();
}

// Needs mLoadSave, which Show has checked before calling.
void CSlotMenu::LoadChosenFile(const std::string& path) {
  // A file that does not load says so in its own box; the slot then goes on
  // as after any choice of a file: a fresh mapping and the editor open (or,
  // for a plug-in that did not load, what could not be loaded).
  mLoadSave->Load(path, mWidget);
  mAction.MapParameter(-1);
  // An editor that is already open is left alone.
  if (mAction.mEditorWindow == nullptr || !mAction.mEditorWindow->IsOpen())
    mAction.ShowEditorOrError(true, true);
}

int CSlotMenu::Show(std::int32_t x, std::int32_t y) {
  std::unique_ptr<GUI::CPopupMenu> menu = Build();
  if (!menu || mWidget == nullptr) {
    if (mLoadSave != nullptr)
      mLoadSave->UnbindMenu();
    return -1;
  }
  // Stored before tracking, because "Rename..." places its dialog at this point.
  mMenuPoint = Core::C2DPoint(x, y);
  // A file chosen in "Select" reaches the current-file string while the
  // menu runs its item; the slot loads it once the menu has closed.
  std::string chosen;
  class CChosen : public Core::ICommand {
  public:
    CChosen(CSlotLoadSave& files, std::string& out) : mFiles(files), mOut(out) {}
    void Execute() override {
      const char* path = mFiles.GetCurrentFile().GetValue();
      // Takes a copy, so the path outlives the unbinding and any later reset of the string. A
      // later change replaces an earlier one, and a change to empty text cancels the choice.
      mOut = path != nullptr ? path : "";
    }

  private:
    CSlotLoadSave& mFiles;
    std::string& mOut;
  };
  std::unique_ptr<CChosen> listener;
  if (mLoadSave != nullptr) {
    listener = std::make_unique<CChosen>(*mLoadSave, chosen);
    // Added after Build, whose refresh empties the string, so what the listener records comes from
    // the tracking itself.
    mLoadSave->GetCurrentFile().GetValueChangedEvent()->AddListener(listener.get());
  }
  const int position = menu->Track(mWidget, x, y);
  if (mLoadSave != nullptr) {
    // The event was given a raw pointer, and the listener refers to the local chosen, so it must
    // be removed before either of them goes out of scope.
    mLoadSave->GetCurrentFile().GetValueChangedEvent()->RemoveListener(listener.get());
    mLoadSave->UnbindMenu();
    // The popup goes before the shared menu is bound to another slot.
    menu.reset();
    // Stays empty when the menu was dismissed or another item was chosen, and then nothing is
    // loaded.
    if (!chosen.empty())
      LoadChosenFile(chosen);
  }
  return position;
}

} // namespace Wicker::Audio::PluginHost
