// Operations over lists of functions, combinations, compositions and
// proxies: their values, deep copies, and the rules of complete and partial
// reads.

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestSupport.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CFunctionProxy.h"
#include "Wicker/Math/CFunctionsComposition.h"
#include "Wicker/Math/TFunctionsOperation.h"
#include "Wicker/Math/TNFunctionsCombination.h"

namespace Wicker::Math {
namespace {

namespace Lib = FunctionsLibrary;
using Testing::Create;
using Testing::Reparse;
using Testing::Store;

// A function that counts its live copies.
struct CCounted : CConstantFunction {
  static inline int live = 0;
  explicit CCounted(double v) : CConstantFunction(v) { ++live; }
  CCounted(const CCounted& o) : CCounted(o.GetValue()) {}
  ~CCounted() override { --live; }
  IFunction* Clone() const override { return new CCounted(*this); }
};

TEST(FunctionsOperation, ValuesOfEveryLaw) {
  CConstantFunction two(2), three(3), zero(0);
  const IFunction& square = SharedFunction<Lib::Square>();
  struct Case {
    const char* name;
    std::unique_ptr<TNFunctionsAggregate> op;
    std::vector<const IFunction*> items;
    double x, expected;
  };
  auto sum = [] { return std::make_unique<TFunctionsOperation<Lib::Sum>>(); };
  auto diff = [] { return std::make_unique<TFunctionsOperation<Lib::Difference>>(); };
  auto prod = [] { return std::make_unique<TFunctionsOperation<Lib::Product>>(); };
  auto div = [] { return std::make_unique<TFunctionsOperation<Lib::Division>>(); };
  Case cases[] = {
      {"empty sum", sum(), {}, 5, 0},
      {"empty product", prod(), {}, 5, 0},
      {"empty division", div(), {}, 5, 0},
      {"one entry", prod(), {&square}, 3, 9},
      {"sum", sum(), {&two, &square, &three}, 2, 9},
      {"difference (null, f, g)", diff(), {nullptr, &two, &three}, 1, -5},
      {"product (null, f)", prod(), {nullptr, &two}, 1, 0},
      {"division (null, f)", div(), {nullptr, &two}, 1, 0},
      {"difference skips a later null", diff(), {&three, nullptr, &two}, 1, 1},
      {"division left to right", div(), {&square, &two, &three}, 6, 6},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.op->SetCount(static_cast<int>(c.items.size()));
    for (std::size_t i = 0; i < c.items.size(); ++i)
      c.op->SetFunctionAt(static_cast<int>(i), c.items[i]);
    EXPECT_EQ(c.op->Evaluate(c.x), c.expected);
    c.op->SetCount(0);
  }
  TFunctionsOperation<Lib::Division> byZero;
  byZero.SetCount(2);
  byZero.SetFunctionAt(0, &two);
  byZero.SetFunctionAt(1, &zero);
  EXPECT_TRUE(std::isinf(byZero.Evaluate(0)));
}

TEST(FunctionsOperation, OwnershipOfCountChangesAndCopies) {
  CCounted::live = 0;
  CCounted a(1), b(2);
  {
    TFunctionsOperation<Lib::Sum> borrowing;
    borrowing.SetCount(2);
    borrowing.SetFunctionAt(0, &a);
    borrowing.SetFunctionAt(1, &b);
    borrowing.SetFunctionAt(2, &a); // beyond the count: nothing
    EXPECT_EQ(borrowing.GetCount(), 2);
    {
      std::unique_ptr<IFunction> copy(borrowing.Clone());
      EXPECT_EQ(CCounted::live, 4) << "a copy owns clones";
      EXPECT_TRUE(static_cast<TNFunctionsAggregate&>(*copy).OwnsFunctions());
      EXPECT_EQ(copy->Evaluate(0), 3);
    }
    EXPECT_EQ(CCounted::live, 2);
    borrowing.SetCount(1);
    EXPECT_EQ(CCounted::live, 2) << "a borrowed function stays alive";
    borrowing.SetCount(3);
    EXPECT_EQ(borrowing.GetFunctionAt(1), nullptr);
    EXPECT_EQ(borrowing.GetFunctionAt(2), nullptr);
  }
  TFunctionsOperation<Lib::Sum> owning(2, true);
  owning.SetFunctionAt(0, new CCounted(5));
  owning.SetFunctionAt(1, new CCounted(6));
  EXPECT_EQ(CCounted::live, 4);
  owning.SetCount(1);
  EXPECT_EQ(CCounted::live, 3) << "an owned function is deleted when dropped";
}

TEST(FunctionsOperation, StoredWithANullEntryReadsIntoAFactoryMadeOperation) {
  TFunctionsOperation<Lib::Product> op;
  CConstantFunction f(2);
  op.SetCount(3);
  op.SetFunctionAt(0, &f);
  op.SetFunctionAt(2, &SharedFunction<Lib::Square>());
  auto doc = Reparse(*Store(&op));
  IFunction* slot = nullptr;
  ASSERT_TRUE(ReadTypedFunction(*doc, "f", slot));
  std::unique_ptr<IFunction> back(slot);
  auto& read = dynamic_cast<TFunctionsOperation<Lib::Product>&>(*back);
  EXPECT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read.GetFunctionAt(1), nullptr);
  EXPECT_TRUE(read.OwnsFunctions());
  EXPECT_EQ(read.Evaluate(3), 18);

