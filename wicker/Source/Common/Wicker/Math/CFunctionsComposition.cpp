/*
 * Writes and reads the two parts of each two-part composition as typed entries under fixed names.
 * Reading handles the parts one after the other, so a part that fails does not stop the other from
 * being read or replaced by its default.
 */
#include "Wicker/Math/CFunctionsComposition.h"

namespace Wicker::Math {

bool CConstantComposition::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = WriteTypedFunction(*stream, "function", mFunction.Get());
  // The write stands left of &&, so the second entry is written even when the first one failed.
  ok = WriteTypedFunction(*stream, "constFunction", mConstFunction.Get()) && ok;
  return ok;
}

bool CConstantComposition::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  const bool functionOk = ReadOwnedFunction<IFunction>(*stream, "function", mFunction);
  if (!functionOk && !partial)
    mFunction.Set(&SharedIdentity(), false);
  const bool constOk = ReadOwnedFunction<IConstant>(*stream, "constFunction", mConstFunction);
  // The wrapper must own this constant because it is created here, unlike the shared Identity
  // above.
  if (!constOk && !partial)
    mConstFunction.Set(new CConstant(0.0), true);
  // Unlike in the binary composition below, a partial stream with only one of the entries gives
  // false here.
  return functionOk && constOk;
}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = WriteTypedFunction(*stream, "function", mFunction.Get());
  ok = WriteTypedFunction(*stream, "binaryFunction", mBinaryFunction.Get()) && ok;
  return ok;
}

bool CBinaryFunctionComposition::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  const bool functionOk = ReadOwnedFunction<IFunction>(*stream, "function", mFunction);
  if (!functionOk && !partial)
    mFunction.Set(&SharedIdentity(), false);
  const bool innerOk = ReadOwnedFunction<IBinaryFunction>(*stream, "binaryFunction", mBinaryFunction);
  if (!innerOk && !partial)
    mBinaryFunction.Set(&SharedAverage(), false);
  return (functionOk && innerOk) || partial;
}

} // namespace Wicker::Math
