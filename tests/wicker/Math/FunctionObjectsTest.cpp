// Function objects as the registry, the stored form and other threads see
// them: creation by exact class id, the typed-pointer round trip of every
// registered function class, reading into an occupied slot, and the shared
// instances.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MathTestSupport.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/FunctionsLibrary.h"
#include "Wicker/Serialization/CTypeSerializer.h"

namespace Wicker::Math {
namespace {

using Testing::Create;
using Testing::Reparse;
using Testing::Store;
using Testing::ValueOf;

struct CRegistration {
  int index;
  const char* className;
  const char* classId;
  const char* interfaceId;
  bool landed;
};

// The viriro library's registration table: the function classes are its
// rows whose interface is one of the three function interfaces.
const CRegistration kRegistrations[] = {
#include "../../plugins/wrenfold/RegistrationTable.inc"
};

const char* const kFunctionId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char* const kBinaryId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
const char* const kConstantId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

std::vector<CRegistration> FunctionRows() {
  std::vector<CRegistration> rows;
  for (const CRegistration& r : kRegistrations)
    if (std::strcmp(r.interfaceId, kFunctionId) == 0 || std::strcmp(r.interfaceId, kBinaryId) == 0 ||
        std::strcmp(r.interfaceId, kConstantId) == 0)
      rows.push_back(r);
  return rows;
}

TEST(FunctionObjects, SeventyFourPairsAreRegisteredUnderTheirInterfaceIds) {
  EXPECT_STREQ(Runtime::GetInterfaceIdOf<IFunction>(), kFunctionId);
  EXPECT_STREQ(Runtime::GetInterfaceIdOf<IBinaryFunction>(), kBinaryId);
  EXPECT_STREQ(Runtime::GetInterfaceIdOf<IConstant>(), kConstantId);
  const std::vector<CRegistration> rows = FunctionRows();
  ASSERT_EQ(rows.size(), 74u);
  for (const CRegistration& r : rows) {
    SCOPED_TRACE(r.className);
    EXPECT_TRUE(r.landed);
    EXPECT_TRUE(Runtime::CObjectsFactory::GetInstance().IsFactoryRegistered(r.classId, r.interfaceId));
  }
}

// Byte-exact ids: another letter case, a missing brace or another interface
// creates nothing.
TEST(FunctionObjects, CreationByIdIsExactAndCaseSensitive) {
  for (const CRegistration& r : FunctionRows()) {
    SCOPED_TRACE(r.className);
    void* made = Runtime::CreateObject(r.classId, r.interfaceId);
    ASSERT_NE(made, nullptr);
    const char* otherInterface = std::strcmp(r.interfaceId, kFunctionId) == 0 ? kBinaryId : kFunctionId;
    EXPECT_EQ(Runtime::CreateObject(r.classId, otherInterface), nullptr);
    std::string flipped = r.classId;
    for (char& c : flipped)
      c = std::islower(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c))
                                                       : static_cast<char>(std::tolower(c));
    EXPECT_EQ(Runtime::CreateObject(flipped.c_str(), r.interfaceId), nullptr);
    const std::string unbraced(r.classId + 1, std::strlen(r.classId) - 2);
    EXPECT_EQ(Runtime::CreateObject(unbraced.c_str(), r.interfaceId), nullptr);
    if (std::strcmp(r.interfaceId, kFunctionId) == 0)
      delete static_cast<IFunction*>(made);
    else if (std::strcmp(r.interfaceId, kBinaryId) == 0)
      delete static_cast<IBinaryFunction*>(made);
    else
      delete static_cast<IConstant*>(made);
  }
  auto constant = Create<IFunction>("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}");
  ASSERT_NE(constant, nullptr);
  for (double x : {0.0, -1e300, double(INFINITY), double(NAN)})
    EXPECT_EQ(constant->Evaluate(x), 0.0);
  EXPECT_EQ(Create<IFunction>("{72E2E475-5248-41CB-BBE2-9E1F1E4BAF30}"), nullptr);
}

// Written as a typed pointer, through XML text, and read into an empty
// slot: an object of the same class with the same value; read again into
// that object, the object itself is reused.
template <class I> void RoundTrip(const CRegistration& r) {
  auto original = Create<I>(r.classId);
  ASSERT_NE(original, nullptr);
  EXPECT_STREQ(original->GetTypeId(), r.classId);
  auto doc = Reparse(*Store(original.get()));
  I* slot = nullptr;
  ASSERT_TRUE(ReadTypedFunction(*doc, "f", slot));
  std::unique_ptr<I> back(slot);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->GetTypeId(), r.classId);
  EXPECT_NE(back.get(), original.get());
  const double a = ValueOf(*original), b = ValueOf(*back);
  EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << a << " " << b;
  I* same = back.get();
  ASSERT_TRUE(ReadTypedFunction(*doc, "f", same));
  EXPECT_EQ(same, back.get()) << "the same type reads in place";
}

