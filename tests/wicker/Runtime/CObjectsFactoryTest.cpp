/*
 * Checks the registry that creates objects from a class id and an interface id, the per-type
 * factories it calls, and the type records. The registry joins both ids into one key and passes
 * the request on to the factory found there, which compares the ids again itself. A creation
 * therefore succeeds only if both agree. Factories and type records are shared singletons, while
 * registries are local to each test.
 */
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/Runtime/TObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Runtime {
namespace {

const char* kFunction = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char* kConstant = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

TEST(CObjectsFactory, DuplicateRefusedFirstFactoryKept) {
  CObjectsFactory registry;
  IObjectFactory* constant = TObjectFactory<Math::CConstantFunction, Math::IFunction>::GetFactory();
  // Creates nothing, so a non-null result below proves that the first factory answered.
  struct CNullFactory : IObjectFactory {
    void* CreateObject(const char*, const char*) override { return nullptr; }
  } other;
  EXPECT_TRUE(registry.RegisterObjectFactory(kConstant, kFunction, constant));
  EXPECT_FALSE(registry.RegisterObjectFactory(kConstant, kFunction, &other));
  // The registry returns void*, so the cast must name the interface the factory was instantiated
  // with.
  std::unique_ptr<Math::IFunction> f(static_cast<Math::IFunction*>(registry.CreateObject(kConstant, kFunction)));
  ASSERT_NE(f, nullptr) << "the first factory answers";
  EXPECT_EQ(f->Evaluate(3), 0.0);
  EXPECT_EQ(registry.GetCount(), 1);
}

TEST(CObjectsFactory, KeysAreCaseSensitiveAndPairwise) {
  CObjectsFactory registry;
  IObjectFactory* constant = TObjectFactory<Math::CConstantFunction, Math::IFunction>::GetFactory();
  registry.RegisterObjectFactory(kConstant, kFunction, constant);
  // Differs from the constant's id only in 41CB against 41cb.
  const char* upper = "{72E2E475-5248-41CB-BBE2-9E1F1E4BAF30}";
  EXPECT_FALSE(registry.IsFactoryRegistered(upper, kFunction));
  EXPECT_TRUE(registry.RegisterObjectFactory(upper, kFunction, constant)) << "a distinct id";
  // The registry does find the entry, and null comes from the factory's own check. Registering a
  // factory under another id does not make it create for that id.
  EXPECT_EQ(registry.CreateObject(upper, kFunction), nullptr) << "the factory refuses an id not its own";
  EXPECT_EQ(registry.CreateObject(kConstant, "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"), nullptr);
  EXPECT_EQ(registry.CreateObject(nullptr, nullptr), nullptr);
  EXPECT_STREQ(CObjectsFactory::MakeKey(kConstant, kFunction).CStr(),
               "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}-{EC7456EE-AA8C-421c-B49E-3E5CA6519665}");
  // Two ids of 38 characters and the hyphen: 38 + 1 + 38 = 77.
  EXPECT_EQ(CObjectsFactory::MakeKey(kConstant, kFunction).GetLength(), 77);
  // Null ids count as empty text, so the hyphen alone remains.
  EXPECT_STREQ(CObjectsFactory::MakeKey(nullptr, nullptr).CStr(), "-");
}

TEST(TObjectFactory, PlainValuesAndDestroy) {
  auto* factory = dynamic_cast<TObjectFactory<double, double>*>(TObjectFactory<double, double>::GetFactory());
  ASSERT_NE(factory, nullptr);
  const char* id = "{78341601-E4A6-4c98-88F4-79B2619C9AE1}";
  double* value = static_cast<double*>(factory->CreateObject(id, id));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, 0.0);
  // A foreign id must leave the value alive, since the next line destroys it under the right one.
  EXPECT_FALSE(factory->DestroyObject(kFunction, value));
  EXPECT_TRUE(factory->DestroyObject(id, value));
  IObjectFactory* again = TObjectFactory<double, double>::GetFactory();
  EXPECT_EQ(again, static_cast<IObjectFactory*>(factory)) << "one singleton";
}

TEST(TTypeInfo, SingletonPerType) {
  const auto& a = TTypeInfo<Math::IFunction>::GetInstance();
  EXPECT_EQ(&a, &TTypeInfo<Math::IFunction>::GetInstance());
  EXPECT_STREQ(a.GetTypeName(), "IFunction");
  EXPECT_STREQ(TTypeInfo<IDynamicObject>::GetInstance().GetTypeName(), "Runtime::IDynamicObject");
  EXPECT_STREQ(TTypeInfo<IDynamicObject>::GetInstance().GetTypeId(), "{D8677D56-C42F-4831-BB39-F0F1036244A9}");
}

} // namespace
} // namespace Wicker::Runtime
