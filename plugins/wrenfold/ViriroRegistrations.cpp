/*
 * Feeds the class factories when the module is loaded: each TStaticFactory flag is a static whose
 * initialiser calls RegisterCounted, which registers one class and interface pair and counts it if
 * that succeeds. Nothing calls these steps explicitly; the initialisers run from top to bottom, so
 * the position of a definition is part of the behaviour. The product and package records come
 * first, then the first flags, then the dialog sizes, then the remaining flags. The small accessor
 * functions are how other files reach the records, the sizes and the count, all of which have
 * internal linkage.
 */
#include "Wicker/Runtime/CStaticRegistrations.h"

#include "ViriroDescription.h"
#include "Wicker/DataModel/Objects/GenericPropertyValueWrapper.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Audio/DSP/Functions/FilterResponses.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CFunctionProxy.h"
#include "Wicker/Math/CFunctionsComposition.h"
#include "Wicker/Math/CSweptCurvesFunction.h"
#include "Wicker/Math/CSweptValues.h"
#include "Wicker/Math/FunctionsLibrary.h"
#include "Wicker/Math/TFunction.h"
#include "Wicker/Math/TFunctionsOperation.h"
#include "Wicker/Math/TNFunctionsCombination.h"
#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/Serialization/CDataBuffer.h"

// The flags are explicit specialisations, so they initialise in the order of
// this file (implicit instantiations would be unordered). Registrations of
// classes whose libraries have not landed yet follow them in the same order
// when they do; the table of all pairs and which are pending lives with the
// tests of this module.

namespace Wicker::Audio::Plugin {
namespace {
// 1. and 2.: the product and package records, before any registration.
// The copyright line goes after the word "Copyright" in the about box.
const DSP::CFilterProductInfo gProductInfo("Fennick Audio", "Fennick's Viriro 4 (Stereo)", "4.3",
                                           "(c) Fennick Audio. All rights reserved.", "", 10, "FN Viriro 4 (Stereo)");
// Holds the name and the variant as separate texts, where the product record above has them joined
// with the variant in brackets. The two records share no constant, so a change of name or variant
// has to be made in both.
const CPackageInfo gPackageInfo("Fennick Audio", "Fennick's Viriro 4", "Stereo");
} // namespace

// Hands out the address of a static object, so the result is never null, stays the same for every
// call and must not be deleted by the caller. An initialiser in another source file should not use
// what it points to, because the order of initialisation between source files is not fixed and the
// record may not be constructed yet.
const DSP::IConstFilterProductInfo* GetViriroProductInfo() { return &gProductInfo; }
// Follows the same ownership and start-up rules as the product record: a static object, seen
// through its interface, that the caller only borrows.
const IPackageInfo* GetViriroPackageInfo() { return &gPackageInfo; }
// Overwrites the caller's structure in place. It sets just the members assigned below, so any
// other member would keep the value the caller gave it, and calling it again gives the same
// result.
void FillViriroOptions(SPluginOptions& options) {
  options.first = 1;
  options.second = 128;
  // The loop variable is a reference, so the assignment reaches the array itself; a plain copy
  // would leave the flags unchanged. The range form takes the array's length from its type, so a
  // change of length needs no edit here.
  for (std::uint8_t& flag : options.flags)
    flag = 1;
  // The zeros are written out because the structure belongs to the caller and may hold earlier
  // values; leaving them out would let those values through.
  options.third = 0;
  options.fourth = 0;
}
} // namespace Wicker::Audio::Plugin

namespace {
// Starts from a constant, so it is already 0 before any dynamic initialiser in the program runs,
// and no flag can have its increment reset by a late initialisation. It is a plain int without a
// lock, which fits its use: only the flag initialisers below change it, one after another.
int gRegistrationCount = 0;

// Wraps the factory's own registration so that the flag and the count come from the same result.
// Each pair below instantiates its own copy and calls it once, from its flag's initialiser. The
// template sits in the unnamed namespace at global scope, and the initialisers inside
// Wicker::Runtime find it by looking outward; a function of the same name declared in that
// namespace would hide it.
template <class C, class I> bool RegisterCounted() {
  const bool registered = Wicker::Runtime::TStaticFactory<C, I>::Register();
  // A refused registration is neither counted nor reported as an error here. For example, if 1 of
  // 81 calls returns false, the count ends at 80 and the flags after the refused one are still
  // initialised.
  if (registered)
    ++gRegistrationCount;
  // This value becomes the pair's registered flag, so a false flag marks exactly a pair that the
  // count leaves out.
  return registered;
}
} // namespace

