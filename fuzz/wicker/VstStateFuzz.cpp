// A missing hosted VST2 plug-in's state comes back from presets and host
// chunks anyone can hand over. The input is parsed as an XML document (the
// first byte chooses a partial or complete stream) and read into a held
// state twice; what is held must be only the state's own names, with "p"
// values only up to the first gap, and must write out and read back the same.

#include "FuzzXmlInput.h"
#include "Wicker/Hosting/VST2/CVSTStateData.h"
#include "Wicker/Hosting/VST2/VSTStateNames.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

using namespace Wicker;
using namespace Wicker::Audio::VSTHost;

namespace {

void Check(bool holds) {
  if (!holds)
    std::abort();
}

void CheckNames(const Serialization::CMemDataObject& values) {
  static const std::set<std::string> fixed = {kVSTStateVersionName,       kVSTStateBypassedName,
                                              kVSTStateUniqueIDName,      kVSTStateChunkName,
                                              kVSTStateProgramNumberName, kVSTStateProgramNameName};
  int params = 0;
  for (const std::string& name : values.GetSortedNames()) {
    if (fixed.count(name) != 0)
      continue;
    Check(name.size() > 1 && name[0] == 'p');
    ++params;
  }
  // Parameters are held from p0 without a gap.
  for (int i = 0; i < params; ++i)
    Check(values.Contains(VSTStateParamName(i).c_str()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  CVSTStateData state;
  state.DeSerialize(&input.Xml());
  CheckNames(state.GetValues());
  state.DeSerialize(&input.Xml());
  CheckNames(state.GetValues());

  Serialization::CMemDataObject written;
  Check(state.Serialize(&written));
  CVSTStateData again;
  again.DeSerialize(&written);
  Check(again.GetValues().GetSortedNames() == state.GetValues().GetSortedNames());
  return 0;
}
