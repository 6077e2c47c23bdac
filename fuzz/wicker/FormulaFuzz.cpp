// Formula texts come from skins. The input is built by every entry
// operation (the first byte picks the variable names); what builds is
// evaluated, cloned and its parameters are set.

#include "FormulaBuilders.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace Wicker;
using namespace Wicker::Math;

namespace {
// Swallows the messages so that nothing is printed; one instance serves all the builders called
// for an input.
struct CQuietLog : Core::IMessageLog {
  int count = 0;
  void Log(int, const char*, unsigned) override { ++count; }
};

// Works from the names f itself reports, one pass per kind of parameter: numbers, functions,
// binary functions. The iterators are owned here and freed on return.
template <class T> void SetEvery(TIParametrizedFunction<T>& f) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(f.CreateParameterNamesIterator());
  for (names->First(); !names->IsEnd(); names->Next())
    f.SetParameterValue(names->GetValue(), 1.5);
  std::unique_ptr<Containers::IConstValueIterator<const char*>> functions(f.CreateFunctionParameterNamesIterator());
  for (functions->First(); !functions->IsEnd(); functions->Next())
    f.SetFunctionParameter(functions->GetValue(), &SharedIdentity());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> binaries(
      f.CreateBinaryFunctionParameterNamesIterator());
  for (binaries->First(); !binaries->IsEnd(); binaries->Next())
    f.SetBinaryFunctionParameter(binaries->GetValue(), &SharedAverage());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const char* variables[] = {"x", "y", "t", "pi"};
  // Bits 0-1 pick the first name and bits 2-3 the second: 0x06 gives "t" and "y", 0x05 gives "y"
  // twice.
  const char* first = variables[data[0] & 3];
  const char* second = variables[data[0] >> 2 & 3];
  // The copy adds the terminator the raw input lacks. A zero byte inside the input ends the text
  // early for the builders, and a one-byte input gives an empty text.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CQuietLog log;
  // A null result means the text did not build, and the block is skipped.
  if (std::unique_ptr<IConstant> c{CreateConstantFromFormula(text.c_str(), &log)})
    std::unique_ptr<IConstant>(c->Clone())->GetValue();
  if (std::unique_ptr<IFunction> f{CreateFunctionFromFormula(text.c_str(), first, &log)})
    std::unique_ptr<IFunction>(f->Clone())->Evaluate(0.5);
  if (std::unique_ptr<TIParametrizedFunction<IConstant>> p{CreateParametrizedConstantFromFormula(text.c_str(), &log)}) {
    SetEvery(*p);
    p->GetFunction()->GetValue();
  }
  if (std::unique_ptr<TIParametrizedFunction<IFunction>> p{
          CreateParametrizedFunctionFromFormula(text.c_str(), first, &log)}) {
    SetEvery(*p);
    p->GetFunction()->Evaluate(-2);
  }
  if (std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> p{
          CreateParametrizedBinaryFunctionFromFormula(text.c_str(), first, second, &log)}) {
    SetEvery(*p);
    // Cloned after SetEvery, so the copy is made with parameters already set. The clone is freed
    // here; GetFunction's result is not.
    std::unique_ptr<IBinaryFunction>(p->GetFunction()->Clone())->Evaluate(1, 2);
  }
  return 0;
}
