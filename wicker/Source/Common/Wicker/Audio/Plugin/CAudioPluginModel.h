#pragma once

#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/System/CMTEventProvider.h"
#include "Wicker/System/CMessageLoop.h"

#include <functional>

#include <memory>
#include <string>

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;
class IAudioPluginDataPath;

/// What the skin engine supplies to build the plug-in's models (its model
/// class, its parser and the plug-in model file loader). Runs on the model
/// thread.
class IPluginModelLoader {
public:
  /// A new empty model on the model thread's timers and invoker (through
  /// which other threads' proxies reach its objects), under the parent
  /// dictionary (may be null); owned by the caller.
  virtual IPluginSkinModel* CreateModel(System::ITimerProvider& timers, System::IThreadInvoker* invoker,
                                        Runtime::IDynamicObjectsDictionary* parent) = 0;
  /// Parses a model file into model; false when the load logged an error.
  virtual bool LoadModelFile(const char* path, IPluginSkinModel& model) = 0;
  /// Parses the instance model file: the plug-in's defines and objects
  /// (DefinePluginConstants, RegisterPluginObjects with the pre-parse's ids
  /// and the two forwarding commands), the shared and global models linked
  /// in when given. False when the load logged an error.
  virtual bool LoadPluginModelFile(const char* path, IPluginSkinModel& model, CAudioPluginInternals& core,
                                   Core::ICommand* changed, Core::ICommand* secondChanged, IPluginSkinModel* shared,
                                   IPluginSkinModel* global) = 0;
  virtual ~IPluginModelLoader() = default;
};

/// The plug-in's data model written in the skin markup, alive while the
/// core is attached, editor open or not: the instance model (its values are
/// part of the plug-in state), and the shared and global models, each built
/// once per process and shared by every instance (counted in a process-wide
/// cache); the global model's values are kept per user in
/// "<name>.xml" (root "Global") in the user settings folder, written after
/// changes settle (a quarter second) through a temporary file.
///
/// All model work runs on one process-wide model thread; the calls below
/// wait for it. The events are raised on the thread the model raises them.
class CAudioPluginModel : public virtual Serialization::ISerializable, public virtual IGlobalModelSource {
public:
  /// loader not owned, lives as long as the process's models.
  explicit CAudioPluginModel(IPluginModelLoader* loader);
  ~CAudioPluginModel() override;
  CAudioPluginModel(const CAudioPluginModel&) = delete;
  CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

  /// A core: loads the global, shared and instance models (as far as their
  /// files exist); null: unloads them in the reverse order.
  void AttachConnections(CAudioPluginInternals* core);

  IPluginSkinModel* GetModel() const { return mInstance; }
  IPluginSkinModel* GetSharedModel() const { return mShared; }
  IPluginSkinModel* GetGlobalModel() override { return mGlobal; }
  Core::IEventProvider& GetModelChangedEvent() { return mChanged; }
  Core::IEventProvider& GetModelSecondChangedEvent() { return mSecondChanged; }
  Core::IEventProvider& GetEnabledChangedEvent() { return mEnabledChanged; }

  /// Without an instance model: true, nothing, nothing written, true.
  bool IsEnabled() const;
  void SetEnabled(bool enabled);
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// A complete stream without the model's entry resets the model.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  /// The entries of the process's model cache (for tests): the count of a
  /// path, 0 when absent.
  static int GetCacheCount(const std::string& path);
  /// Runs the model thread's pending saves now (for tests).
  static void FlushSaves();

private:
  void RunOnModelThread(const std::function<void()>& work) const;
  IPluginSkinModel* LoadShared(const std::string& path, bool global);
  void UnloadShared(IPluginSkinModel*& model, std::string& path);
  void LoadInstance();
  void UnloadInstance();
  const IAudioPluginDataPath* Paths() const;
  const char* ModelName() const;

  IPluginModelLoader* mLoader;
  IPluginSkinModel* mInstance = nullptr;
  IPluginSkinModel* mShared = nullptr;
  IPluginSkinModel* mGlobal = nullptr;
  CAudioPluginInternals* mCore = nullptr;
  std::string mInstancePath, mSharedPath, mGlobalPath;
  System::CMTEventProvider mChanged, mSecondChanged, mEnabledChanged;
  struct CForward : Core::ICommand {
    explicit CForward(System::CMTEventProvider& e) : event(e) {}
    void Execute() override { event.Notify(); }
    System::CMTEventProvider& event;
  } mForwardChanged{mChanged}, mForwardSecond{mSecondChanged}, mForwardEnabled{mEnabledChanged};
  System::CMessageLoop* mThread;
};

} // namespace Wicker::Audio::Plugin
