// A skin slot as the load-plug-in action sees it: the stand-in skin model's
// dictionary filled with the captures a slot skin declares (the plug-in
// property "dsp.input_property2", its state parameters and strings, four
// mapping controls with names and enabled flags, the mapping table), a
// model thread whose queue the test drains and measures, and the
// recording plug-in loaded into hosted values from the module the test
// holds open.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostedValueFixtures.h"
#include "HostingFixtures.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Hosting/CLoadAudioPluginAction.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"

namespace lmx::hosting_test {

using namespace Wicker;
using Audio::PluginHost::CLoadAudioPluginAction;
using Audio::PluginHost::CParamsMappingTable;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;

/// The skin model's thread: commands queue until the test drains them on
/// its own thread (the invoker thread). The queue is reserved up front and
/// records, per command, the most entries it ever held at once.
class ModelThread : public System::IThreadInvoker {
public:
  ModelThread() : mThread(std::this_thread::get_id()) { mQueue.reserve(1 << 16); }
  ~ModelThread() override { drain(); }
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override {
    command->Execute();
    if (deleteAfter)
      delete command;
    return true;
  }
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mQueue.size() == mQueue.capacity())
      return false; // never grows on a foreign thread
    mQueue.push_back({command, deleteAfter});
    const long held = std::count_if(mQueue.begin(), mQueue.end(), [&](const Entry& e) { return e.command == command; });
    // A fixed table: the notifying thread must not allocate here either.
    for (auto& slot : mMost) {
      if (slot.first == nullptr || slot.first == command) {
        slot = {command, std::max(slot.second, held)};
        break;
      }
    }
    ++mPosted;
    return true;
  }
  bool IsInvokerThread() const override { return std::this_thread::get_id() == mThread; }
  /// Runs what is queued, in posting order (also what running it posts).
  void drain() {
    for (;;) {
      Entry next;
      {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mQueue.empty())
          return;
        next = mQueue.front();
        mQueue.erase(mQueue.begin());
      }
      next.command->Execute();
      if (next.owned)
        delete next.command;
    }
  }
  long mostHeldByOneCommand() {
    std::lock_guard<std::mutex> lock(mMutex);
    long most = 0;
    for (const auto& [command, held] : mMost)
      most = std::max(most, held);
    return most;
  }
  long posted() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPosted;
  }

private:
  struct Entry {
    Core::ICommand* command = nullptr;
    bool owned = false;
  };
  std::thread::id mThread;
  std::mutex mMutex;
  std::vector<Entry> mQueue;
  std::array<std::pair<Core::ICommand*, long>, 256> mMost{};
  long mPosted = 0;
};

/// Counts its runs and whether the model lock was held during each.
class ChangeCommand : public Core::ICommand {
public:
  explicit ChangeCommand(const int& lockDepth) : mDepth(lockDepth) {}
  void Execute() override {
    ++runs;
    if (mDepth > 0)
      ++runsUnderLock;
  }
  int runs = 0;
  int runsUnderLock = 0;

private:
  const int& mDepth;
};

class ModelLock : public Core::ILock {
public:
  void Lock() override { ++depth; }
  void Unlock() override { --depth; }
  int depth = 0;
};

/// Counts notifications of one event.
class Counter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

/// The slot skin's objects in the stand-in model, and the action on them.
class SlotTest : public ::testing::Test {
protected:
  SlotTest() : folder(temp.subdir("plugins")), preferences(folder) {
    // The module the test controls itself (a copy would have statics of its own).
    module = recorder.path();
    addProperty("dsp.input_property2", plugin);
    addProperty("map", mapping);
    mapping->SetValue(CParamsMappingTable());
    for (const char* id :
         {"dsp.sample_rate", "alive", "error", "loaded", "bypass", "track_undo", "en0", "en1", "en2", "en3"})
      addParam(id, 1.0);
    params["dsp.sample_rate"]->GetEditableInfo().SetMax(192000.0);
    params["dsp.sample_rate"]->SetValue(48000.0);
    params["track_undo"]->SetValue(1.0);
    for (int i = 0; i < 4; ++i) {
      // Controls over 0..10, so a carried value shows its scaling.
      addParam(("ctl" + std::to_string(i)).c_str(), 10.0);
      addString(("ctlname" + std::to_string(i)).c_str(), "Unassigned");
    }
    addString("name", "");
    addString("custom", "");
    addString("message", "");
    attributes.SetAttribute("plugin_property_id", "dsp.input_property2");
    attributes.SetAttribute("plugin_name_string_id", "name");
    attributes.SetAttribute("plugin_custom_name_string_id", "custom");
    attributes.SetAttribute("plugin_error_param_id", "error");
    attributes.SetAttribute("plugin_loaded_param_id", "loaded");
    attributes.SetAttribute("plugin_bypass_param_id", "bypass");
    attributes.SetAttribute("track_plugin_undo_param_id", "track_undo");
    attributes.SetAttribute("message_string_id", "message");
    attributes.SetAttribute("param_mapping_property_id", "map");
    attributes.SetAttribute("mapping_parameters_ids", "ctl0;ctl1;ctl2;ctl3");
    attributes.SetAttribute("mapping_parameters_names_strings_ids", "ctlname0;ctlname1;ctlname2;ctlname3");
    attributes.SetAttribute("mapping_enabled_param_ids", "en0;en1;en2;en3");
  }
  ~SlotTest() override {
    if (action)
      action->Disconnect();
    thread.drain();
  }

