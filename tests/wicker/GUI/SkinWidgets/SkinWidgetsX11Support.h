#pragma once
// What the skin widget tests under X share: wrenfold's parameters with
// their VST2 host adapters and a host that records what it hears.
#include "CViriro.h"
#include "WickerExt/VSTPlugin/CVSTParamAdapter.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Wicker::Testing {

enum Param { kGain = 0, kWet = 2, kDelay = 3, kShape = 7 };

/// What a VST2 host hears of the parameters.
struct CHost : WickerExt::VSTPlugin::IVSTParamHost {
  void OnParamChanged(int index, float, bool automate) override {
    Add((automate ? "automate " : "change ") + std::to_string(index));
  }
  void OnParamBeginEdit(int index) override { Add("begin " + std::to_string(index)); }
  void OnParamEndEdit(int index) override { Add("end " + std::to_string(index)); }
  void Add(std::string entry) {
    std::lock_guard lock(mutex);
    if (log.empty() || log.back() != entry) // runs of automation as one entry
      log.push_back(std::move(entry));
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(mutex);
    return log;
  }
  std::mutex mutex;
  std::vector<std::string> log;
};

/// wrenfold's parameters, each with its host adapter.
struct CPlugin {
  explicit CPlugin(CHost& host) {
    const auto& infos = PluginsFilters::GetViriroParamInfos();
    for (int i = 0; i < int(infos.GetCount()); ++i) {
      params.push_back(std::make_unique<Audio::Plugin::CPluginParameter>(infos.GetItem(i)));
      params.back()->SetValue(infos.GetItem(i).GetDefault());
      adapters.push_back(std::make_unique<WickerExt::VSTPlugin::CVSTParamAdapter>(&host, *params.back(), nullptr, i));
    }
  }
  std::vector<std::unique_ptr<Audio::Plugin::CPluginParameter>> params;
  std::vector<std::unique_ptr<WickerExt::VSTPlugin::CVSTParamAdapter>> adapters;
};

} // namespace Wicker::Testing