TEST(FunctionObjects, EveryRegisteredClassRoundTripsAsATypedPointer) {
  for (const CRegistration& r : FunctionRows()) {
    SCOPED_TRACE(r.className);
    if (std::strcmp(r.interfaceId, kFunctionId) == 0)
      RoundTrip<IFunction>(r);
    else if (std::strcmp(r.interfaceId, kBinaryId) == 0)
      RoundTrip<IBinaryFunction>(r);
    else
      RoundTrip<IConstant>(r);
  }
}

TEST(FunctionObjects, StoredFormOfAConstantFunction) {
  CConstantFunction half(0.5);
  auto doc = Store(&half);
  struct CProbe : Serialization::IDeSerialize {
    bool isNull = true;
    char* type = nullptr;
    double value = 0;
    bool hasValue = false;
    bool DeSerialize(Serialization::IReadDataStream* s) override {
      s->ReadBool("isNull", isNull);
      s->ReadString("type", type);
      struct CContent : Serialization::IDeSerialize {
        double* out;
        bool DeSerialize(Serialization::IReadDataStream* c) override { return c->ReadDouble("value", *out); }
      } content;
      content.out = &value;
      hasValue = s->ReadObject(Serialization::MakeTypedContentKey(type).c_str(), content);
      return true;
    }
  } probe;
  ASSERT_TRUE(doc->ReadObject("f", probe));
  std::unique_ptr<char[]> type(probe.type);
  EXPECT_FALSE(probe.isNull);
  EXPECT_STREQ(probe.type, "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}");
  EXPECT_TRUE(probe.hasValue);
  EXPECT_EQ(probe.value, 0.5);
  EXPECT_EQ(Serialization::MakeTypedContentKey(probe.type).size(), 60u);
}

TEST(FunctionObjects, NullUnknownTypeAndPlainContentName) {
  auto empty = Reparse(*Store(nullptr));
  std::unique_ptr<IFunction> held(new CConstantFunction(3));
  IFunction* slot = held.get();
  EXPECT_TRUE(ReadTypedFunction(*empty, "f", slot));
  EXPECT_EQ(slot, nullptr) << "isNull empties the slot (the old object is the owner's)";

  Serialization::CXmlDataObject unknown("Root");
  struct CUnknown : Serialization::ISerialize {
    bool Serialize(Serialization::IWriteDataStream* s) const override {
      return s->WriteBool("isNull", false) && s->WriteString("type", "{00000000-0000-0000-0000-000000000000}");
    }
  };
  unknown.WriteObject("f", CUnknown());
  slot = held.get();
  EXPECT_FALSE(ReadTypedFunction(unknown, "f", slot));
  EXPECT_EQ(slot, nullptr);

  Serialization::CXmlDataObject plain("Root");
  struct CPlain : Serialization::ISerialize {
    bool Serialize(Serialization::IWriteDataStream* s) const override {
      struct CValue : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream* c) const override { return c->WriteDouble("value", 7.5); }
      };
      return s->WriteBool("isNull", false) && s->WriteString("type", CConstantFunction::GetClassId()) &&
             s->WriteObject("content", CValue());
    }
  };
  plain.WriteObject("f", CPlain());
  slot = nullptr;
  ASSERT_TRUE(ReadTypedFunction(plain, "f", slot));
  std::unique_ptr<IFunction> read(slot);
  EXPECT_EQ(read->Evaluate(0), 7.5);
}

TEST(FunctionObjects, ConstantsCopySetAndReadIncrementally) {
  CConstant a(2.5);
  std::unique_ptr<IConstant> clone(a.Clone());
  a.SetValue(7);
  EXPECT_EQ(clone->GetValue(), 2.5);
  EXPECT_EQ(a.GetValue(), 7);
  CConstantBinaryFunction b(4);
  EXPECT_EQ(b.Evaluate(NAN, -1), 4);

  Serialization::CXmlDataObject none("Root");
  none.SetPartial(true);
  EXPECT_TRUE(a.DeSerialize(&none));
  EXPECT_EQ(a.GetValue(), 7) << "partial: kept";
  none.SetPartial(false);
  EXPECT_FALSE(a.DeSerialize(&none));
  EXPECT_EQ(a.GetValue(), 0) << "complete: reset";
}

// Concurrent first callers all receive one instance; nothing is built twice.
TEST(FunctionObjects, SharedInstancesAreCreatedOnceUnderConcurrentFirstUse) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<const void*> unary(kThreads), binary(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      unary[static_cast<std::size_t>(t)] = &SharedFunction<FunctionsLibrary::Cosh>();
      binary[static_cast<std::size_t>(t)] = &SharedBinaryFunction<FunctionsLibrary::Modulo>();
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(std::set<const void*>(unary.begin(), unary.end()).size(), 1u);
  EXPECT_EQ(std::set<const void*>(binary.begin(), binary.end()).size(), 1u);
  std::unique_ptr<IFunction> own(SharedFunction<FunctionsLibrary::Cosh>().Clone());
  EXPECT_NE(static_cast<const void*>(own.get()), unary[0]);
  EXPECT_EQ(own->Evaluate(0), 1.0);
}

} // namespace
} // namespace Wicker::Math
