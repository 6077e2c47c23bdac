// The XML state of a 500-object model (400 parameters, 100 strings) written
// and read back through the model state and the XML data object, beside
// tinyxml2 parsing and printing the same document on its own.

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstring>
#include <memory>
#include <string>

#include "Wicker/AppEngine/CModelState.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;

namespace {

/// What every live object answers besides its value: model state never
/// listens, so one provider serves every event.
class CNoEvents : public virtual Core::IValueChangedEventProvider, public virtual Core::ICapture {
public:
  Core::IEventProvider* GetValueChangedEvent() override { return &mEvents; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mEvents; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEvents; }
  bool IsCapturing() const override { return false; }
  void BeginCapture() override {}
  void EndCapture() override {}

private:
  Core::CEventProvider mEvents;
};

// CNoEvents supplies the event and capture methods, which leaves this class only the value, its
// info and the interface lookup. The interfaces are inherited virtually so that they can share
// common bases.
class CParam : public virtual Runtime::IDynamicObject, public virtual DataModel::ICaptureParam, public CNoEvents {
public:
  explicit CParam(double v) : mValue(v) {}
  // The const_cast selects the non-const overload; without it this call would resolve to itself
  // and recurse without end.
  const void* GetInterface(const char* id) const override { return const_cast<CParam*>(this)->GetInterface(id); }
  void* GetInterface(const char* id) override {
    // Ids are compared by their characters, not by address. The static_cast must come before the
    // conversion to void*: with several bases the interface may sit at another address than the
    // object, and the caller can only cast back from the interface's own address.
    if (std::strcmp(id, Runtime::TTypeInfo<DataModel::ICaptureParam>::GetId()) == 0)
      return static_cast<DataModel::ICaptureParam*>(this);
    // The info comes from the member, not from this object, so the pointer is valid only as long
    // as the parameter lives.
    if (std::strcmp(id, Runtime::TTypeInfo<DataModel::IConstObjectInfo>::GetId()) == 0)
      return static_cast<DataModel::IConstObjectInfo*>(&mInfo);
    return nullptr;
  }
  const DataModel::Objects::IConstParamInfo* GetInfo() const override { return &mInfo; }
  double GetValue() const override { return mValue; }
  void SetValue(double v) override { mValue = v; }

private:
  double mValue;
  DataModel::Objects::CParamInfo mInfo{0, 0.0, 1.0, 0.5};
};

class CText : public virtual Runtime::IDynamicObject, public virtual DataModel::ICaptureString, public CNoEvents {
public:
  explicit CText(std::string v) : mValue(std::move(v)) {}
  const void* GetInterface(const char* id) const override { return const_cast<CText*>(this)->GetInterface(id); }
  void* GetInterface(const char* id) override {
    // Only the string interface is answered; any other id gives null, including the object info
    // that CParam does answer.
    return std::strcmp(id, Runtime::TTypeInfo<DataModel::ICaptureString>::GetId()) == 0
               ? static_cast<DataModel::ICaptureString*>(this)
               : nullptr;
  }
  const DataModel::Objects::IConstStringInfo* GetInfo() const override { return nullptr; }
  // The pointer refers to the string's own buffer and is good only until the next SetValue or the
  // end of the object.
  const char* GetValue() const override { return mValue.c_str(); }
  void SetValue(const char* v) override { mValue = v; }

private:
  std::string mValue;
};

struct CModel {
  Runtime::CDynamicObjectsDictionary objects;
  CModel() {
    for (int i = 0; i < 400; ++i)
      objects.AddObject(("param" + std::to_string(i)).c_str(), new CParam(i / 401.0 + 1e-9 * i), 1);
    for (int i = 0; i < 100; ++i)
      objects.AddObject(("text" + std::to_string(i)).c_str(), new CText("value of string " + std::to_string(i)), 1);
  }
};

// The capture runs once, on the first call, as the initialiser of a static; the comma expression
// drops Capture's result and yields true. The model is declared before the state and is therefore
// destroyed after it.
const AppEngine::CModelState& CapturedState() {
  static CModel model;
  static AppEngine::CModelState state;
  static bool captured = (state.Capture(model.objects, nullptr, false), true);
  (void)captured;
  return state;
}

std::string DocumentText() {
  Serialization::CXmlDataObject xml("Preset");
  xml.WriteObject("state", CapturedState());
  char* text = nullptr;
  // ToText allocates the text and leaves it to the caller, who must release it with delete[]; it
  // is copied into the string first.
  xml.ToText(text);
  std::string out = text;
  delete[] text;
  return out;
}

// One iteration is the full round trip: state to XML object, to text, to a second XML object, to a
// new state. Building and destroying these objects is timed too, while the capture of the source
// happens before the loop.
void BM_ModelStateXmlWriteRead(benchmark::State& run) {
  const AppEngine::CModelState& source = CapturedState();
  std::size_t bytes = 0;
  for (auto _ : run) {
    Serialization::CXmlDataObject xml("Preset");
    xml.WriteObject("state", source);
    char* text = nullptr;
    xml.ToText(text);
    bytes = std::strlen(text);
    Serialization::CXmlDataObject parsed("Preset");
    parsed.Parse(text, static_cast<long>(bytes));
    // The text is released before ReadObject runs, so this order holds only while the parsed
    // object keeps no pointer into it.
    delete[] text;
    AppEngine::CModelState state;
    benchmark::DoNotOptimize(parsed.ReadObject("state", state));
  }
  // The source never changes, so the length from the last iteration stands for all of them.
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * bytes));
  run.counters["document_bytes"] = static_cast<double>(bytes);
}

void BM_Tinyxml2ParsePrint(benchmark::State& run) {
  // The text is made once, before timing, from the same captured state, so both benchmarks report
  // their byte rate over the same document.
  const std::string text = DocumentText();
  for (auto _ : run) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(text.data(), text.size());
    // A null file makes the printer write to memory, and the compact flag leaves out indentation
    // and line breaks.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    benchmark::DoNotOptimize(printer.CStrSize());
  }
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations() * text.size()));
  run.counters["document_bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_ModelStateXmlWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tinyxml2ParsePrint)->Unit(benchmark::kMicrosecond);

} // namespace
