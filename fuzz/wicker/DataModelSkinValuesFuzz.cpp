// Values and texts a skin hands the data-model objects: ranges and values
// (NaN, reversed, huge), the enumeration list of a parameter, the text
// template of a parameter-to-string link, response-curve, mux and type
// names, and history durations. Input: two 8-byte values (min, max), one
// 8-byte value, a 4-byte duration, then up to three zero-separated texts:
// entry list, template, curve or mux name.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureParamLink.h"
#include "Wicker/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Wicker/DataModel/Objects/CParamTextEnumValueBuilderString.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"

using namespace Wicker::DataModel;
using namespace Wicker::DataModel::Objects;

namespace {

class CNoTimer : public ITimerProvider {
public:
  bool StartTimer(int, Wicker::Core::ICommand*) override { return true; }
  bool StopTimer(Wicker::Core::ICommand* command, bool deleteCommand) override {
    if (deleteCommand)
      delete command;
    return true;
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 28)
    return 0;
  double min = 0, max = 0, value = 0;
  std::int32_t duration = 0;
  std::memcpy(&min, data, 8);
  std::memcpy(&max, data + 8, 8);
  std::memcpy(&value, data + 16, 8);
  std::memcpy(&duration, data + 24, 4);
  std::vector<std::string> texts(3);
  std::size_t t = 0;
  for (std::size_t i = 28; i < size && t < texts.size(); ++i) {
    if (data[i] == 0)
      ++t;
    else
      texts[t].push_back(static_cast<char>(data[i]));
  }

  CCaptureParam source;
  source.GetEditableInfo().SetMax(max);
  source.GetEditableInfo().SetMin(min);
  source.SetValue(value);
  CCaptureParam target;
  target.GetEditableInfo().SetMax(max);

  CParamTextEnumValueBuilderString entries(&source.GetEditableInfo(), nullptr);
  entries.SetValue(texts[0].c_str());

  CCaptureString text;
  CCaptureParamToStringLink toText;
  toText.SetTarget(&text);
  toText.SetSource(&source);
  toText.GetConverter().SetTemplate(texts[1].c_str());
  toText.SetEnabled(true);

  CCaptureParamLink link;
  link.SetTarget(&target);
  link.SetSource(&source);
  link.SetNormalized((data[0] & 1) != 0);
  link.SetResponseCurve(ParseResponseCurve(texts[2].c_str()));
  link.SetEnabled(true);

  CMultipleCaptureParamLink multi;
  multi.AddSource(&source);
  multi.AddSource(&target);
  multi.AddTarget(&target);
  multi.SetMuxFunction(ParseMuxFunction(texts[2].c_str()));
  multi.SetEnabled(true);

  CNoTimer timer;
  CCurveFromParamOverTime history(&source, &timer);
  history.SetDuration(duration);
  history.OnTimer();
  source.SetValue(-value);
  (void)ParseParamType(texts[2].c_str());
  (void)history.GetValue().Evaluate(value);
  return 0;
}
