/*
 * Checks how a dynamic object collects interface holders under text ids and hands their targets
 * back. Each test adds targets through holders that either own them or merely refer to them, then
 * looks them up by type, by text or by text with a hash. Counters bumped in destructors show when
 * an owned target dies: at once if its holder is refused, otherwise together with the object. The
 * first holder under an id stays, and later ones for the same id are turned away.
 */
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::Runtime {
namespace {

// Counts destructions in a variable of the test, held by reference, so the counter has to outlive
// the instance.
struct CCounted : Math::CConstantFunction {
  explicit CCounted(int& deaths) : mDeaths(deaths) {}
  ~CCounted() override { ++mDeaths; }
  int& mDeaths;
};

TEST(CDynamicObject, FirstHolderWinsAndIdsAreCaseSensitive) {
  int deaths = 0;
  {
    // The inner scope destroys the object before the last count is read.
    CDynamicObject object;
    auto* first = new CCounted(deaths);
    EXPECT_TRUE(object.AddInterfaceOf<Math::IFunction>(first, true));
    // After a refusal the passed target no longer exists, which is why the test keeps no pointer
    // to it.
    EXPECT_FALSE(object.AddInterfaceOf<Math::IFunction>(new CCounted(deaths), true));
    EXPECT_EQ(deaths, 1) << "the refused holder and its owned target go at once";
    EXPECT_EQ(GetInterface<Math::IFunction>(&object), first);
    // This id differs from the registered one in a single letter, 421C against 421c, and that is
    // enough to miss.
    EXPECT_EQ(object.GetInterface("{EC7456EE-AA8C-421C-B49E-3E5CA6519665}"), nullptr);
    EXPECT_EQ(object.GetInterface("{unknown}"), nullptr);
    EXPECT_EQ(object.GetInterface(nullptr), nullptr);
    EXPECT_FALSE(object.AddInterface(new Core::TOwnership<Math::IFunction>(nullptr, true), ""));
    // The object answers for its own interface although nobody added it.
    EXPECT_EQ(GetInterface<IDynamicObject>(&object), &object);
    Math::CConstantFunction notOwned(2);
    // The target is a local variable, so it must be added without ownership; an owning holder
    // would call delete on a stack address.
    EXPECT_TRUE(object.AddInterface(new Core::TOwnership<Math::IFunction>(&notOwned, false), "{other}"));
  }
  EXPECT_EQ(deaths, 2) << "the owned target dies with the object, the other does not";
}

// A factory that creates nothing. The tests use its address and its destructor count.
struct CCountedFactory : INamedObjectsFactory {
  explicit CCountedFactory(int& deaths) : mDeaths(deaths) {}
  ~CCountedFactory() override { ++mDeaths; }
  void* CreateObject(const char*, const char*, System::IThreadInvoker*) const override { return nullptr; }
  bool DestroyObject(void*, const char*) const override { return false; }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }
  int& mDeaths;
};

TEST(CDynamicObject, ASecondNamedObjectsFactoryIsRefusedAndDeletedWhenOwned) {
  int firstDeaths = 0, secondDeaths = 0, unownedDeaths = 0;
  // Declared outside the inner scope so that it outlives the object, and its count can still be
  // read as 0 afterwards.
  CCountedFactory unowned(unownedDeaths);
  {
    CDynamicObject object;
    auto* first = new CCountedFactory(firstDeaths);
    EXPECT_TRUE(object.AddNamedObjectsFactoryInterface(first, true));
    EXPECT_FALSE(object.AddNamedObjectsFactoryInterface(new CCountedFactory(secondDeaths), true));
    EXPECT_EQ(secondDeaths, 1);
    // A refused factory is deleted only when the ownership flag is set; here the caller keeps it.
    EXPECT_FALSE(object.AddNamedObjectsFactoryInterface(&unowned, false));
    EXPECT_EQ(unownedDeaths, 0);
    // Readers ask for the same identifier and get the first factory.
    EXPECT_EQ(object.GetInterface("{DAAB4E88-C323-49DE-A272-A0BB8AD91134}"), static_cast<void*>(first));
    EXPECT_EQ(firstDeaths, 0);
  }
  EXPECT_EQ(firstDeaths, 1);
  EXPECT_EQ(unownedDeaths, 0);
}

TEST(CDynamicObject, PreSizedTableWorksLikeTheDefault) {
  // The argument matches the number of interfaces added below.
  CDynamicObject object(100);
  for (int i = 0; i < 100; ++i) {
    // This string is gone at the end of each pass, so the second loop looks the ids up through
    // freshly built text.
    std::string id = "{" + std::to_string(i) + "}";
    EXPECT_TRUE(object.AddInterface(new Core::TOwnership<Math::IFunction>(new Math::CConstantFunction(i), true),
                                    id.c_str()));
  }
  EXPECT_EQ(object.GetInterfaceCount(), 100);
  // The first few live inside the object, the rest in its table: all answer.
  for (int i = 0; i < 100; ++i) {
    const std::string id = "{" + std::to_string(i) + "}";
    ASSERT_NE(object.GetInterface(id.c_str()), nullptr) << id;
    // Each target evaluates to its own number, so a lookup that reached the wrong entry would
    // show. The cast back from void* must name the same interface type the holder was made with.
    EXPECT_EQ(static_cast<const Math::IFunction*>(object.GetInterface(id.c_str()))->Evaluate(0), i) << id;
  }
  EXPECT_EQ(object.GetInterface("{100}"), nullptr);
}

TEST(CDynamicObject, TypedAndTextLookupsAgreeWhereverTheIdTextLives) {
  const std::string copy = TTypeInfo<Math::IFunction>::GetId(); // same text, another address
  EXPECT_EQ(TTypeInfo<Math::IFunction>::GetIdHash(), Core::HashText(copy.c_str())) << "compile time = run time";
  // Two targets with different values let the loop tell which object answered.
  Math::CConstantFunction viaRecord(1);
  Math::CConstantFunction viaCopy(2);
  CDynamicObject byRecord;
  ASSERT_TRUE(byRecord.AddInterfaceOf<Math::IFunction>(&viaRecord, false));
  CDynamicObject byText;
  ASSERT_TRUE(byText.AddInterface(new Core::TOwnership<Math::IFunction>(&viaCopy, false), copy.c_str()));
  EXPECT_FALSE(byText.AddInterfaceOf<Math::IFunction>(&viaRecord, false)) << "the same id from the record";
  for (CDynamicObject* object : {&byRecord, &byText}) {
    // The cast to the interface comes before the one to void*, since a base subobject may lie at
    // another address than the whole object.
    const void* expected = object == &byRecord ? static_cast<const void*>(static_cast<Math::IFunction*>(&viaRecord))
                                               : static_cast<const void*>(static_cast<Math::IFunction*>(&viaCopy));
    EXPECT_EQ(GetInterface<Math::IFunction>(object), expected);
    EXPECT_EQ(object->GetInterface(copy.c_str()), expected);
    EXPECT_EQ(object->FindInterface(copy.c_str(), Core::HashText(copy.c_str())), expected);
    // A wrong hash finds nothing, so a caller's hash must be the text's.
    EXPECT_EQ(object->FindInterface(copy.c_str(), Core::HashText(copy.c_str()) + 1), nullptr);
  }
}

TEST(CDynamicObject, RefreshTimeUnderItsId) {
  struct CRefresh : Core::IRefreshTime {
    void SetRefreshTime(int ms) override { value = ms; }
    int GetRefreshTime() const override { return value; }
    int value = 40;
  } refresh;
  CDynamicObject object;
  EXPECT_TRUE(object.AddRefreshTimeInterface(&refresh, false));
  EXPECT_EQ(object.GetInterface("{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"), &refresh);
  // Offering the very same target again is still a duplicate id and is refused.
  EXPECT_FALSE(object.AddRefreshTimeInterface(&refresh, false));
}

} // namespace
} // namespace Wicker::Runtime
