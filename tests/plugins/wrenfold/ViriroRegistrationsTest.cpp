// Loads a module built from the load-time registrations and checks, through
// its exported flags and entry points, what its initialisers registered.

#include "Wicker/Audio/DSP/Functions/FilterResponses.h"
#include "Wicker/DataModel/Objects/GenericPropertyValueWrapper.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Math/CFunctionProxy.h"
#include "Wicker/Math/CFunctionsComposition.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CSweptCurvesFunction.h"
#include "Wicker/Math/CSweptValues.h"
#include "Wicker/Math/FunctionsLibrary.h"
#include "Wicker/Math/NormExp2.h"
#include "Wicker/Math/NormLog2.h"
#include "Wicker/Math/TFunction.h"
#include "Wicker/Math/TFunctionsOperation.h"
#include "Wicker/Math/TNFunctionsCombination.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/Serialization/CDataBuffer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One row of the table that the tests compare with two independent sources: the registrations a
// loaded module really made, and the ids the classes carry in code. Rows are brace-initialised
// from the included table, so the order of these fields is the order of the values there. Adding a
// class means keeping its row, its flag name and its line in CodeIds() in step.
struct CRegistration {
  // Counts from 1, so the row with index n sits at kRegistrations[n - 1].
  int index;
  const char* className;
  const char* classId;
  const char* interfaceId;
  bool landed; // false: the class's library is still to come
};

// Every load-time registration of the viriro library, in order.
const CRegistration kRegistrations[] = {
#include "RegistrationTable.inc"
};

// Exported flag names of the registrations that have landed.
const char* const kLandedFlags[] = {
#include "RegistrationFlags.inc"
};

// The ids the code gives each class of the table that exists so far, landed
// or still waiting for its registration.
struct CCodeIds {
  // The table's index, not the position in the list: CodeIds() has no entry for 4, 13 to 20 or 91.
  int index;
  const char* classId;
  const char* interfaceId;
};

template <class C, class I> CCodeIds IdsOf(int index) {
  return {index, Wicker::Runtime::TClassId<C>::Get(), Wicker::Runtime::GetInterfaceIdOf<I>()};
}

