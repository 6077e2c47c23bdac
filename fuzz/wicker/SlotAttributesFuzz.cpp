// A skin's "load_plugin_action" element comes from a skin file anyone can
// hand over: its attributes are read once into the slot's settings, and the
// plug-in property's identifier gives the slot index. The input is split at
// newlines into name=value lines; what is read must keep the markup's rules
// (the rate identifier never empty, one list item per ";"-separated part,
// a slot index of -1 or more).

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Hosting/CLoadAudioPluginAction.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Wicker;
using Audio::PluginHost::CLoadAudioPluginAction;

namespace {

void Check(bool holds) {
  if (!holds)
    std::abort();
}

std::size_t Parts(const char* text) {
  if (text == nullptr || *text == '\0')
    return 0;
  return 1 + static_cast<std::size_t>(std::count(text, text + std::char_traits<char>::length(text), ';'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Containers::CNamedAttributes attributes;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos)
      end = input.size();
    const std::string line = input.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos)
      attributes.SetAttribute(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
    start = end + 1;
  }
  const auto read = CLoadAudioPluginAction::Attributes::Read(attributes);
  Check(!read.sampleRateParamId.empty() && !read.maxBlockSizeParamId.empty());
  Check(read.mappingParametersIds.size() == Parts(attributes.GetValue("mapping_parameters_ids")));
  Check(read.midiInputPorts.size() == Parts(attributes.GetValue("midi_input_ports")));
  Check(Audio::PluginHost::SlotIndexFromPropertyId(read.pluginPropertyId.c_str()) >= -1);
  Check(Audio::PluginHost::SlotIndexFromPropertyId(input.c_str()) >= -1);
  return 0;
}
