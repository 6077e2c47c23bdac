#pragma once
// An nrv module's core run in process with no host behind it, for tests that
// drive its process graph directly (parameters no host or chunk reaches):
// the core, its errors as text, and user-style edits of real parameters.
// Header only: the including program links the module's nrv libraries.

#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Plugin/CAudioWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lmx::test {

/// A core with no host behind it: nothing to tell.
class QuietCore : public nrv::CAudioWrapper {
public:
  void onExtParamChanged(std::int32_t, double) override {}
  bool updateHostDisplay() override { return true; }
  void beginHostEdit(std::int32_t) override {}
  void endHostEdit(std::int32_t) override {}
};

/// The first message of an error, deleting it ("" for none).
inline std::string takeMessage(nrv::CError* error) {
  if (!error)
    return "";
  const std::string text = error->count() > 0 ? error->entry(0).toUtf8() : "an error";
  nrv::discardError(error);
  return text;
}

/// Elements 0..n-1 of group g of a real parameter, as a user's edit sets
/// them; whether the parameter now holds them (false for an unknown name).
inline bool setGroupReals(nrv::CAudioWrapper& core, const char* name, std::int32_t g,
                          const std::vector<double>& values) {
  nrv::CAudioParam* param = core.collector()->obtainParam(nrv::CTextString(name));
  if (!param || !param->getInfo())
    return false;
  nrv::CAudioParam::Section section(*param, nullptr);
  nrv::CAudioParamChange change;
  change.group = g;
  change.count = std::int32_t(values.size());
  change.format = param->getInfo()->format();
  change.values = values.data();
  nrv::CAudioParamChangeContext context;
  param->applyChange(change, section.record(), &context);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (param->currentValues().getValue(g, std::int32_t(i), -1.0) != values[i])
      return false;
  return true;
}

} // namespace lmx::test