std::vector<CCodeIds> CodeIds() {
  using namespace Wicker::Math;
  using Wicker::DataModel::Objects::CEmptyDynamicPropertyValue;
  using Wicker::DataModel::Objects::GenericPropertyValueWrapper;
  using Wicker::DataModel::Objects::IDynamicPropertyValue;
  namespace Fn = Wicker::Audio::DSP::Functions;
  // Entries are matched to rows by the number in parentheses, so their order here is free but a
  // wrong number compares a class with another row. A row that lands while its index is absent
  // here fails the coverage check in CodeIdsMatchTheTable.
  return {
      IdsOf<CConstantFunction, IFunction>(1),
      IdsOf<CConstantBinaryFunction, IBinaryFunction>(2),
      IdsOf<CEmptyDynamicPropertyValue, IDynamicPropertyValue>(3),
      IdsOf<Wicker::Serialization::CDataBuffer, Wicker::Serialization::CDataBuffer>(5),
      IdsOf<char, char>(6),
      IdsOf<float, float>(7),
      IdsOf<double, double>(8),
      IdsOf<TFunctionsOperation<FunctionsLibrary::Sum>, IFunction>(9),
      IdsOf<TFunctionsOperation<FunctionsLibrary::Product>, IFunction>(10),
      IdsOf<TFunctionsOperation<FunctionsLibrary::Difference>, IFunction>(11),
      IdsOf<TFunctionsOperation<FunctionsLibrary::Division>, IFunction>(12),
      IdsOf<TFunction<FunctionsLibrary::Abs>, IFunction>(21),
      IdsOf<TFunction<FunctionsLibrary::Ceil>, IFunction>(22),
      IdsOf<TFunction<FunctionsLibrary::Cos>, IFunction>(23),
      IdsOf<TFunction<FunctionsLibrary::Cosh>, IFunction>(24),
      IdsOf<TFunction<FunctionsLibrary::Exp>, IFunction>(25),
      IdsOf<TFunction<FunctionsLibrary::Floor>, IFunction>(26),
      IdsOf<TFunction<FunctionsLibrary::FromdB>, IFunction>(27),
      IdsOf<TFunction<FunctionsLibrary::Identity>, IFunction>(28),
      IdsOf<TFunction<FunctionsLibrary::Log>, IFunction>(29),
      IdsOf<TFunction<FunctionsLibrary::Negate>, IFunction>(30),
      IdsOf<TFunction<FunctionsLibrary::NormExp1>, IFunction>(31),
      IdsOf<TFunction<FunctionsLibrary::NormExp2>, IFunction>(32),
      IdsOf<TFunction<FunctionsLibrary::NormExp3>, IFunction>(33),
      IdsOf<TFunction<FunctionsLibrary::NormExp>, IFunction>(34),
      IdsOf<TFunction<FunctionsLibrary::NormLog1>, IFunction>(35),
      IdsOf<TFunction<FunctionsLibrary::NormLog2>, IFunction>(36),
      IdsOf<TFunction<FunctionsLibrary::NormLog3>, IFunction>(37),
      IdsOf<TFunction<FunctionsLibrary::NormLog>, IFunction>(38),
      IdsOf<TFunction<FunctionsLibrary::NormSymSquare>, IFunction>(39),
      IdsOf<TFunction<FunctionsLibrary::NormSymSquareRoot>, IFunction>(40),
      IdsOf<TFunction<FunctionsLibrary::Not>, IFunction>(41),
      IdsOf<TFunction<FunctionsLibrary::Round>, IFunction>(42),
      IdsOf<TFunction<FunctionsLibrary::SignedSquare>, IFunction>(43),
      IdsOf<TFunction<FunctionsLibrary::SignedSquareRoot>, IFunction>(44),
      IdsOf<TFunction<FunctionsLibrary::Sin>, IFunction>(45),
      IdsOf<TFunction<FunctionsLibrary::Sinh>, IFunction>(46),
      IdsOf<TFunction<FunctionsLibrary::Square>, IFunction>(47),
      IdsOf<TFunction<FunctionsLibrary::SquareRoot>, IFunction>(48),
      IdsOf<TFunction<FunctionsLibrary::Tan>, IFunction>(49),
      IdsOf<TFunction<FunctionsLibrary::Tanh>, IFunction>(50),
      IdsOf<TFunction<FunctionsLibrary::TodB>, IFunction>(51),
      IdsOf<CConstant, IConstant>(52),
      IdsOf<CSweptValues, IFunction>(53),
      IdsOf<CSweptCurvesFunction, IBinaryFunction>(54),
      IdsOf<TBinaryFunction<FunctionsLibrary::And>, IBinaryFunction>(55),
      IdsOf<TBinaryFunction<FunctionsLibrary::Average>, IBinaryFunction>(56),
      IdsOf<TBinaryFunction<FunctionsLibrary::Difference>, IBinaryFunction>(57),
      IdsOf<TBinaryFunction<FunctionsLibrary::Distance>, IBinaryFunction>(58),
      IdsOf<TBinaryFunction<FunctionsLibrary::Division>, IBinaryFunction>(59),
      IdsOf<TBinaryFunction<FunctionsLibrary::Equality>, IBinaryFunction>(60),
      IdsOf<TBinaryFunction<FunctionsLibrary::GreaterThan>, IBinaryFunction>(61),
      IdsOf<TBinaryFunction<FunctionsLibrary::GreaterThanEqual>, IBinaryFunction>(62),
      IdsOf<TBinaryFunction<FunctionsLibrary::LowerThan>, IBinaryFunction>(63),
      IdsOf<TBinaryFunction<FunctionsLibrary::LowerThanEqual>, IBinaryFunction>(64),
      IdsOf<TBinaryFunction<FunctionsLibrary::Max>, IBinaryFunction>(65),
      IdsOf<TBinaryFunction<FunctionsLibrary::Min>, IBinaryFunction>(66),
      IdsOf<TBinaryFunction<FunctionsLibrary::Module>, IBinaryFunction>(67),
      IdsOf<TBinaryFunction<FunctionsLibrary::Modulo>, IBinaryFunction>(68),
      IdsOf<TBinaryFunction<FunctionsLibrary::NotEqual>, IBinaryFunction>(69),
      IdsOf<TBinaryFunction<FunctionsLibrary::Or>, IBinaryFunction>(70),
      IdsOf<TBinaryFunction<FunctionsLibrary::Power>, IBinaryFunction>(71),
      IdsOf<TBinaryFunction<FunctionsLibrary::Product>, IBinaryFunction>(72),
      IdsOf<TBinaryFunction<FunctionsLibrary::Sum>, IBinaryFunction>(73),
      IdsOf<TBinaryFunction<FunctionsLibrary::X>, IBinaryFunction>(74),
      IdsOf<TBinaryFunction<FunctionsLibrary::Y>, IBinaryFunction>(75),
      IdsOf<CConstantsCombination, IConstant>(76),
      IdsOf<CConstantComposition, IConstant>(77),
      IdsOf<CFunctionsCombination, IFunction>(78),
      IdsOf<CFunctionsComposition, IFunction>(79),
      IdsOf<CFunctionProxy, IFunction>(80),
      IdsOf<CBinaryFunctionsCombination, IBinaryFunction>(81),
      IdsOf<CBinaryFunctionComposition, IBinaryFunction>(82),
      IdsOf<CBinaryFunctionProxy, IBinaryFunction>(83),
      IdsOf<Fn::CBiquadGain, IFunction>(84),
      IdsOf<Fn::CBiquadPhaseShift, IFunction>(85),
      IdsOf<Fn::CFilterCascadeGainResponse, IFunction>(86),
      IdsOf<Fn::CMonoQuadGain, IFunction>(87),
      IdsOf<Fn::CMonoQuadPhaseShift, IFunction>(88),
      IdsOf<GenericPropertyValueWrapper<IBinaryFunction>, IDynamicPropertyValue>(89),
      IdsOf<GenericPropertyValueWrapper<IFunction>, IDynamicPropertyValue>(90),
  };
}

