// Stored function objects (curves, surfaces and constants in state chunks
// and presets) are outside data. The input is parsed as an XML document and
// its entry "f" read as a typed pointer of each function interface, into an
// empty slot and into an occupied one; what is read is evaluated, copied
// and written again.

#include "FuzzXmlInput.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <cstdint>
#include <memory>

using namespace Wicker;
using namespace Wicker::Math;

namespace {
double Value(const IFunction& f) { return f.Evaluate(-0.25) + f.Evaluate(0.5); }
double Value(const IBinaryFunction& f) { return f.Evaluate(-0.5, 0.25); }
double Value(const IConstant& f) { return f.GetValue(); }

template <class T, class TStart> void ReadAs(const Serialization::IReadDataStream& stream) {
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<T> start(pass == 0 ? nullptr : new TStart(1.0));
    T* slot = start.get();
    ReadTypedFunction(stream, "f", slot);
    if (slot != start.get())
      start.reset(slot); // a new object replaces the old one; the reader deletes neither
    if (start == nullptr)
      continue;
    Value(*start);
    std::unique_ptr<T> copy(start->Clone());
    Value(*copy);
    Serialization::CMemDataObject out;
    WriteTypedFunction(out, "f", copy.get());
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  Serialization::CXmlDataObject& xml = input.Xml();
  ReadAs<IFunction, CConstantFunction>(xml);
  ReadAs<IBinaryFunction, CConstantBinaryFunction>(xml);
  ReadAs<IConstant, CConstant>(xml);
  return 0;
}
