// Plug-in states (host chunks) and preset files are outside data. The
// input is read as a state document by the plug-in core, then written back
// and read again; every preset-file form goes through the preset loader;
// the global preferences reader and a MIDI setting read it too.

#include "FuzzPluginPaths.h"
#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/Audio/Plugin/CDSPStateProperty.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace Wicker;
using namespace Wicker::Audio;

namespace {

class CFuzzFilter : public DSP::CBaseCoreDSPFilter {
public:
  CFuzzFilter() : mProcess(1, 1) {
    GetInputParamsCollection().Add(DataModel::Objects::CParamInfo(2, 0, 1, 0.5, "a"));
    GetInputParamsCollection().Add(DataModel::Objects::CParamInfo(1, -10, 10, 0, "b"));
    GetOutputParamsCollection().Add(DataModel::Objects::CParamInfo(2, 0, 1, 0, "level"));
    // One input of each object kind: their lists are read too.
    GetInputStringsCollection().Add(DataModel::Objects::CStringInfo("s", "", "text"));
    GetInputCurvesCollection().Add(DataModel::Objects::CCurveInfo("c"));
    GetInputSurfacesCollection().Add(DataModel::Objects::CSurfaceInfo("f"));
    GetInputCustomPropertiesCollection().Add(DataModel::Objects::CCustomPropertyInfo("p"));
  }
  DSP::IFilter* Clone() const override { return new CFuzzFilter(*this); }
  const DSP::CFilterProductInfo& GetProductInfo() const override {
    static const DSP::CFilterProductInfo info("", "", "", "", "", 0, "");
    return info;
  }
  const DSP::CProcessInfo& GetProcessInfo() const override { return mProcess; }
  Serialization::ISerializable* GetInternalState() override { return &mState; }

private:
  struct CState : Serialization::ISerializable {
    std::int32_t n = 0;
    bool Serialize(Serialization::IWriteDataStream* s) const override { return s->WriteInt("n", n); }
    bool DeSerialize(Serialization::IReadDataStream* s) override { return s->ReadInt("n", n); }
  } mState;
  DSP::CProcessInfo mProcess;
};


struct CRig {
  CFuzzPluginPaths paths{"wicker-plugin-fuzz"};
  std::unique_ptr<Plugin::CAudioPluginInternals> core;
  std::unique_ptr<Plugin::CPluginParameters> params;
  CRig() {
    // Stored curves, surfaces and custom properties can name these classes.
    Runtime::TStaticFactory<Math::CConstantFunction, Math::IFunction>::Register();
    Runtime::TStaticFactory<Math::CConstantBinaryFunction, Math::IBinaryFunction>::Register();
    Plugin::IsDSPStateValueRegistered();
    Plugin::CAudioPluginDescription d;
    d.filter = new CFuzzFilter;
    d.paths = &paths;
    d.options.runTimers = false;
    core = std::make_unique<Plugin::CAudioPluginInternals>(d);
    params = std::make_unique<Plugin::CPluginParameters>(core->GetInputParamInfos());
    core->ConnectHost(params.get(), nullptr, nullptr);
  }
};

CRig& Rig() {
  static CRig rig;
  return rig;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  CRig& rig = Rig();
  const char* text = reinterpret_cast<const char*>(data);
  // The host chunk: refused or read, then written and read again.
  if (rig.core->ReadStateDocument(text, size)) {
    Serialization::CXmlDataObject chunk("Preset", 0);
    rig.core->WriteState(&chunk);
    char* out = nullptr;
    if (chunk.ToText(out) && out != nullptr)
      rig.core->ReadStateDocument(out, std::strlen(out) + 1);
    delete[] out;
  }
  // The same bytes as a preset file, in each context.
  const std::string file = rig.paths.Root() + "/user/fuzz.preset";
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    rig.core->LoadPresetFile(file.c_str(), size > 0 && (data[0] & 1) ? "Init" : nullptr);
    rig.core->RefreshUserPresets();
    rig.core->LoadNextPreset();
    std::remove(file.c_str());
  }
  // The global preferences and one MIDI setting from the same document.
  Serialization::CXmlDataObject xml("GlobalSettings", 0);
  if (xml.Parse(text, static_cast<long>(strnlen(text, size)))) {
    xml.SetPartial(size > 0 && (data[size - 1] & 1) != 0);
    rig.core->GetStaticSettings().GetDefaultSettings().DeSerialize(&xml);
    Plugin::CMIDICCSetting setting;
    setting.DeSerialize(&xml);
  }
  return 0;
}
