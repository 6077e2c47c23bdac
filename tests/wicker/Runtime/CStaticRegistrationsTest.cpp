// Loads a module built from the load-time registrations and checks, through
// its exported flags and entry points, what its initialisers registered.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// Filled from the rows of the included table, so the order of the fields must match the order in
// each row.
struct CRegistration {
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

// Keeps the module loaded for the length of a test. Pointers obtained through Find are valid only
// while it stays loaded, so they must not outlive this object.
class CModule {
public:
  // RTLD_NOW resolves all undefined symbols at once, so a missing function fails the load instead
  // of a later call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
  CModule() : mHandle(dlopen(WICKER_TEST_MODULE, RTLD_NOW | RTLD_LOCAL)) {}
  ~CModule() {
    if (mHandle != nullptr)
      dlclose(mHandle);
  }
  // Gives null both for a failed load and for an unknown name, which is why the tests check the
  // handle first. T has to be a pointer type.
  template <class T> T Find(const char* name) const {
    return mHandle == nullptr ? nullptr : reinterpret_cast<T>(dlsym(mHandle, name));
  }
  void* Handle() const { return mHandle; }

private:
  void* mHandle;
};

TEST(CStaticRegistrations, ModuleRegistersAtLoad) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  auto isRegistered = module.Find<bool (*)(const char*, const char*)>("WickerTestIsRegistered");
  auto count = module.Find<int (*)()>("WickerTestRegistrationCount");
  ASSERT_NE(isRegistered, nullptr);
  ASSERT_NE(count, nullptr);
  int landed = 0;
  for (const CRegistration& r : kRegistrations) {
    SCOPED_TRACE(std::to_string(r.index) + " " + r.className);
    // Works in both directions: a row marked as not landed must be absent from the registry, too.
    EXPECT_EQ(isRegistered(r.classId, r.interfaceId), r.landed);
    landed += r.landed ? 1 : 0;
  }
  EXPECT_EQ(count(), landed) << "every landed registration was new";
  // Pins the table's length, so adding or dropping a row means changing this number as well.
  EXPECT_EQ(sizeof kRegistrations / sizeof kRegistrations[0], 91u);
}

TEST(CStaticRegistrations, FlagsAreExportedAndTrue) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  for (const char* name : kLandedFlags) {
    SCOPED_TRACE(name);
    // For a variable, dlsym gives its address, hence the pointer to bool.
    const bool* flag = module.Find<const bool*>(name);
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(*flag);
  }
}

TEST(CStaticRegistrations, IdentityAndConstantAreCreatableById) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  auto evaluate = module.Find<bool (*)(const char*, double, double*)>("WickerTestEvaluate");
  ASSERT_NE(evaluate, nullptr);
  double y = 0;
  EXPECT_TRUE(evaluate("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", 4.25, &y));
  EXPECT_EQ(y, 4.25);
  EXPECT_TRUE(evaluate("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", 4.25, &y));
  // The variable still held 4.25 from the identity, so 0.0 shows that the constant really wrote
  // its result.
  EXPECT_EQ(y, 0.0);
  EXPECT_FALSE(evaluate("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}", 1, &y)) << "case-different id";
}

TEST(CStaticRegistrations, ComServerEntryPointsReportSuccess) {
  CModule module;
  ASSERT_NE(module.Handle(), nullptr) << dlerror();
  auto reg = module.Find<int (*)()>("DllRegisterServer");
  auto unreg = module.Find<int (*)()>("DllUnregisterServer");
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(unreg, nullptr);
  // 0 is S_OK, the COM success code.
  EXPECT_EQ(reg(), 0);
  EXPECT_EQ(unreg(), 0);
  // The lookup uses the mangled C++ name. Renaming the class, method or namespace would make this
  // pass without testing anything.
  EXPECT_EQ(module.Find<void*>("_ZN6Wicker7Runtime15CObjectsFactory11GetInstanceEv"), nullptr)
      << "framework internals stay hidden";
}

} // namespace
