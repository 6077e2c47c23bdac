#pragma once

// Recording objects for the skin model tests: counted parameters and
// strings, a host's timed parameter, pausables and disconnectables that
// remember their calls, a recording script engine, and metadata that can
// describe itself.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/DataModel/ICaptureObjectWrapper.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::AppEngine::Testing {

/// A parameter that counts its destruction.
class CCountedParam : public DataModel::Objects::CCaptureParam {
public:
  explicit CCountedParam(int* destroyed = nullptr) : mDestroyed(destroyed) {}
  ~CCountedParam() override {
    if (mDestroyed != nullptr)
      ++*mDestroyed;
  }

private:
  int* mDestroyed;
};

/// A parameter with a range, as a skin's PARAM makes it.
inline DataModel::Objects::CCaptureParam* MakeParam(const char* name, double min, double max, double def,
                                                    int* destroyed = nullptr) {
  auto* p = new CCountedParam(destroyed);
  p->GetEditableInfo().SetName(name);
  p->GetEditableInfo().SetMin(min);
  p->GetEditableInfo().SetMax(max);
  p->GetEditableInfo().SetDefault(def);
  p->SetValue(def);
  return p;
}

/// An object the host puts in the model before the skin is read, refreshed
/// by a timer of the period it is given (100 ms until then).
class CTimedParam : public DataModel::Objects::CCaptureParam, public virtual DataModel::ICaptureParamTimerProxy {
public:
  void Update() override {}
  void EnableUpdates(bool) override {}
  void SetRefreshTime(int ms) override { refresh = ms; }
  int GetRefreshTime() const override { return refresh; }
  int refresh = 100;
};

class CRecordingPausable : public DataModel::IDisconnectAndPause {
public:
  void Pause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void Disconnect() override { calls.push_back("disconnect"); }
  std::vector<std::string> calls;
};

class CRecordingDisconnect : public Core::IDisconnect {
public:
  void Disconnect() override { ++disconnects; }
  int disconnects = 0;
};

/// Counts events of one provider.
class CCounter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

class CRecordingEngine : public IAppScriptEngine {
public:
  explicit CRecordingEngine(int* destroyed) : mDestroyed(destroyed) {}
  ~CRecordingEngine() override { ++*mDestroyed; }
  void Disconnect() override { ++disconnects; }
  bool LoadScriptFile(const char*, Core::IMessageLog*) override { return true; }
  bool LoadScriptText(const char*, const char*, Core::IMessageLog*, int) override { return true; }
  Core::ICommand* CreateScriptCommand(const char*, const char*, const char*, int) override { return nullptr; }
  bool Compile(Core::IMessageLog*) override { return true; }
  bool SetObjectClass(const char*, const char*) override { return true; }
  bool PreCompile(const IConstAppObjectsDictionary&, Core::IMessageLog*) override { return true; }
  bool BuildModel(const IConstAppObjectsDictionary&) override { return true; }
  void SetFileFolders(const std::vector<std::string>&) override {}
  int disconnects = 0;

private:
  int* mDestroyed;
};

class CRecordingEngineFactory : public IAppScriptEngineFactory {
public:
  IAppScriptEngine* Create() override {
    ++created;
    last = new CRecordingEngine(&destroyed);
    return last;
  }
  int created = 0;
  int destroyed = 0;
  CRecordingEngine* last = nullptr;
};

/// A log keeping every entry.
class CRecordingLog : public Core::IMessageLog {
public:
  void Log(int severity, const char* text, unsigned) override { entries.push_back({severity, text}); }
  struct SEntry {
    int severity;
    std::string text;
  };
  std::vector<SEntry> entries;
};

/// Metadata by name: "range" a parameter, "label" a string, "odd" of no
/// known kind, "level" a serialisable value whose change event is shared
/// by every value created for it, "nesting" a parameter (and a description)
/// whose own metadata is this one again.
class CTestMetadata : public Runtime::IClonableNamedObjectsFactory {
public:
  struct SShared {
    Core::CEventProvider levelChanged;
  };
  explicit CTestMetadata(std::vector<std::string> names, std::shared_ptr<SShared> shared = nullptr)
      : mNames(std::move(names)), mShared(shared ? shared : std::make_shared<SShared>()) {}
  Core::CEventProvider& LevelChanged() { return mShared->levelChanged; }

  IClonableNamedObjectsFactory* Clone() const override { return new CTestMetadata(mNames, mShared); }
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const override;
  bool DestroyObject(void*, const char*) const override { return false; }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override;

private:
  std::vector<std::string> mNames;
  std::shared_ptr<SShared> mShared;
};

} // namespace Wicker::AppEngine::Testing
