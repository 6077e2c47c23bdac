// Linked with the load-time registrations, so this process has run them.

#include "ViriroDescription.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Runtime/TObjectFactory.h"

#include <gtest/gtest.h>

namespace Wicker::Audio::Plugin {
namespace {

// Compares the product, package, page size and option records with literal values, so a deliberate
// change to one of them has to be made here too. EXPECT_STREQ compares characters rather than
// pointers, and a mismatch is reported without ending the test, so one run shows all differing
// fields.
TEST(ViriroDescription, ProductAndPackageRecords) {
  const DSP::IConstFilterProductInfo* product = GetViriroProductInfo();
  EXPECT_STREQ(product->GetShortName(), "FN Viriro 4 (Stereo)");
  EXPECT_STREQ(product->GetName(), "Fennick's Viriro 4 (Stereo)");
  EXPECT_STREQ(product->GetCompany(), "Fennick Audio");
  EXPECT_STREQ(product->GetVersion(), "4.3");
  // The about box writes "Copyright " before this line.
  EXPECT_STREQ(product->GetCopyright(), "(c) Fennick Audio. All rights reserved.");
  EXPECT_EQ(product->GetCategory(), 10);
  EXPECT_STREQ(GetViriroPackageInfo()->GetVariant(), "Stereo");
  EXPECT_STREQ(GetViriroPackageInfo()->GetPackageName(), "Fennick's Viriro 4");
  EXPECT_EQ(GetControlSetupPageSize(), Core::C2DSize(695, 510));
  EXPECT_EQ(GetControlSetupTabSize(), Core::C2DSize(710, 540));
  SPluginOptions options;
  FillViriroOptions(options);
  EXPECT_EQ(options.second, 128);
  EXPECT_EQ(options.flags[1], 1);
  EXPECT_EQ(kViriroUniqueId, 0x72303439);
}

TEST(ViriroDescription, RegisteringAgainIsRefused) {
  const char* classId = Math::CConstantFunction::GetClassId();
  const char* interfaceId = Runtime::TTypeInfo<Math::IFunction>::GetId();
  // The pair must already be present from load time, otherwise the refusal below would not show
  // that a duplicate was the cause. The second call passes the same two ids and must return false.
  EXPECT_TRUE(Runtime::IsFactoryRegistered(classId, interfaceId));
  EXPECT_FALSE(Runtime::RegisterObjectFactory(classId, interfaceId,
                                              Runtime::TObjectFactory<Math::CConstantFunction, Math::IFunction>::GetFactory()));
}

} // namespace
} // namespace Wicker::Audio::Plugin