  Serialization::CXmlDataObject empty("Root");
  EXPECT_FALSE(read.DeSerialize(&empty));
  EXPECT_EQ(read.GetCount(), 0) << "a failed complete read empties it";
}

TEST(FunctionsOperation, StoredCountsBeyondTheLimitAreRefused) {
  Serialization::CXmlDataObject doc("Root");
  struct CHuge : Serialization::ISerialize {
    bool Serialize(Serialization::IWriteDataStream* s) const override { return s->WriteInt("itemCount", 2147483647); }
  };
  doc.WriteObject("functions", CHuge());
  TFunctionsOperation<Lib::Sum> op;
  EXPECT_FALSE(op.DeSerialize(&doc));
  EXPECT_EQ(op.GetCount(), 0);
}

TEST(Combinations, FactoryMadeObjectsEvaluateAsTheirDefaults) {
  struct Case {
    const char* id;
    int kind; // 0 constant, 1 one variable, 2 two variables
    double expected;
  };
  const double x = 0.3, y = 0.7;
  const Case cases[] = {
      {CConstantsCombination::GetClassId(), 0, 0.0},          {CConstantComposition::GetClassId(), 0, 0.0},
      {CFunctionsCombination::GetClassId(), 1, x},            {CFunctionsComposition::GetClassId(), 1, x},
      {CFunctionProxy::GetClassId(), 1, x},                   {CBinaryFunctionsCombination::GetClassId(), 2, (x + y) * 0.5},
      {CBinaryFunctionComposition::GetClassId(), 2, (x + y) * 0.5}, {CBinaryFunctionProxy::GetClassId(), 2, (x + y) * 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.kind == 0)
      EXPECT_EQ(Create<IConstant>(c.id)->GetValue(), c.expected);
    else if (c.kind == 1)
      EXPECT_EQ(Create<IFunction>(c.id)->Evaluate(x), c.expected);
    else
      EXPECT_EQ(Create<IBinaryFunction>(c.id)->Evaluate(x, y), c.expected);
  }
}

TEST(Combinations, OperandOrderCompositionOrderAndDeepCopies) {
  CConstantFunction five(5), two(2);
  CFunctionsCombination minus(&five, &two, &SharedBinaryFunction<Lib::Difference>(), false);
  EXPECT_EQ(minus.Evaluate(0), 3) << "func1 is the left operand";

  CFunctionsComposition chain(2, false);
  chain.SetFunctionAt(0, &SharedFunction<Lib::Square>());
  chain.SetFunctionAt(1, &SharedFunction<Lib::Negate>());
  EXPECT_EQ(chain.Evaluate(3), -9) << "(g, f) gives f(g(x))";
  chain.SetFunctionAt(0, nullptr);
  EXPECT_EQ(chain.Evaluate(3), -3);

  CCounted::live = 0;
  CCounted a(1), b(2);
  {
    std::unique_ptr<IFunction> copy(
        CFunctionsCombination(&a, &b, &SharedBinaryFunction<Lib::Sum>(), false).Clone());
    EXPECT_EQ(CCounted::live, 4);
    EXPECT_TRUE(dynamic_cast<CFunctionsCombination&>(*copy).OwnsParts());
  }
  EXPECT_EQ(CCounted::live, 2) << "destroying the copy leaves the source's parts";
}

// A complete stream without "func2": the default part, the other two read,
// and failure.
TEST(Combinations, CompleteReadGivesMissingPartsTheirDefault) {
  CConstantFunction c(4);
  Serialization::CXmlDataObject doc("Root");
  WriteTypedFunction(doc, "func1", &c);
  WriteTypedFunction(doc, "combineFunction", &SharedBinaryFunction<Lib::Product>());
  CFunctionsCombination read;
  EXPECT_FALSE(read.DeSerialize(&doc));
  EXPECT_STREQ(read.GetFunc2()->GetTypeId(), "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}");
  EXPECT_NE(read.GetFunc2(), &SharedIdentity()) << "an owned clone, not the shared instance";
  EXPECT_EQ(read.Evaluate(3), 12) << "4 * x";

  CConstantsCombination constants;
  EXPECT_FALSE(constants.DeSerialize(&doc)) << "the stored func1 is no constant";
  EXPECT_EQ(constants.GetValue(), 0.0);
}

// A partial stream holding only "combineFunction": the shared parts are
// cloned first and stay untouched.
TEST(Combinations, PartialReadReplacesOnlyWhatIsStored) {
  Serialization::CXmlDataObject doc("Root");
  WriteTypedFunction(doc, "combineFunction", &SharedBinaryFunction<Lib::Difference>());
  doc.SetPartial(true);
  CFunctionsCombination combination;
  EXPECT_TRUE(combination.DeSerialize(&doc));
  EXPECT_TRUE(combination.OwnsParts());
  EXPECT_NE(combination.GetFunc1(), &SharedIdentity());
  EXPECT_EQ(combination.Evaluate(5), 0) << "x - x";
  EXPECT_EQ(SharedIdentity().Evaluate(5), 5);
  EXPECT_EQ(SharedAverage().Evaluate(1, 3), 2);

  // Owned parts: the same type reads in place, another type replaces.
  const IFunction* first = combination.GetFunc1();
  const IFunction* second = combination.GetFunc2();
  Serialization::CXmlDataObject update("Root");
  CConstantFunction seven(7);
  WriteTypedFunction(update, "func1", &SharedIdentity());
  WriteTypedFunction(update, "func2", &seven);
  update.SetPartial(true);
  EXPECT_TRUE(combination.DeSerialize(&update));
  EXPECT_EQ(combination.GetFunc1(), first);
  EXPECT_NE(combination.GetFunc2(), second);
  EXPECT_EQ(combination.Evaluate(10), 3);

  Serialization::CXmlDataObject nulled("Root");
  WriteTypedFunction(nulled, "func1", nullptr);
  nulled.SetPartial(true);
  EXPECT_TRUE(combination.DeSerialize(&nulled));
  EXPECT_EQ(combination.GetFunc1(), first) << "a part stored as null stays";
}

TEST(Compositions, ReadsOfMissingParts) {
  Serialization::CXmlDataObject onlyFunction("Root");
  WriteTypedFunction(onlyFunction, "function", &SharedFunction<Lib::Negate>());
  onlyFunction.SetPartial(true);
  CConstantComposition constant(SharedFunction<Lib::Square>().Clone(), new CConstant(3), true);
  EXPECT_FALSE(constant.DeSerialize(&onlyFunction)) << "a constant composition wants both";
  EXPECT_EQ(constant.GetValue(), -3);
  CBinaryFunctionComposition binary;
  EXPECT_TRUE(binary.DeSerialize(&onlyFunction));
  EXPECT_EQ(binary.Evaluate(1, 3), -2);
  onlyFunction.SetPartial(false);
  EXPECT_FALSE(binary.DeSerialize(&onlyFunction));
  EXPECT_EQ(binary.Evaluate(1, 3), -2) << "a missing inner function is the shared Average";

  auto doc = Reparse(*Store(&constant));
  IConstant* slot = nullptr;
  ASSERT_TRUE(ReadTypedFunction(*doc, "f", slot));
  std::unique_ptr<IConstant> back(slot);
  EXPECT_EQ(back->GetValue(), -3);
}

TEST(Proxies, DefaultsRetargetingAndOwnership) {
  CFunctionProxy proxy;
  EXPECT_EQ(proxy.Evaluate(4), 4);
  CBinaryFunctionProxy binary;
  EXPECT_EQ(binary.Evaluate(1, 2), 1.5);

  CCounted::live = 0;
  proxy.SetTarget(new CCounted(8), true);
  EXPECT_EQ(proxy.Evaluate(0), 8);
  CCounted kept(9);
  proxy.SetTarget(&kept, false);
  EXPECT_EQ(CCounted::live, 1) << "the owned target was deleted";
  proxy.SetTarget(nullptr, false);
  EXPECT_EQ(CCounted::live, 1) << "a borrowed target stays";
  EXPECT_EQ(proxy.Evaluate(6), 6);

  Serialization::CXmlDataObject nulled("Root");
  WriteTypedFunction(nulled, "value", nullptr);
  proxy.SetTarget(&kept, false);
  EXPECT_TRUE(proxy.DeSerialize(&nulled));
  EXPECT_EQ(proxy.Evaluate(6), 6) << "a null target is the default";
  Serialization::CXmlDataObject empty("Root");
  proxy.SetTarget(&kept, false);
  EXPECT_FALSE(proxy.DeSerialize(&empty));
  EXPECT_EQ(proxy.Evaluate(6), 6);
  empty.SetPartial(true);
  proxy.SetTarget(&kept, false);
  EXPECT_TRUE(proxy.DeSerialize(&empty));
  EXPECT_EQ(proxy.Evaluate(6), 9) << "a partial read keeps the target";
}

} // namespace
} // namespace Wicker::Math
