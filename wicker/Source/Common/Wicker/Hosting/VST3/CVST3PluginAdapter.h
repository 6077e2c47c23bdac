#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Wicker/CoreUtilities/TDynamicCollection.h"
#include "Wicker/Hosting/IAudioPlugin.h"
#include "Wicker/Hosting/VST3/CVST3AudioProcessor.h"
#include "Wicker/Hosting/VST3/CVST3ComponentHandler.h"
#include "Wicker/Hosting/VST3/CVST3EditorAdapter.h"
#include "Wicker/Hosting/VST3/CVST3PresetFile.h"
#include "platform/vst3/HostApplication.h"
#include "platform/vst3/Module.h"
#include "platform/vst3/Vst3Processor.h"

namespace Wicker::Audio::VST3Host {

/// The product category code of a class's sub-categories, by the first
/// prefix that matches: "Fx|Analyzer" 3, "Fx|Dynamics" 4, "Fx|Filter" 6,
/// "Fx|Distortion" 7, "Fx|Delay" 8, "Fx|Reverb" 9, "Fx|Modulation" 10,
/// "Instrument" 1, "Fx|Generator" 12, "Fx" 0; anything else 14.
int ToProductCategory(const std::string& subCategories);

/// The description of class cid of a module: name, company and copyright
/// (the vendor), version and category (sub-categories) from the class's
/// second record; without one (no IPluginFactory2) the name only and
/// category 13. Company and copyright fall back to the factory's vendor.
std::unique_ptr<DSP::CFilterProductInfo> MakeVST3ProductInfo(const std::vector<platform::vst3::ModuleClass>& classes,
                                                             const platform::vst3::ModuleFactoryInfo& factory,
                                                             const platform::vst3::Uid& cid);

/// One program of the plug-in's program list. Load sets the program-change
/// parameter to the program's normalised value through the controller and
/// records it through the component handler, so the component hears of it.
class CVST3Preset : public virtual Audio::Plugin::IPreset {
public:
  CVST3Preset() = default;
  CVST3Preset(std::string name, std::int32_t paramId, double value, platform::vst3::IEditController* controller,
              platform::vst3::IComponentHandler* handler)
      : mParamId(paramId), mValue(value), mController(controller), mHandler(handler), mName(std::move(name)) {}
  const char* GetName() const override { return mName.c_str(); }
  /// False without controller or parameter.
  bool Load() override;

  std::int32_t GetParamId() const { return mParamId; }
  double GetValue() const { return mValue; }

private:
  std::int32_t mParamId = -1;
  double mValue = 0.0;
  platform::vst3::IEditController* mController = nullptr;
  platform::vst3::IComponentHandler* mHandler = nullptr;
  std::string mName;
};

/// A loaded VST3 plug-in (one processor class of a module) as an
/// IAudioPlugin. Built by LoadVST3Plugin from an initialised component; it
/// connects component and controller, hands the component's state to the
/// controller, gives the controller our component handler, sets linear knobs,
/// takes the "editor" view when it supports kVST3PlatformType and turns the
/// root unit's program list into presets.
///
/// Destruction, in this order: disconnect, the processor lets go of the
/// plug-in, the editor leaves its view, the handler leaves the parameters,
/// the controller is terminated and released, then the component, and the
/// module is unloaded last. One thread loads, uses and destroys it, except
/// what the processor, the handler and the editor allow on other threads.
class CVST3PluginAdapter : public virtual Audio::Plugin::IAudioPlugin {
public:
  /// Takes the references given; controller may be null. singleComponent:
  /// the controller is the component's own answer to IEditController; it
  /// was initialised once (as the component), is not connected to itself
  /// and is terminated once.
  CVST3PluginAdapter(std::unique_ptr<platform::vst3::Module> module, const platform::vst3::Uid& classId,
                     platform::vst3::Ptr<platform::vst3::IComponent> component,
                     platform::vst3::Ptr<platform::vst3::IAudioProcessor> processor,
                     platform::vst3::Ptr<platform::vst3::IEditController> controller, bool singleComponent,
                     platform::vst3::Ptr<platform::vst3::HostApplication> host,
                     std::unique_ptr<DSP::CFilterProductInfo> productInfo);
  ~CVST3PluginAdapter() override;
  CVST3PluginAdapter(const CVST3PluginAdapter&) = delete;
  CVST3PluginAdapter& operator=(const CVST3PluginAdapter&) = delete;

  const DSP::IConstFilterProductInfo& GetProductInfo() const override { return *mProductInfo; }
  Audio::Plugin::IAudioProcessor& GetAudioProcessor() override { return *mProcessor; }
  /// Null when the plug-in gave no usable view.
  Audio::Plugin::IPluginEditor* GetEditor() override { return mEditor.get(); }
  Containers::IVector<Audio::Plugin::IPreset>& GetPresets() override { return mPresets; }
  /// ".vstpreset" files of this class.
  System::IFileLoader* GetPresetLoader() override { return mPresetFile.get(); }
  System::IFileSaver* GetPresetSaver() override { return mPresetFile.get(); }
  /// The state (VST3PluginState.h): version, bypass, the component's and
  /// the controller's blobs. Serialize fails when the component gives no
  /// state; DeSerialize sets the bypass and hands the blobs back. On the
  /// data model's thread, never during Process.
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  const platform::vst3::Uid& GetClassId() const { return mClassId; }
  CVST3AudioProcessor& GetVST3Processor() { return *mProcessor; }
  CVST3EditorAdapter* GetVST3Editor() { return mEditor.get(); }
  platform::vst3::IEditController* GetController() const { return mController.get(); }
  platform::vst3::IComponent* GetComponent() const { return mComponent.get(); }
  CVST3ComponentHandler* GetComponentHandler() const { return mHandler.get(); }
  const platform::vst3::Module& GetModule() const { return *mModule; }
  /// The component answered IEditController itself.
  bool IsSingleComponent() const { return mSingleComponent; }

private:
  void Connect(bool connect);
  void ReadProgramList();

  std::unique_ptr<DSP::CFilterProductInfo> mProductInfo;
  std::unique_ptr<platform::vst3::Module> mModule;
  platform::vst3::Uid mClassId;
  platform::vst3::Ptr<platform::vst3::IComponent> mComponent;
  platform::vst3::Ptr<platform::vst3::IEditController> mController;
  bool mSingleComponent;
  std::unique_ptr<CVST3AudioProcessor> mProcessor;
  platform::vst3::Ptr<CVST3EditorAdapter> mEditor;
  platform::vst3::Ptr<platform::vst3::HostApplication> mHost;
  platform::vst3::Ptr<CVST3ComponentHandler> mHandler;
  CoreUtilities::TDynamicCollection<CVST3Preset, Audio::Plugin::IPreset> mPresets;
  std::unique_ptr<CVST3PresetFile> mPresetFile;
};

/// Loads the module at path (a ".vst3" bundle or a plain library) and builds
/// class classId as an adapter. Null, with everything released, the module
/// unloaded and the reason in *reason (when given), when the module does not
/// load, the class cannot be made as IComponent or does not answer
/// IAudioProcessor, or its initialize fails. A missing controller, view or
/// program list is no failure.
std::unique_ptr<CVST3PluginAdapter> LoadVST3Plugin(const std::string& path, const platform::vst3::Uid& classId,
                                                   std::string* reason = nullptr);

} // namespace Wicker::Audio::VST3Host