// Holds the test module open for one test. The handle is released when the local object goes out
// of scope, so pointers obtained from Find() must not be used after that.
class CModule {
public:
  // Static initialisers run before dlopen returns, so the registrations have been made once this
  // constructor ends. RTLD_NOW resolves undefined symbols here, turning a missing one into a
  // failed open instead of a crash at first call; RTLD_LOCAL keeps the module's symbols from
  // serving libraries loaded later.
  CModule() : mHandle(dlopen(WICKER_TEST_MODULE, RTLD_NOW | RTLD_LOCAL)) {}
  ~CModule() {
    // A failed open leaves the handle null, and then there is nothing to close.
    if (mHandle != nullptr)
      dlclose(mHandle);
  }
  // T must be a pointer type that matches the exported function or variable exactly, since the
  // cast checks nothing. Null means either that the module did not open or that the name is not
  // exported, so tests assert Handle() first to tell the two apart.
  template <class T> T Find(const char* name) const {
    return mHandle == nullptr ? nullptr : reinterpret_cast<T>(dlsym(mHandle, name));
  }
  void* Handle() const { return mHandle; }

private:
  void* mHandle;
};

TEST(ViriroRegistrations, ModuleRegistersAtLoad) {
  CModule module;
  // The message is evaluated only when the assertion fails, so dlerror() then describes the failed
  // open.
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  auto isRegistered = module.Find<bool (*)(const char*, const char*)>("WickerTestIsRegistered");
  auto count = module.Find<int (*)()>("WickerTestRegistrationCount");
  ASSERT_NE(isRegistered, nullptr);
  ASSERT_NE(count, nullptr);
  int landed = 0;
  for (const CRegistration& r : kRegistrations) {
    SCOPED_TRACE(std::to_string(r.index) + " " + r.className);
    // Checked in both directions: a row not marked as landed must be absent from the module, so
    // its mark has to change together with its registration.
    EXPECT_EQ(isRegistered(r.classId, r.interfaceId), r.landed);
    landed += r.landed ? 1 : 0;
  }
  // The loop above can only ask about ids the table lists. Comparing totals also notices a module
  // whose own count differs from the number of landed rows.
  EXPECT_EQ(count(), landed) << "every landed registration was new";
  EXPECT_EQ(sizeof kRegistrations / sizeof kRegistrations[0], 91u);
}

