#pragma once
// The plug-in services the editor tests attach (a presets manager the test
// sets, a history target holding one number) and the scripted dialogs.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/PluginGUI/CGUIConnections.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/ISerializable.h"

#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <functional>
#include <string>
#include <vector>

namespace Wicker::Testing {

/// Reports the fields the test sets; records the commands it was given.
class CFakePresets : public Audio::Plugin::IPresetsManager {
public:
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  std::string GetCurrentPresetName() const override { return name; }
  std::string GetCurrentPresetPath() const override { return path; }
  bool IsUserPreset(const std::string&) const override { return user; }
  void LoadNextPreset() override { Load("next "); }
  void LoadPreviousPreset() override { Load("previous "); }
  bool RevertPreset() override {
    Load("revert ");
    return succeed;
  }
  bool SaveCurrentPreset() override {
    calls += "save ";
    return succeed;
  }
  bool LoadPresetFile(const std::string& file) override {
    Load(("load " + file + " ").c_str());
    return succeed;
  }
  bool SavePresetFile(const std::string& file) override {
    calls += "save as " + file + " ";
    return succeed;
  }
  bool SaveUserDefault() override {
    calls += "save default ";
    return succeed;
  }
  void ClearUserDefault() override { calls += "clear default "; }
  void RescanPresets() override {
    ++rescans;
    if (onRescan)
      onRescan();
  }
  SPresetLists GetPresetLists() const override { return lists; }
  int GetCurrentPresetIndex() const override { return current; }

  Core::CEventProvider changed;
  std::string name, path, calls;
  bool user = false;
  /// What the file operations answer.
  bool succeed = true;
  /// Run by every load, as the state a preset applies would.
  std::function<void()> onLoad;
  /// What the menus list; the current preset's position in them.
  SPresetLists lists;
  int current = -1;
  int rescans = 0;
  std::function<void()> onRescan;

private:
  void Load(const char* call) {
    calls += call;
    if (onLoad)
      onLoad();
  }
};

/// A listed preset: its load is recorded by its presets and answers as
/// they do.
class CFakePreset : public Audio::Plugin::IPreset {
public:
  CFakePreset(CFakePresets& owner, std::string name) : mOwner(owner), mName(std::move(name)) {}
  const char* GetName() const override { return mName.c_str(); }
  bool Load() override {
    mOwner.calls += "preset " + mName + " ";
    if (mOwner.onLoad)
      mOwner.onLoad();
    return mOwner.succeed;
  }

private:
  CFakePresets& mOwner;
  std::string mName;
};

/// One number as the whole state the history records.
class CHistoryTarget : public virtual Serialization::ISerializable {
public:
  bool Serialize(Serialization::IWriteDataStream* stream) const override { return stream->WriteInt("value", value); }
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    stream->ReadInt("value", value);
    if (onRead)
      onRead();
    return true;
  }
  std::int32_t value = 0;
  /// Run by each read, while an undo or redo applies it.
  std::function<void()> onRead;
};

/// Boxes and file dialogs answered by script for the test's lifetime.
struct SScriptedDialogs {
  System::CScriptedMessageBoxService boxes;
  GUI::Dialogs::CScriptedFileDialogService files;
  System::IMessageBoxService* previousBoxes;
  GUI::Dialogs::IFileDialogService* previousFiles;
  SScriptedDialogs()
      : previousBoxes(System::SetMessageBoxService(&boxes)), previousFiles(GUI::Dialogs::SetFileDialogService(&files)) {
    boxes.SetEchoUnanswered(false);
  }
  ~SScriptedDialogs() {
    GUI::Dialogs::SetFileDialogService(previousFiles);
    System::SetMessageBoxService(previousBoxes);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : boxes.GetRecords())
      texts.push_back(r.caption + ": " + r.text);
    return texts;
  }
};

} // namespace Wicker::Testing
