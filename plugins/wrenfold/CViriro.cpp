/*
 * Wraps the delay engine as a filter with one input and one output. Parameter values and
 * sample-rate changes are passed on to the engine. A block with variations goes through three
 * steps in Process: start values and variation vectors are loaded, the engine runs, and the end
 * values are set. ProcessPair is a shortcut past that path, which runs two filters' engines
 * together over a plain stereo block or declines it untouched.
 */
#include "CViriro.h"

#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/Audio/DSP/CFunctionPositionMapper.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/Math/NormExp2.h"
#include "Wicker/Math/NormLog2.h"

namespace PluginsFilters {

using namespace Wicker::Audio::DSP;
using Wicker::DataModel::Objects::CEnumToText;
using Wicker::DataModel::Objects::CFunctionPositionMapper;
using Wicker::DataModel::Objects::CParamInfo;
using Wicker::DataModel::Objects::CParamValueToText;

namespace {

CParamValueToText* Text(const char* format) { return new CParamValueToText(format, false, "{value}"); }

// The order of the Add calls fixes the parameter indices, Gain 0 to Shape 7, so an entry inserted
// in the middle would shift the later ones.
CBaseCoreDSPFilter::ParamInfos BuildParamInfos() {
  CBaseCoreDSPFilter::ParamInfos infos;
  infos.Add(CParamInfo(2, -20, 20, 0, "Gain", "dB", "Input gain.", Text("%+.1f")));
  infos.Add(CParamInfo(2, 0, 100, 100, "Dry", "%", "Amount of dry input signal.", Text("%.0f")));
  infos.Add(CParamInfo(2, 0, 100, 50, "Wet", "%", "Amount of wet signal (signal modified by the variable delay).",
                       Text("%.0f")));
  infos.Add(CParamInfo(2, 0, 30, 20, "Delay", "ms", "Average delay applied to the input signal.", Text("%.2f")));
  infos.Add(CParamInfo(2, 0, 100, 50, "Depth", "%",
                       "Depth of the viriro effect: amount of delay variation around the average delay.",
                       Text("%.0f")));
  // The default is the single-precision 0.4 of the original table.
  infos.Add(CParamInfo(2, 0, 20, static_cast<double>(0.4f), "Rate", "Hz", "Rate of the LFO.", Text("%.2f"),
                       new CFunctionPositionMapper(2, 0, 20, Wicker::Math::NormExp2().Clone(),
                                                   Wicker::Math::NormLog2().Clone())));
  infos.Add(CParamInfo(2, 0, 100, 0, "Phase", "%",
                       "Absolute phase of the LFO. Can be used to synchronize effects on several tracks.",
                       Text("%.0f")));
  // The range has one whole value per name in the list, so a third shape needs a larger maximum as
  // well as a name.
  infos.Add(CParamInfo(1, 0, 1, 0, "Shape", nullptr,
                       "Selects one of the two available shapes for the LFO: sine (0) or triangle (1) waveform.",
                       new CEnumToText("Sine;Triangle", 0)));
  return infos;
}

} // namespace

const CBaseCoreDSPFilter::ParamInfos& GetViriroParamInfos() {
  // Built on the first call, which the language makes safe between threads; later calls return the
  // same table.
  static const CBaseCoreDSPFilter::ParamInfos infos = BuildParamInfos();
  return infos;
}

CViriro::CViriro() { GetInputParamsCollection() = GetViriroParamInfos(); }

// IFilter is not a direct base, so naming it here means it is a virtual one, which the most
// derived class has to construct itself.
CViriro::CViriro(const CViriro& other)
    : IFilter(), CBaseCoreDSPFilter(other), mEngine(other.mEngine) {}

const CFilterProductInfo& CViriro::GetProductInfo() const {
  static const CFilterProductInfo info("Fennick Audio", "Viriro (Mono)", "2.0", "Copyright Fennick Audio",
                                       "Classic Viriro Effect", 13, "");
  return info;
}

const CProcessInfo& CViriro::GetProcessInfo() const {
  static const CProcessInfo info(1, 1);
  return info;
}

void CViriro::ApplyParamsValues(const Wicker::Containers::IConstValueVector<double>& values) {
  mEngine.ApplyParamsValues(values);
}

void CViriro::Skip(std::int32_t count) { mEngine.Skip(count); }

// The rate comes from the base and not from the setup argument, so the base must already hold the
// new rate when it calls this. What the engine returns becomes the tail size.
void CViriro::OnSampleRateChanged(const CFilterSetup&) { SetTailSize(mEngine.OnSampleRateChanged(GetSampleRate())); }

int CViriro::LoadParamsVariations(const IConstFilterPropertiesVariations* variations) {
  // Without variations no value is touched, and 0 orders tells the engine that no set was loaded
  // for this block.
  if (variations == nullptr)
    return 0;
  SetInputValues(variations->GetStartProperties());
  const auto& list = variations->GetVariations(kKindParameter);
  // Only two orders of variation exist (sets 1 and 2); further vectors of a
  // block are ignored rather than written past the sets.
  int n = list.GetCount();
  if (n > detail::CViriroEngine::kVariationOrders)
    n = detail::CViriroEngine::kVariationOrders;
  // Item i goes to set i + 1. With three vectors n is cut to 2: item 0 fills set 1, item 1 fills
  // set 2, and 2 is returned.
  for (int i = 0; i < n; ++i)
    mEngine.StoreParamsValues(list.GetItem(i), i + 1);
  return n;
}

void CViriro::Process(AudioStreams* inputs, AudioStreams* outputs, std::int32_t count,
                      const IConstFilterPropertiesVariations* variations) {
  // Leaves before the variations are loaded, so such a block sets neither its start nor its end
  // values.
  if (inputs->GetCount() == 0 || outputs->GetCount() == 0)
    return;
  const int orders = LoadParamsVariations(variations);
  const IAudioStream& in = inputs->GetItem(0);
  IAudioStream& out = outputs->GetItem(0);
  const float* x = in.GetConstSamples();
  const std::int32_t inStride = in.GetStride();
  float* y = out.GetConstSamples() != nullptr ? out.GetSamples() : nullptr;
  const std::int32_t outStride = out.GetStride();
  // Stay inside both streams whatever count the block claims; an input
  // without samples is silence.
  std::int32_t n = count;
  // A stride of 0 stays on one sample, so the length sets no bound then. With count 512, output
  // length 256 and input length 128, n ends at 128.
  if (outStride != 0 && out.GetLength() < n)
    n = out.GetLength();
  if (x != nullptr && inStride != 0 && in.GetLength() < n)
    n = in.GetLength();
  // One zero read with stride 0 stands for a silent input of whatever length. Its address also
  // marks that case when the stride is chosen below.
  static const float kSilence = 0.0f;
  if (x == nullptr)
    x = &kSilence;
  if (y != nullptr && n > 0)
    mEngine.Process(x, x == &kSilence ? 0 : inStride, y, outStride, n, orders);
  // Set even when the engine was not run, so the parameters end where the block says.
  if (variations != nullptr)
    SetInputValues(variations->GetEndProperties());
}

namespace {

// The ranges exclude their ends, so buffers that merely touch are disjoint: with n = 4, b = a + 4
// passes and b = a + 3 does not.
bool Disjoint(const float* a, const float* b, std::int32_t n) {
  return a + n <= b || b + n <= a;
}

// Samples of a stride-1 stream covering n frames, or null; one call per
// stream (the view), not one per property.
const float* Plain(const IAudioStream& s, std::int32_t n) {
  const SConstStreamView v = s.GetConstView();
  return v.stride == 1 && v.length >= n ? v.samples : nullptr;
}

} // namespace

bool CViriro::ProcessPair(CViriro& left, CViriro& right, const CProcessBlock& block) {
  const std::int32_t n = block.Count;
  // The null tests come before the GetCount calls that rely on them. Everything up to the last
  // refusal only reads, so the caller can still process the block channel by channel.
  if (block.Variations != nullptr || block.Inputs == nullptr || block.Outputs == nullptr || n <= 0 ||
      !left.mEngine.HasLine() || !right.mEngine.HasLine() || block.Inputs->GetCount() < 2 ||
      block.Outputs->GetCount() < 2)
    return false;
  IAudioStream& out0 = block.Outputs->GetItem(0);
  IAudioStream& out1 = block.Outputs->GetItem(1);
  const float* x0 = Plain(block.Inputs->GetItem(0), n);
  const float* x1 = Plain(block.Inputs->GetItem(1), n);
  const float* c0 = Plain(out0, n);
  const float* c1 = Plain(out1, n);
  // One channel after the other, the left output is written before the
  // right input is read; interleaved, only disjoint buffers give the same.
  if (x0 == nullptr || x1 == nullptr || c0 == nullptr || c1 == nullptr || !Disjoint(c0, x1, n) ||
      !Disjoint(c1, x0, n) || !Disjoint(c0, c1, n))
    return false;
  // Writable pointers are requested only once the block is accepted. A channel's output is not
  // compared with its own input, so it may be processed in place.
  float* y0 = out0.GetSamples();
  float* y1 = out1.GetSamples();
  left.NoteInputBlock(n);
  right.NoteInputBlock(n);
  detail::CViriroEngine::ProcessPair(left.mEngine, right.mEngine, x0, x1, y0, y1, n);
  return true;
}

} // namespace PluginsFilters