TEST(ViriroRegistrations, CodeIdsMatchTheTable) {
  std::set<int> covered;
  for (const CCodeIds& code : CodeIds()) {
    // These bounds must stop the test before the subtraction below: index 0 would read
    // kRegistrations[-1], while 1 to 91 map to elements 0 to 90.
    ASSERT_GE(code.index, 1);
    ASSERT_LE(code.index, 91);
    const CRegistration& row = kRegistrations[code.index - 1];
    SCOPED_TRACE(std::to_string(row.index) + " " + row.className);
    // Guards against a row inserted, dropped or moved in the table. For CConstant, index 52 reads
    // element 51, and that row must itself say 52 before its ids are worth comparing.
    ASSERT_EQ(row.index, code.index);
    EXPECT_STREQ(code.classId, row.classId);
    EXPECT_STREQ(code.interfaceId, row.interfaceId);
    covered.insert(code.index);
  }
  // Every landed row has its class in code, so the list above covers it.
  for (const CRegistration& r : kRegistrations) {
    // Rows that have not landed may lack a class in code, so only landed ones are required.
    if (r.landed) {
      EXPECT_TRUE(covered.count(r.index)) << r.index << " " << r.className;
    }
  }
}

TEST(ViriroRegistrations, FlagsAreExportedAndTrue) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  for (const char* name : kLandedFlags) {
    SCOPED_TRACE(name);
    // The symbol is a variable, so dlsym gives its address and the value is read through it; the
    // null check has to come before that read.
    const bool* flag = module.Find<const bool*>(name);
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(*flag);
  }
}

TEST(ViriroRegistrations, IdentityAndConstantAreCreatableById) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  auto evaluate = module.Find<bool (*)(const char*, double, double*)>("WickerTestEvaluate");
  ASSERT_NE(evaluate, nullptr);
  double y = 0;
  EXPECT_TRUE(evaluate("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", 4.25, &y));
  // 4.25 has an exact binary form, so the identity can be compared without a tolerance.
  EXPECT_EQ(y, 4.25);
  EXPECT_TRUE(evaluate("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", 4.25, &y));
  // y still held 4.25 from the call before, so 0.0 shows that this call wrote its own result.
  EXPECT_EQ(y, 0.0);
  // Differs from the first id only in 44F2 against 44f2. Ids are matched with case, so they must
  // be copied character for character.
  EXPECT_FALSE(evaluate("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", 1, &y)) << "case-different id";
}

TEST(ViriroRegistrations, ComServerEntryPointsReportSuccess) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  auto reg = module.Find<int (*)()>("DllRegisterServer");
  auto unreg = module.Find<int (*)()>("DllUnregisterServer");
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(unreg, nullptr);
  // Zero is S_OK, the COM success code.
  EXPECT_EQ(reg(), 0);
  EXPECT_EQ(unreg(), 0);
  // The mangled name of CObjectsFactory::GetInstance(). Null is the wanted answer here, which is
  // why the handle was asserted first: Find() also gives null for a module that did not open. An
  // unknown name gives null as well, so the string must follow any change to that method's name or
  // signature.
  EXPECT_EQ(module.Find<void*>("_ZN6Wicker7Runtime15CObjectsFactory11GetInstanceEv"), nullptr)
      << "framework internals stay hidden";
}

} // namespace
