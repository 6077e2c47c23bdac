#include "Wicker/DataModel/Objects/CCaptureParamToStringLink.h"

#include <gtest/gtest.h>

#include "Counter.h"
#include "ParamFixtures.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::MakeParam;

struct CTextLink {
  std::unique_ptr<CCaptureParam> source = MakeParam(-10, 10, 2.5);
  CCaptureString target{"none"};
  CCaptureParamToStringLink link;
  explicit CTextLink(bool triggerOnModify = false) {
    source->GetEditableInfo().SetUnit("dB");
    link.SetTriggerOnModify(triggerOnModify);
    link.SetTarget(&target);
    link.SetSource(source.get());
    link.SetEnabled(true);
  }
};

TEST(CCaptureParamToStringLink, WritesOwnTextAndUnit) {
  CTextLink l;
  EXPECT_STREQ(l.target.GetValue(), "2.50 dB");
  l.source->SetValue(-1);
  EXPECT_STREQ(l.target.GetValue(), "-1.00 dB");
}

TEST(CCaptureParamToStringLink, UnitChangeRewritesAtOnce) {
  CTextLink l;
  l.source->GetEditableInfo().SetUnit("%");
  EXPECT_STREQ(l.target.GetValue(), "2.50 %");
}

TEST(CCaptureParamToStringLink, TriggerOnModifyWritesOnFirstChange) {
  CTextLink l(true);
  EXPECT_STREQ(l.target.GetValue(), "none");
  l.link.GetConverter().SetTemplate("{value}");
  EXPECT_STREQ(l.target.GetValue(), "none");
  l.source->SetValue(3);
  EXPECT_STREQ(l.target.GetValue(), "3.0");
}

TEST(CCaptureParamToStringLink, TemplateChangeRewritesWhileDisabled) {
  CTextLink l;
  l.link.SetEnabled(false);
  l.link.GetConverter().SetTemplate("[{value} {unit}] {other}");
  EXPECT_STREQ(l.target.GetValue(), "[2.5 dB] {other}");
}

} // namespace
} // namespace Wicker::DataModel::Objects