  void connect() {
    // As the editor makes them: through the factory with its lock and command.
    action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
    ASSERT_TRUE(action->Connect(&model.objects, &thread));
  }
  /// A value holding a new instance of the recorder.
  std::unique_ptr<Audio::VSTHost::CVSTPluginPropertyValue> loadedValue() {
    auto value = std::make_unique<Audio::VSTHost::CVSTPluginPropertyValue>();
    preferences.connect(*value);
    EXPECT_TRUE(value->LoadPlugin(module, 0));
    return value;
  }
  /// The instance the slot's property holds.
  AEffect* slotEffect() const {
    const auto* value = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
        plugin->GetValue().GetInterface(Runtime::TTypeInfo<Audio::PluginHost::IAudioPluginPropertyValue>::GetId()));
    auto* adapter = dynamic_cast<Audio::VSTHost::CVSTPluginAdapter*>(&value->GetPlugin()->Get());
    return adapter->GetEffect();
  }
  Audio::Plugin::IHostedParam& hostedParam(int index) const {
    const auto* value = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
        plugin->GetValue().GetInterface(Runtime::TTypeInfo<Audio::PluginHost::IAudioPluginPropertyValue>::GetId()));
    return value->GetPlugin()->Get().GetAudioProcessor().GetParams().GetItem(index);
  }
  Audio::Plugin::IAudioProcessor& hostedProcessor() const {
    const auto* value = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
        plugin->GetValue().GetInterface(Runtime::TTypeInfo<Audio::PluginHost::IAudioPluginPropertyValue>::GetId()));
    return value->GetPlugin()->Get().GetAudioProcessor();
  }
  /// What the plug-in's own editor does on a touch of parameter index.
  void gesture(int index, const std::vector<float>& values) {
    AEffect* effect = slotEffect();
    recorder.callHost(audioMasterBeginEdit, index);
    for (float v : values) {
      effect->setParameter(effect, index, v);
      recorder.callHost(audioMasterAutomate, index, 0, nullptr, v);
    }
    recorder.callHost(audioMasterEndEdit, index);
  }
  const CParamsMappingTable& table() const {
    return *static_cast<const CParamsMappingTable*>(
        mapping->GetValue().GetInterface(CParamsMappingTable::GetClassId()));
  }
  void setTable(const std::vector<CParamsMappingTable::PluginParamIndex>& entries) {
    CParamsMappingTable t;
    t.GetTable() = entries;
    mapping->SetValue(t);
  }
  std::string text(const char* id) { return strings[id]->GetValue(); }

  Recorder recorder;
  lmx::test::TempFolder temp{"slot-action"};
  std::string folder;
  PreferencesModel preferences;
  std::string module;
  PluginTest::CFakeSkinModel model;
  std::map<std::string, CCaptureParam*> params;
  std::map<std::string, CCaptureString*> strings;
  CCaptureCustomProperty* plugin = nullptr;
  CCaptureCustomProperty* mapping = nullptr;
  ModelThread thread;
  ModelLock lock;
  ChangeCommand change{lock.depth};
  Containers::CNamedAttributes attributes;
  std::unique_ptr<CLoadAudioPluginAction> action;

protected:
  /// A writable parameter over 0..max, named by its id.
  void AddParam(const char* id, double max) { addParam(id, max); }

private:
  void addProperty(const char* id, CCaptureCustomProperty*& out) {
    out = new CCaptureCustomProperty();
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<DataModel::IConstCaptureCustomProperty>(out, true);
    object->AddInterfaceOf<DataModel::ICaptureCustomProperty>(out, false);
    model.objects.AddObject(id, object, 1);
  }
  void addParam(const char* id, double max) {
    auto* param = new CCaptureParam();
    param->GetEditableInfo().SetMax(max);
    param->GetEditableInfo().SetName(id);
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<DataModel::IConstCaptureParam>(param, true);
    object->AddInterfaceOf<DataModel::ICaptureParam>(param, false);
    model.objects.AddObject(id, object, 1);
    params[id] = param;
  }
  void addString(const char* id, const char* initial) {
    auto* string = new CCaptureString(initial);
    string->GetEditableInfo().SetDefaultValue(initial);
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<DataModel::IConstCaptureString>(string, true);
    object->AddInterfaceOf<DataModel::ICaptureString>(string, false);
    model.objects.AddObject(id, object, 1);
    strings[id] = string;
  }
};

} // namespace lmx::hosting_test
