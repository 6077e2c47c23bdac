/*
 * Checks the texts and change notifications of product and package descriptions. Each description
 * is built from literal values, changed through its setters or CopyFrom, and read back. A counting
 * command registered with the event provider shows how many notifications a step caused. The
 * counts add up over a test, so the order of the steps matters.
 */
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CPackageInfo.h"

#include <gtest/gtest.h>

namespace Wicker::Audio::DSP {
namespace {

struct CCounter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(CFilterProductInfo, ShortNameFallsBackToTheName) {
  // An empty short name makes the getter answer with the name; a non-empty one is returned as
  // given.
  CFilterProductInfo without("co", "Product", "1", "c", "d", 10, "");
  EXPECT_STREQ(without.GetShortName(), "Product");
  CFilterProductInfo with("co", "Product", "1", "c", "d", 10, "P");
  EXPECT_STREQ(with.GetShortName(), "P");
  CFilterProductInfo copy(&without);
  without.SetName("Renamed");
  EXPECT_STREQ(copy.GetShortName(), "Product") << "the copy stored the name as its short name";
  CFilterProductInfo nulls(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  EXPECT_STREQ(nulls.GetCompany(), "");
  EXPECT_STREQ(nulls.GetVersion(), "");
}

// The count runs through the whole test: setting category 10 and company "co" again leaves it at
// 0, category 3 makes it 1, the identical copy 2. The last copy changes the version from "1" to
// "2" and the category from 3 to 5, which with the final notification gives 5.
TEST(CFilterProductInfo, NotificationCounts) {
  CFilterProductInfo info("co", "Product", "1", "c", "d", 10, "P");
  CCounter counter;
  info.GetEventProvider()->AddListener(&counter);
  info.SetCategory(10);
  info.SetCompany("co");
  EXPECT_EQ(counter.count, 0);
  info.SetCategory(3);
  EXPECT_EQ(counter.count, 1);
  CFilterProductInfo same("co", "Product", "1", "c", "d", 3, "P");
  info.CopyFrom(&same);
  EXPECT_EQ(counter.count, 2) << "identical: only the final notification";
  CFilterProductInfo differs("co", "Product", "2", "c", "d", 5, "P");
  info.CopyFrom(&differs);
  EXPECT_EQ(counter.count, 5) << "version, category and the final notification";
}

TEST(CProductInfo, CopyFromAFilterDescription) {
  CFilterProductInfo filter("co", "Product", "1", "c", "d", 10, "");
  DataModel::Objects::CProductInfo product;
  EXPECT_EQ(product.GetVersion(), nullptr);
  EXPECT_STREQ(product.GetShortName(), "");
  CCounter counter;
  product.GetEventProvider()->AddListener(&counter);
  product.CopyFrom(&filter);
  EXPECT_STREQ(product.GetShortName(), "Product");
  // The copy stored "Product" as a short name of its own, so renaming the product no longer
  // changes it.
  product.SetName("Other");
  EXPECT_STREQ(product.GetShortName(), "Product");
  EXPECT_STREQ(product.GetCompany(), "co");
  const int afterFirst = counter.count;
  EXPECT_GE(afterFirst, 3);
  DataModel::Objects::CProductInfo same(&product);
  // Taken just before the copy, so that only the notifications of this second CopyFrom are
  // measured.
  const int before = counter.count;
  product.CopyFrom(&same);
  EXPECT_GE(counter.count - before, 3) << "identical copies still notify";
}

TEST(CPackageInfo, NullTextsAreEmpty) {
  Plugin::CPackageInfo info(nullptr, nullptr, nullptr);
  EXPECT_STREQ(info.GetCompany(), "");
  EXPECT_STREQ(info.GetVariant(), "");
  Plugin::CPackageInfo other("a", "b", "c");
  info.CopyFrom(&other);
  EXPECT_STREQ(info.GetPackageName(), "b");
}

} // namespace
} // namespace Wicker::Audio::DSP
