/*
 * Checks a named pointer that is written together with the type of its object, and that on reading
 * either fills the object it holds or has one created through the factory registry. Two value
 * classes from one template provide distinct type ids, and the initializer records what it sees
 * when it is called. The first test goes through memory, and the second mostly parses handwritten
 * XML to reach the rarer forms. The created objects depend on the factories registered near the
 * top.
 */
#include "Wicker/Serialization/TSerializableNamedTypedPointer.h"

#include <gtest/gtest.h>

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::Serialization;
using DataModel::Objects::IDynamicPropertyValue;

namespace {

template <int kId> class TValue : public virtual IDynamicPropertyValue {
public:
  static const char* GetClassId() {
    return kId == 1 ? "{00000000-0000-4000-8000-0000000000A1}" : "{00000000-0000-4000-8000-0000000000B2}";
  }
  int number = 0;
  // Each kId is a class of its own with its own counter, so the number of living CValueB objects
  // is not disturbed by CValueA.
  static inline int live = 0;
  TValue() { ++live; }
  ~TValue() override { --live; }
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(IWriteDataStream* s) const override { return s->WriteInt("n", number); }
  bool DeSerialize(IReadDataStream* s) override { return s->ReadInt("n", number); }
  // Uses the default constructor so that the clone is counted. The implicit copy constructor would
  // not raise live, while the destructor would still lower it.
  IDynamicPropertyValue* Clone() const override {
    auto* c = new TValue;
    c->number = number;
    return c;
  }
  bool Equals(const IDynamicPropertyValue*) const override { return false; }
};
using CValueA = TValue<1>;
using CValueB = TValue<2>;

const bool gRegistered =
    Runtime::RegisterObjectFactory(CValueA::GetClassId(), Runtime::GetInterfaceIdOf<IDynamicPropertyValue>(),
                                   Runtime::TObjectFactory<CValueA, IDynamicPropertyValue>::GetFactory()) &&
    Runtime::RegisterObjectFactory(CValueB::GetClassId(), Runtime::GetInterfaceIdOf<IDynamicPropertyValue>(),
                                   Runtime::TObjectFactory<CValueB, IDynamicPropertyValue>::GetFactory());

struct CInit : Core::TIArgCommand<IDynamicPropertyValue*> {
  int calls = 0;
  // Stays -1 until the first call; -2 means that the object passed in was not a CValueA.
  int numberSeen = -1;
  void Execute(IDynamicPropertyValue* v) override {
    ++calls;
    numberSeen = dynamic_cast<CValueA*>(v) ? dynamic_cast<CValueA*>(v)->number : -2;
  }
};

using CPointer = TSerializableNamedTypedPointer<IDynamicPropertyValue>;

} // namespace

TEST(TSerializableNamedTypedPointer, SameTypeReadsInPlaceAndOtherTypesAreCreated) {
  ASSERT_TRUE(gRegistered);
  auto* a = new CValueA;
  a->number = 5;
  CPointer stored("p", a);
  CMemDataObject memory;
  ASSERT_TRUE(stored.Serialize(&memory));

  auto* existing = new CValueA;
  CPointer target("x", existing);
  CPointer sharing(target);
  ASSERT_TRUE(target.DeSerialize(&memory));
  // The stored type matches the object already held, so it must be the same address afterwards,
  // with its number changed from 0 to 5.
  EXPECT_EQ(target.GetObject(), existing);
  EXPECT_EQ(dynamic_cast<CValueA*>(sharing.GetObject())->number, 5); // every copy sees it
  EXPECT_TRUE(target.name == "p");

  // Taken before the CValueB below exists. Equality at the end therefore shows that the replaced
  // object was destroyed, since the pointer owns it.
  const int before = CValueB::live;
  CPointer other("o", new CValueB);
  auto* init = new CInit;
  other.SetInitializer(init);
  ASSERT_TRUE(other.DeSerialize(&memory));
  ASSERT_NE(dynamic_cast<CValueA*>(other.GetObject()), nullptr);
  EXPECT_EQ(init->calls, 1);
  // A new object has number 0 and the stored one has 5, so this value fixes the order: create,
  // initialise, then read.
  EXPECT_EQ(init->numberSeen, 0); // before the content was read
  EXPECT_EQ(CValueB::live, before);
}

TEST(TSerializableNamedTypedPointer, NullUnknownAndFallbackForms) {
  CPointer empty("e", nullptr);
  CXmlDataObject xml;
  ASSERT_TRUE(empty.Serialize(&xml));
  CPointer target("t", new CValueA);
  ASSERT_TRUE(target.DeSerialize(&xml));
  // A stored null is a successful read that replaces the object held before.
  EXPECT_EQ(target.GetObject(), nullptr);

  CXmlDataObject unknown;
  ASSERT_TRUE(unknown.Parse("<Root name=\"u\"><value isNull=\"0\" type=\"{FFFFFFFF-0000-4000-8000-000000000000}\"/>"
                            "</Root>"));
  CPointer lost("l", new CValueA);
  EXPECT_FALSE(lost.DeSerialize(&unknown));
  // No factory is registered for the stored type. The read fails, and the old object is given up
  // rather than kept.
  EXPECT_EQ(lost.GetObject(), nullptr);

  CXmlDataObject plain;
  // The values sit under the plain name "content" instead of the key that MakeTypedContentKey
  // derives from the type id, and they are still found.
  ASSERT_TRUE(plain.Parse(("<Root name=\"c\"><value isNull=\"0\" type=\"" + std::string(CValueA::GetClassId()) +
                           "\"><content n=\"9\"/></value></Root>")
                              .c_str()));
  // Starts without an object, so the 9 can only come from one that was created from the stored
  // type.
  CPointer fallback;
  ASSERT_TRUE(fallback.DeSerialize(&plain));
  ASSERT_NE(dynamic_cast<CValueA*>(fallback.GetObject()), nullptr);
  EXPECT_EQ(dynamic_cast<CValueA*>(fallback.GetObject())->number, 9);

  // Partial, without isNull or type: the current object reads in place.
  CXmlDataObject partial;
  ASSERT_TRUE(partial.Parse(("<Root><value><" + MakeTypedContentKey(CValueA::GetClassId()) + " n=\"3\"/></value></Root>").c_str()));
  partial.SetPartial(true);
  // Relies on the step before: fallback still holds its CValueA with 9, which supplies the missing
  // type and then reads 3.
  ASSERT_TRUE(fallback.DeSerialize(&partial));
  EXPECT_EQ(dynamic_cast<CValueA*>(fallback.GetObject())->number, 3);
  CPointer none;
  partial.SetPartial(false);
  // With neither a stored type nor an object in place, nothing tells which class to create, so the
  // read fails.
  EXPECT_FALSE(none.DeSerialize(&partial));
}
