/*
 * Builds, shares and tears down the skin models of a plug-in instance on one message loop thread
 * that the process's models have in common. Callers pass their work to that thread and wait for
 * it, so the model cache and the list of state files have no lock of their own. Attaching a core
 * loads the global and shared models through the counted cache and then the instance model, which
 * is given both; detaching goes the other way. A global model can also get a state file object
 * that restores its values on load and writes them back after changes.
 */
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/Serialization/CEmptyReadDataStream.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include <platform/os/File.h>

namespace Wicker::Audio::Plugin {

namespace {

struct CRun : Core::ICommand {
  explicit CRun(const std::function<void()>& w) : work(w) {}
  void Execute() override { work(); }
  // Only a reference is kept, so the function must outlive the command; this works because the
  // command is run synchronously.
  const std::function<void()>& work;
};

/// The process's model thread: made by the first model that asks, ended
/// with the last one.
struct CModelThread {
  std::mutex lock;
  int users = 0;
  std::unique_ptr<System::CMessageLoop> loop;
  static CModelThread& Get() {
    static CModelThread instance;
    return instance;
  }
  System::CMessageLoop* Acquire() {
    std::lock_guard<std::mutex> hold(lock);
    // The first user creates and starts the loop; later users get the same pointer and only raise
    // the count.
    if (users++ == 0) {
      loop = std::make_unique<System::CMessageLoop>();
      loop->Start();
    }
    return loop.get();
  }
  void Release() {
    // The loop is moved out under the lock but stopped after the lock is released, so threads in
    // Acquire or Release do not wait for Stop.
    std::unique_ptr<System::CMessageLoop> last;
    {
      std::lock_guard<std::mutex> hold(lock);
      if (--users == 0)
        last = std::move(loop);
    }
    if (last)
      last->Stop();
  }
};

// An empty path, a failed status call and anything but a regular file, such as a directory, count
// as absent.
bool FileExists(const std::string& path) {
  platform::os::FileStatus status;
  return !path.empty() && platform::os::statPath(path, status) == 0 && status.isRegular;
}

/// The global model's values in "<name>.xml": read once when the model is
/// loaded, written after changes settle (one save per quiet quarter second,
/// not one per change), on the model thread, through a temporary file.
class CGlobalStateFile : public Core::IDestroy, public Core::ICommand {
public:
  CGlobalStateFile(IPluginSkinModel& model, System::ITimerProvider& timers, std::string path, std::string name)
      : mModel(model), mTimers(timers), mPath(std::move(path)), mName(std::move(name)) {
    Serialization::CXmlDataObject xml("Global", 0);
    // Without a readable file the model keeps the values it was built with.
    if (FileExists(mPath) && xml.LoadFile(mPath.c_str()))
      xml.ReadObject(mName.c_str(), mModel);
    // Listening starts after the read, so restoring the values does not itself trigger a save.
    mModel.GetValueChangedEvent().AddListener(this);
  }
  ~CGlobalStateFile() override {
    // The listener goes before the timer is stopped, so a change cannot start the timer again in
    // between.
    mModel.GetValueChangedEvent().RemoveListener(this);
    mTimers.StopTimer(&mSave, false);
    if (mPending)
      Save(); // what was changed last is kept
  }
  /// A value changed: save once things settle.
  void Execute() override {
    mPending = true;
    mTimers.StartTimer(250, &mSave);
  }
  void Save() {
    // Cleared before the values are written, so a change that arrives during the write marks
    // itself as pending again.
    mPending = false;
    mTimers.StopTimer(&mSave, false);
    Serialization::CXmlDataObject xml("Global", 0);
    if (xml.WriteObject(mName.c_str(), mModel))
      xml.SaveFile(mPath.c_str()); // a failed save keeps the old file
  }
  // The live state files as plain pointers: LoadShared adds them, UnloadShared removes them and
  // FlushSaves walks them.
  static std::vector<CGlobalStateFile*>& All() {
    static std::vector<CGlobalStateFile*> all;
    return all;
  }

private:
  // A separate command for the timer, because the file's own Execute already serves as the change
  // listener and would only start the timer again.
  struct CSave : Core::ICommand {
    explicit CSave(CGlobalStateFile* f) : file(f) {}
    void Execute() override { file->Save(); }
    CGlobalStateFile* file;
  } mSave{this};
  IPluginSkinModel& mModel;
  System::ITimerProvider& mTimers;
  std::string mPath, mName;
  std::atomic<bool> mPending{false};
};

struct CEntry {
  std::unique_ptr<IPluginSkinModel> model;
  // The number of plug-in models using this path; the entry is erased when it reaches zero.
  int count = 0;
  CGlobalStateFile* stateFile = nullptr; // owned by the model
};
/// Path -> shared or global model; touched on the model thread only.
std::map<std::string, CEntry>& Cache() {
  static std::map<std::string, CEntry> cache;
  return cache;
}

/// The last component of a "/" path.
std::string LastComponent(const std::string& path) {
  // "/skins/global.xml" gives "global.xml"; a path without a slash comes back whole.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CAudioPluginModel::CAudioPluginModel(IPluginModelLoader* loader)
    : mLoader(loader), mThread(CModelThread::Get().Acquire()) {}

CAudioPluginModel::~CAudioPluginModel() {
  if (mCore != nullptr)
    mCore->SetPluginModel(nullptr, nullptr);
  RunOnModelThread([this] {
    // The instance model goes first because it was loaded with pointers to the shared and global
    // models.
    UnloadInstance();
    UnloadShared(mShared, mSharedPath);
    UnloadShared(mGlobal, mGlobalPath);
  });
  // The thread is given up only after the unloading, which still has to run on it.
  CModelThread::Get().Release();
}

void CAudioPluginModel::RunOnModelThread(const std::function<void()>& work) const {
  CRun command(work);
  mThread->SyncExecute(&command, false);
}

const IAudioPluginDataPath* CAudioPluginModel::Paths() const {
  return mCore != nullptr ? &mCore->GetStaticSettings().GetDataPath() : nullptr;
}

// Serialize and DeSerialize use this name for the model's entry, so it must be the same when a
// state is written and read. A missing or empty name falls back to "model".
const char* CAudioPluginModel::ModelName() const {
  const char* name = mInstance != nullptr ? mInstance->GetName() : nullptr;
  return name != nullptr && *name != 0 ? name : "model";
}

void CAudioPluginModel::AttachConnections(CAudioPluginInternals* core) {
  if (core == nullptr && mCore != nullptr)
    mCore->SetPluginModel(nullptr, nullptr); // the state no longer reaches it
  RunOnModelThread([&] {
    if (core != nullptr) {
      // Set before anything is loaded, since Paths() reads the data path through it.
      mCore = core;
      const IAudioPluginDataPath* paths = Paths();
      // When another core is attached, shared and global models already loaded are kept; only the
      // instance model is rebuilt.
      if (mGlobal == nullptr && paths != nullptr)
        mGlobal = LoadShared(paths->GetGlobalModelFile(), true);
      if (mShared == nullptr && paths != nullptr)
        mShared = LoadShared(paths->GetSharedModelFile(), false);
      UnloadInstance();
      LoadInstance();
    } else {
      UnloadInstance();
      UnloadShared(mShared, mSharedPath);
      UnloadShared(mGlobal, mGlobalPath);
      mCore = nullptr;
    }
  });
  // The core learns of the models only once they are loaded.
  if (core != nullptr)
    core->SetPluginModel(this, this);
}

// Returns a pointer owned by the cache, or null without a loader, a file or an error-free load.
// Each successful call must be matched by one UnloadShared; two plug-in instances on the same path
// share one model with a count of 2.
IPluginSkinModel* CAudioPluginModel::LoadShared(const std::string& path, bool global) {
  if (mLoader == nullptr || !FileExists(path))
    return nullptr;
  auto& cache = Cache();
  auto found = cache.find(path);
  IPluginSkinModel* model = nullptr;
  if (found != cache.end()) {
    ++found->second.count;
    model = found->second.model.get();
  } else {
    std::unique_ptr<IPluginSkinModel> fresh(mLoader->CreateModel(*mThread, mThread, nullptr));
    if (fresh == nullptr || !mLoader->LoadModelFile(path.c_str(), *fresh))
      return nullptr; // a model with errors is dropped
    // The entry is made only after a successful load, so a failed file leaves no trace in the
    // cache and is parsed again next time.
    CEntry& entry = cache[path];
    entry.model = std::move(fresh);
    entry.count = 1;
    model = entry.model.get();
    if (global) {
      const IAudioPluginDataPath* paths = Paths();
      const std::string folder = paths != nullptr ? paths->GetUserSettingsFolder() : "";
      // No user folder known: nothing is kept (never a folder relative to
      // the host's working directory).
      if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        const std::string modelName = model->GetName() != nullptr ? model->GetName() : "";
        // A model named "Prefs" is kept in "Prefs.xml" as object "Prefs". An unnamed one from
        // "/skins/global.xml" is kept in "global.xml.xml" as object "global.xml".
        const std::string file = (modelName.empty() ? LastComponent(path) : modelName) + ".xml";
        std::string objectName = modelName;
        if (objectName.empty()) {
          objectName = file.substr(0, file.size() - 4); // without its last extension
        }
        const std::string full = folder + (folder.back() == '/' ? "" : "/") + file;
        entry.stateFile = new CGlobalStateFile(*model, *mThread, full, objectName);
        model->AddOwnedObject(entry.stateFile);
        CGlobalStateFile::All().push_back(entry.stateFile);
      }
    }
  }
  (global ? mGlobalPath : mSharedPath) = path;
  // Changes in the global model are not forwarded here, only those of the shared model. Each
  // plug-in instance adds its own listeners, also when the model came from the cache.
  if (!global) {
    model->GetValueChangedEvent().AddListener(&mForwardChanged);
    model->GetSecondChangedEvent().AddListener(&mForwardSecond);
  }
  return model;
}

void CAudioPluginModel::UnloadShared(IPluginSkinModel*& model, std::string& path) {
  if (model == nullptr)
    return;
  model->GetValueChangedEvent().RemoveListener(&mForwardChanged);
  model->GetSecondChangedEvent().RemoveListener(&mForwardSecond);
  model = nullptr;
  auto& cache = Cache();
  auto found = cache.find(path);
  if (found != cache.end() && --found->second.count == 0) {
    auto& all = CGlobalStateFile::All();
    // The state file leaves the list before its model is erased, otherwise FlushSaves would follow
    // a dangling pointer.
    all.erase(std::remove(all.begin(), all.end(), found->second.stateFile), all.end());
    cache.erase(found); // the model goes, and a global model's state file with it
  }
  // Cleared last, because the path is the key for the cache lookup above.
  path.clear();
}

void CAudioPluginModel::LoadInstance() {
  const IAudioPluginDataPath* paths = Paths();
  if (mLoader == nullptr || paths == nullptr || !FileExists(paths->GetModelFile()))
    return;
  std::unique_ptr<IPluginSkinModel> model(mLoader->CreateModel(*mThread, mThread, nullptr));
  // The shared and global models are passed on here, which is why AttachConnections loads them
  // first. On failure the new model is deleted and mInstance stays null.
  if (model == nullptr ||
      !mLoader->LoadPluginModelFile(paths->GetModelFile(), *model, *mCore, &mForwardChanged, &mForwardSecond, mShared,
                                    mGlobal))
    return;
  // From here the raw member owns the model until UnloadInstance deletes it.
  mInstance = model.release();
  mInstancePath = paths->GetModelFile();
  mInstance->GetValueChangedEvent().AddListener(&mForwardChanged);
  mInstance->GetSecondChangedEvent().AddListener(&mForwardSecond);
  mInstance->GetEnabledChangedEvent().AddListener(&mForwardEnabled);
}

void CAudioPluginModel::UnloadInstance() {
  if (mInstance == nullptr)
    return;
  mInstance->GetValueChangedEvent().RemoveListener(&mForwardChanged);
  mInstance->GetSecondChangedEvent().RemoveListener(&mForwardSecond);
  mInstance->GetEnabledChangedEvent().RemoveListener(&mForwardEnabled);
  delete mInstance;
  mInstance = nullptr;
  mInstancePath.clear();
}

bool CAudioPluginModel::IsEnabled() const {
  bool enabled = true;
  RunOnModelThread([&] { enabled = mInstance == nullptr || mInstance->IsEnabled(); });
  return enabled;
}

void CAudioPluginModel::SetEnabled(bool enabled) {
  RunOnModelThread([&] {
    if (mInstance != nullptr)
      mInstance->SetEnabled(enabled);
  });
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream* stream) const {
  RunOnModelThread([&] {
    if (mInstance != nullptr && stream != nullptr)
      stream->WriteObject(ModelName(), *mInstance); // the result is not the state's
  });
  return true;
}

bool CAudioPluginModel::DeSerialize(Serialization::IReadDataStream* stream) {
  RunOnModelThread([&] {
    if (mInstance == nullptr || stream == nullptr)
      return;
    // A complete stream without the entry resets the model, while a partial one leaves it
    // unchanged.
    if (!stream->ReadObject(ModelName(), *mInstance) && !stream->IsPartial()) {
      // Every value back to its default: the model reads a stream without entries.
      Serialization::CEmptyReadDataStream none(false, stream->GetContext());
      mInstance->DeSerialize(&none);
    }
  });
  return true;
}

int CAudioPluginModel::GetCacheCount(const std::string& path) {
  int count = 0;
  System::CMessageLoop* thread = CModelThread::Get().Acquire();
  // Kept in a named variable because CRun stores a reference; a lambda given straight to its
  // constructor would become a temporary that is gone before SyncExecute runs.
  std::function<void()> work = [&] {
    auto found = Cache().find(path);
    count = found == Cache().end() ? 0 : found->second.count;
  };
  CRun command(work);
  thread->SyncExecute(&command, false);
  CModelThread::Get().Release();
  return count;
}

// Writes each live state file, whether or not a change is pending.
void CAudioPluginModel::FlushSaves() {
  System::CMessageLoop* thread = CModelThread::Get().Acquire();
  std::function<void()> work = [] {
    for (CGlobalStateFile* f : CGlobalStateFile::All())
      f->Save();
  };
  CRun command(work);
  thread->SyncExecute(&command, false);
  CModelThread::Get().Release();
}

} // namespace Wicker::Audio::Plugin