namespace Wicker::Runtime {

using DataModel::Objects::CEmptyDynamicPropertyValue;
using DataModel::Objects::GenericPropertyValueWrapper;
using DataModel::Objects::IDynamicPropertyValue;
namespace Lib = Math::FunctionsLibrary;
namespace Fn = Audio::DSP::Functions;

// 1-4
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstantFunction, Math::IFunction>::registered =
    RegisterCounted<Math::CConstantFunction, Math::IFunction>();
// The interface differs from that of the one-variable constant above. Class and interface together
// select the factory type, so each pair has its own flag, and defining the same pair a second time
// is a redefinition error.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstantBinaryFunction, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::CConstantBinaryFunction, Math::IBinaryFunction>();
// Goes in under the same property value interface as the two function wrappers that end the list.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::registered =
    RegisterCounted<CEmptyDynamicPropertyValue, IDynamicPropertyValue>();

} // namespace Wicker::Runtime

// The dialog sizes come after registrations 1 to 4.
namespace Wicker::Audio::Plugin {
namespace {
// Defined between two groups of flags to keep its place in the initialisation order; moving it
// next to the other constants at the top would construct it before the first registrations.
const Core::C2DSize gControlSetupPageSize(695, 510);
// Larger than the page by 15 in the first dimension (710 - 695) and by 30 in the second (540 -
// 510). The numbers are independent literals, so a change to the page size does not carry over to
// this one.
const Core::C2DSize gControlSetupTabSize(710, 540);
} // namespace
// Returns a reference to the static object, not a copy. It stays valid while the module is loaded,
// but must not be read from another file's static initialiser.
const Core::C2DSize& GetControlSetupPageSize() { return gControlSetupPageSize; }
const Core::C2DSize& GetControlSetupTabSize() { return gControlSetupTabSize; }
} // namespace Wicker::Audio::Plugin

