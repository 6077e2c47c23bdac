/*
 * Checks property values that hold a mathematical function: cloning on construction, sharing
 * between copies, equality, lookup of interfaces by id, creation by class id, and writing and
 * reading. A value clones the function it is given, and its copies share that clone under a count,
 * so equality means holding the same function object. Reading gives a value a function of its own,
 * which leaves the other holders unchanged. Two helpers near the end supply stored data without a
 * type and a stream that reports itself as partial.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Wicker/DataModel/Objects/GenericPropertyValueWrapper.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::DataModel::Objects {
namespace {

using CurveValue = GenericPropertyValueWrapper<Math::IFunction>;
using SurfaceValue = GenericPropertyValueWrapper<Math::IBinaryFunction>;

// The functions here are constant, so the argument 0.0 is arbitrary. The value must not be empty,
// since the function is used without a check.
double ValueOf(const CurveValue& value) {
  return value.GetFunction()->Evaluate(0.0);
}

TEST(FunctionPropertyValues, AValueHoldsACloneOfItsFunction) {
  Math::CConstantFunction curve(2.0);
  CurveValue value(&curve);
  // Changing the original after construction must not reach the value: it keeps 2.0 in a clone at
  // another address.
  curve.SetValue(5.0);
  ASSERT_NE(value.GetFunction(), nullptr);
  EXPECT_NE(value.GetFunction(), &curve);
  EXPECT_EQ(ValueOf(value), 2.0);
  EXPECT_EQ(value.GetShareCount(), 1);
}

TEST(FunctionPropertyValues, CopiesAndClonesShareTheFunctionAndCompareEqual) {
  Math::CConstantFunction curve(2.0);
  CurveValue value(&curve);
  std::unique_ptr<IDynamicPropertyValue> clone(value.Clone());
  const CurveValue copy(value);
  // The value, its clone and its copy hold one function together, so the count is 3 and falls to 2
  // when the clone is destroyed.
  EXPECT_EQ(value.GetShareCount(), 3);
  EXPECT_EQ(copy.GetFunction(), value.GetFunction());
  EXPECT_TRUE(value.Equals(clone.get()));
  EXPECT_TRUE(clone->Equals(&value));
  EXPECT_TRUE(copy.Equals(&value));
  clone.reset();
  EXPECT_EQ(value.GetShareCount(), 2);

  // Equal functions held apart are different values, as are other kinds.
  CurveValue twin(&curve);
  // The twin was made from the same curve and also evaluates to 2.0, but it holds its own clone.
  // Equality compares which function is held, not what it computes.
  EXPECT_FALSE(twin.Equals(&value));
  Math::CConstantBinaryFunction surface(2.0);
  SurfaceValue other(&surface);
  EXPECT_FALSE(value.Equals(&other));
  CEmptyDynamicPropertyValue empty;
  EXPECT_FALSE(value.Equals(&empty));
  EXPECT_FALSE(value.Equals(nullptr));
}

TEST(FunctionPropertyValues, InterfacesByIdTable) {
  Math::CConstantFunction curve(1.0);
  CurveValue full(&curve);
  CurveValue empty;
  const CurveValue& constFull = full;
  struct Case {
    const char* id;
    const void* fromFull;
    const void* fromEmpty;
  };
  // The first id gives the value itself, full or empty. The second gives the held function and so
  // null for an empty value. The third and fourth belong to surface values, as the end of this
  // test shows, and a curve value refuses them. Empty and null ids give null as well.
  const Case cases[] = {
      {"{60E838D9-DCCA-411A-ACB4-8467D45379C0}", static_cast<const CurveValue*>(&full),
       static_cast<const CurveValue*>(&empty)},
      {"{EC7456EE-AA8C-421c-B49E-3E5CA6519665}", full.GetFunction(), nullptr},
      {"{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}", nullptr, nullptr},
      {"{07CCE9DC-E06A-43B9-B552-9D297CC5ED98}", nullptr, nullptr},
      {"{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}", nullptr, nullptr},
      {"", nullptr, nullptr},
      {nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(full.GetInterface(c.id), c.fromFull) << (c.id != nullptr ? c.id : "null");
    // The const overload must return the same addresses as the non-const one.
    EXPECT_EQ(constFull.GetInterface(c.id), c.fromFull) << (c.id != nullptr ? c.id : "null");
    EXPECT_EQ(empty.GetInterface(c.id), c.fromEmpty) << (c.id != nullptr ? c.id : "null");
  }
  EXPECT_STREQ(full.GetTypeId(), "{60E838D9-DCCA-411A-ACB4-8467D45379C0}");
  Math::CConstantBinaryFunction surface(1.0);
  SurfaceValue surfaceValue(&surface);
  EXPECT_STREQ(surfaceValue.GetTypeId(), "{07CCE9DC-E06A-43B9-B552-9D297CC5ED98}");
  EXPECT_EQ(surfaceValue.GetInterface("{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"), surfaceValue.GetFunction());
}

TEST(FunctionPropertyValues, TheRegistryCreatesEmptyValuesByClassId) {
  // Registered at load by the viriro library's registrations, linked in.
  const char* valueId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
  for (const char* classId : {"{60E838D9-DCCA-411A-ACB4-8467D45379C0}", "{07CCE9DC-E06A-43B9-B552-9D297CC5ED98}"}) {
    std::unique_ptr<IDynamicPropertyValue> created(
        static_cast<IDynamicPropertyValue*>(Runtime::CreateObject(classId, valueId)));
    ASSERT_NE(created, nullptr) << classId;
    EXPECT_STREQ(created->GetTypeId(), classId);
    EXPECT_EQ(created->GetInterface(created->GetTypeId()) != nullptr, true);
    // A known class asked for an interface it isn't registered under gives null, so there is no
    // object to delete.
    EXPECT_EQ(Runtime::CreateObject(classId, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"), nullptr);
  }
}

TEST(FunctionPropertyValues, AValueWritesItsFunctionByTypeAndReadsANewOne) {
  Math::CConstantFunction curve(3.25);
  CurveValue written(&curve);
  Serialization::CMemDataObject stored;
  ASSERT_TRUE(written.Serialize(&stored));
  ASSERT_TRUE(stored.Contains("object"));

  Math::CConstantFunction old(-1.0);
  CurveValue read(&old);
  // Kept only to compare addresses; the function behind it may be gone once the read has replaced
  // it.
  const Math::IFunction* before = read.GetFunction();
  ASSERT_TRUE(read.DeSerialize(&stored));
  ASSERT_NE(read.GetFunction(), nullptr);
  EXPECT_NE(read.GetFunction(), before);
  EXPECT_EQ(ValueOf(read), 3.25);
  EXPECT_STREQ(read.GetFunction()->GetTypeId(), Math::CConstantFunction::GetClassId());
  // The function read back has the same type and the same 3.25 but is a separate object, so the
  // two values differ.
  EXPECT_FALSE(read.Equals(&written));
}

TEST(FunctionPropertyValues, AnEmptyValueWritesAnEmptyObjectAndReadsBackEmpty) {
  CurveValue empty;
  Serialization::CMemDataObject stored;
  ASSERT_TRUE(empty.Serialize(&stored));
  // An empty value still writes its "object" entry. Reading that entry succeeds and removes the
  // function held before, leaving a share count of 0.
  ASSERT_TRUE(stored.Contains("object"));
  Math::CConstantFunction curve(1.0);
  CurveValue read(&curve);
  EXPECT_TRUE(read.DeSerialize(&stored));
  EXPECT_EQ(read.GetFunction(), nullptr);
  EXPECT_EQ(read.GetShareCount(), 0);
}

// The stored "object" child without a type: only its content.
struct SUntypedFunction : Serialization::ISerialize {
  // Only a reference is kept, so the function must outlive this object.
  const Math::CConstantFunction& function;
  explicit SUntypedFunction(const Math::CConstantFunction& f) : function(f) {}
  bool Serialize(Serialization::IWriteDataStream* s) const override {
    Math::CConstantFunction copy(function.GetValue());
    // Writes the null flag and the content but no type. A failed first write skips the second.
    return s->WriteBool("isNull", false) && s->WriteObject("content", copy);
  }
};

// A stored object read as a partial state, nested objects too.
class CPartialView : public virtual Serialization::IReadDataStream {
public:
  // The view refers to the stream without copying it, so the stream must live at least as long.
  explicit CPartialView(const Serialization::IReadDataStream& whole) : mWhole(whole) {}
  // This answer is what sets the view apart from the stream it wraps; the read methods below pass
  // on the stream's own results.
  bool IsPartial() const override { return true; }
  bool ReadObject(const char* name, Serialization::IDeSerialize& object) const override {
    // Nested objects are read through a wrapper that puts a partial view around the inner stream
    // too. Without it the content of "object" would be read from a stream that calls itself whole.
    // The inner view lives just for that one call.
    struct SNested : Serialization::IDeSerialize {
      Serialization::IDeSerialize& object;
      explicit SNested(Serialization::IDeSerialize& o) : object(o) {}
      bool DeSerialize(Serialization::IReadDataStream* s) override {
        CPartialView view(*s);
        return object.DeSerialize(&view);
      }
    } nested(object);
    return mWhole.ReadObject(name, nested);
  }
  bool ReadData(const char* n, void*& d, std::uint64_t& s) const override { return mWhole.ReadData(n, d, s); }
  bool ReadData(const char* n, void*& d, std::int32_t& s) const override { return mWhole.ReadData(n, d, s); }
  bool ReadString(const char* n, char*& t) const override { return mWhole.ReadString(n, t); }
  bool ReadDouble(const char* n, double& v) const override { return mWhole.ReadDouble(n, v); }
  bool ReadFloat(const char* n, float& v) const override { return mWhole.ReadFloat(n, v); }
  bool ReadInt64(const char* n, std::int64_t& v) const override { return mWhole.ReadInt64(n, v); }
  bool ReadInt(const char* n, std::int32_t& v) const override { return mWhole.ReadInt(n, v); }
  bool ReadBool(const char* n, bool& v) const override { return mWhole.ReadBool(n, v); }
  bool ReadDataInto(const char* n, void* b, std::uint64_t& s) const override { return mWhole.ReadDataInto(n, b, s); }
  const Containers::IConstNamedAttributes* GetContext() const override { return nullptr; }

private:
  const Serialization::IReadDataStream& mWhole;
};

TEST(FunctionPropertyValues, PartialDataWithoutTypeUpdatesACopyOfTheHeldFunction) {
  Math::CConstantFunction update(8.0);
  Serialization::CMemDataObject stored;
  ASSERT_TRUE(stored.WriteObject("object", SUntypedFunction(update)));
  CPartialView partial(stored);

  Math::CConstantFunction held(1.0);
  CurveValue value(&held);
  const CurveValue sharer(value);
  // No type is stored, so the held function supplies it: a copy takes the 8.0 while the sharer
  // keeps the function with 1.0.
  ASSERT_TRUE(value.DeSerialize(&partial));
  ASSERT_NE(value.GetFunction(), nullptr);
  EXPECT_EQ(ValueOf(value), 8.0);
  // The function others share is not changed in place.
  EXPECT_EQ(ValueOf(sharer), 1.0);
  EXPECT_FALSE(value.Equals(&sharer));

  // A whole stream without a type gives no function.
  Serialization::CMemDataObject whole;
  ASSERT_TRUE(whole.WriteObject("object", SUntypedFunction(update)));
  CurveValue other(&held);
  // In a whole stream the held function doesn't stand in for the missing type. The read fails, and
  // the value loses the function it had.
  EXPECT_FALSE(other.DeSerialize(&whole));
  EXPECT_EQ(other.GetFunction(), nullptr);
}

} // namespace
} // namespace Wicker::DataModel::Objects