namespace Wicker::Runtime {

// 5: the data buffer, its class id as interface id.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Serialization::CDataBuffer, Serialization::CDataBuffer>::registered =
    RegisterCounted<Serialization::CDataBuffer, Serialization::CDataBuffer>();

// 6-8: plain values, one id as class and interface.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<char, char>::registered = RegisterCounted<char, char>();
// Template arguments match exactly, with no numeric conversion, so float and double each need
// their own entry.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<float, float>::registered = RegisterCounted<float, float>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<double, double>::registered = RegisterCounted<double, double>();

// 9-12: the function aggregates.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunctionsOperation<Lib::Sum>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunctionsOperation<Lib::Sum>, Math::IFunction>();
// Sum, Product, Difference and Division are registered twice in this file: here as
// TFunctionsOperation under IFunction, and further down as TBinaryFunction under IBinaryFunction.
// These are different types in spite of the shared law, so neither entry replaces the other.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunctionsOperation<Lib::Product>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunctionsOperation<Lib::Product>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunctionsOperation<Lib::Difference>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunctionsOperation<Lib::Difference>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunctionsOperation<Lib::Division>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunctionsOperation<Lib::Division>, Math::IFunction>();

// 21-27: the one-variable laws of the function library.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Abs>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Abs>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Ceil>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Ceil>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Cos>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Cos>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Cosh>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Cosh>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Exp>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Exp>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Floor>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Floor>, Math::IFunction>();
// The opposite conversion, TodB, is a separate type with its own entry at the end of the
// one-variable laws.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::FromdB>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::FromdB>, Math::IFunction>();

// 28
template <>
WICKER_EXPORT_FLAG const bool
    TStaticFactory<Math::TFunction<Math::FunctionsLibrary::Identity>, Math::IFunction>::registered =
        RegisterCounted<Math::TFunction<Math::FunctionsLibrary::Identity>, Math::IFunction>();

// 29-51
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Log>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Log>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Negate>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Negate>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormExp1>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormExp1>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormExp2>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormExp2>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormExp3>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormExp3>, Math::IFunction>();
// The form without a number comes after the numbered ones, as NormLog does below. Sorting these
// entries differently would change the order in which they register.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormExp>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormExp>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormLog1>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormLog1>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormLog2>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormLog2>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormLog3>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormLog3>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormLog>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormLog>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormSymSquare>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormSymSquare>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::NormSymSquareRoot>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::NormSymSquareRoot>, Math::IFunction>();
// Takes one operand and so belongs to IFunction, while the And and Or laws are registered under
// IBinaryFunction.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Not>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Not>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Round>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Round>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::SignedSquare>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::SignedSquare>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::SignedSquareRoot>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::SignedSquareRoot>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Sin>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Sin>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Sinh>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Sinh>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Square>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Square>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::SquareRoot>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::SquareRoot>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Tan>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Tan>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::Tanh>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::Tanh>, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TFunction<Lib::TodB>, Math::IFunction>::registered =
    RegisterCounted<Math::TFunction<Lib::TodB>, Math::IFunction>();

// 52-54: the constant and the swept histories.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstant, Math::IConstant>::registered =
    RegisterCounted<Math::CConstant, Math::IConstant>();
// The three entries of this group use three different interfaces: IConstant for the constant,
// IFunction for the swept values and IBinaryFunction for the swept curves. An entry copied from
// its neighbour needs its interface changed in both the flag's type and the RegisterCounted call.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CSweptValues, Math::IFunction>::registered =
    RegisterCounted<Math::CSweptValues, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CSweptCurvesFunction, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::CSweptCurvesFunction, Math::IBinaryFunction>();

// 55-75: the two-variable laws.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::And>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::And>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Average>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Average>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Difference>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Difference>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Distance>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Distance>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Division>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Division>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Equality>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Equality>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::GreaterThan>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::GreaterThan>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::GreaterThanEqual>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::GreaterThanEqual>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::LowerThan>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::LowerThan>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::LowerThanEqual>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::LowerThanEqual>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Max>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Max>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Min>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Min>, Math::IBinaryFunction>();
// Module and the Modulo that follows are two distinct types whose names differ by one letter, so
// these entries are not duplicates.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Module>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Module>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Modulo>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Modulo>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::NotEqual>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::NotEqual>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Or>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Or>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Power>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Power>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Product>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Product>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Sum>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Sum>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::X>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::X>, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::TBinaryFunction<Lib::Y>, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::TBinaryFunction<Lib::Y>, Math::IBinaryFunction>();

// 76-83: combinations, compositions and proxies of functions.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstantsCombination, Math::IConstant>::registered =
    RegisterCounted<Math::CConstantsCombination, Math::IConstant>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstantComposition, Math::IConstant>::registered =
    RegisterCounted<Math::CConstantComposition, Math::IConstant>();
// The group runs by interface: two entries for IConstant, then three for IFunction and three for
// IBinaryFunction. Only the last two sets include a proxy.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CFunctionsCombination, Math::IFunction>::registered =
    RegisterCounted<Math::CFunctionsCombination, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CFunctionsComposition, Math::IFunction>::registered =
    RegisterCounted<Math::CFunctionsComposition, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CFunctionProxy, Math::IFunction>::registered =
    RegisterCounted<Math::CFunctionProxy, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CBinaryFunctionsCombination, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::CBinaryFunctionsCombination, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CBinaryFunctionComposition, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::CBinaryFunctionComposition, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CBinaryFunctionProxy, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::CBinaryFunctionProxy, Math::IBinaryFunction>();

// 84-88: the filter response functions.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Fn::CBiquadGain, Math::IFunction>::registered =
    RegisterCounted<Fn::CBiquadGain, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Fn::CBiquadPhaseShift, Math::IFunction>::registered =
    RegisterCounted<Fn::CBiquadPhaseShift, Math::IFunction>();
// Like the other response functions here, it is registered as an ordinary IFunction, under the
// same interface as the one-variable laws.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Fn::CFilterCascadeGainResponse, Math::IFunction>::registered =
    RegisterCounted<Fn::CFilterCascadeGainResponse, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Fn::CMonoQuadGain, Math::IFunction>::registered =
    RegisterCounted<Fn::CMonoQuadGain, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Fn::CMonoQuadPhaseShift, Math::IFunction>::registered =
    RegisterCounted<Fn::CMonoQuadPhaseShift, Math::IFunction>();

// 89-90: custom property values holding a surface's or a curve's function.
template <> WICKER_EXPORT_FLAG const bool
    TStaticFactory<GenericPropertyValueWrapper<Math::IBinaryFunction>, IDynamicPropertyValue>::registered =
        RegisterCounted<GenericPropertyValueWrapper<Math::IBinaryFunction>, IDynamicPropertyValue>();
// The wrapped function type is part of the class, while the interface stays IDynamicPropertyValue,
// so this wrapper and the one above are separate pairs. This is the last flag in the file; once it
// is initialised, the count is final.
template <> WICKER_EXPORT_FLAG const bool
    TStaticFactory<GenericPropertyValueWrapper<Math::IFunction>, IDynamicPropertyValue>::registered =
        RegisterCounted<GenericPropertyValueWrapper<Math::IFunction>, IDynamicPropertyValue>();

// Gives the number of successful registrations so far, so a call made during static initialisation
// may see a partial count. The file defines 81 flags, so the result is 81 when all succeed, not
// 90, the highest number in the group comments, because those numbers are places in the table of
// all pairs.
int GetStaticRegistrationCount() { return gRegistrationCount; }

} // namespace Wicker::Runtime

// COM-style registration entry points that hosts may look for; there is
// nothing to register on this platform, so both report success (S_OK).
extern "C" __attribute__((visibility("default"))) int DllRegisterServer() { return 0; }
// Has no effect on the factory registrations made above, which stay in place after the call. C
// linkage keeps the name unmangled and default visibility exports it, so a host can look it up by
// its plain name.
extern "C" __attribute__((visibility("default"))) int DllUnregisterServer() { return 0; }
