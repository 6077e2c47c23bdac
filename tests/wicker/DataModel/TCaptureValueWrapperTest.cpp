// Value wrappers: conversions both ways, own and supplied events, capture
// forwarding, null owners, and the text value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Counter.h"
#include "Wicker/DataModel/CCaptureText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"

namespace Wicker::DataModel {
namespace {

using Objects::CParamInfo;
using Objects::CStringInfo;
using Objects::IConstParamInfo;
using Objects::IConstStringInfo;
using Testing::CCounter;
// NaN compares unequal to everything, itself included, so the tests look for an untouched owner
// and not for a NaN coming back.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class EAlign { kLeft, kCenter, kRight };

// Owner reached through member-function pointers. SetFlag and SetCount raise writes, which tells a
// skipped write from a write of the same value; the other setters leave it alone.
class COwner {
public:
  bool GetFlag() const { return flag; }
  void SetFlag(bool v) {
    flag = v;
    ++writes;
  }
  int GetCount() const { return count; }
  void SetCount(int v) {
    count = v;
    ++writes;
  }
  EAlign GetAlign() const { return align; }
  // Takes an int while GetAlign returns EAlign, which is why CAlign names two different value
  // types.
  void SetAlign(int v) { align = static_cast<EAlign>(v); }
  float GetOpacity() const { return opacity; }
  void SetOpacity(float v) { opacity = v; }
  const char* GetTitle() const { return title.c_str(); }
  void SetTitle(const char* v) { title = v == nullptr ? "" : v; }

  bool flag = false;
  int count = 0;
  EAlign align = EAlign::kLeft;
  float opacity = 0.5f;
  std::string title = "main";
  int writes = 0;
};

using CFlag = TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, bool, bool>;
using CCount = TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, int, int>;
using CAlign = TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, EAlign, int>;
using COpacity = TCaptureValueWrapper<COwner, IConstParamInfo, CParamInfo, float, float>;
using CTitle = TCaptureValueWrapper<COwner, IConstStringInfo, CStringInfo, const char*, const char*>;

TEST(TCaptureValueWrapper, BoolConversions) {
  struct Case {
    double in;
    bool stored;
    bool written;
  };
  // Zero of either sign is false. 1e-300 stays true because it is tested as a double; narrowed to
  // float it would become 0. NaN must not be written at all.
  const Case cases[] = {{0.5, true, true},   {-1.0, true, true}, {0.0, false, true},
                        {-0.0, false, true}, {1e-300, true, true}, {kNaN, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    COwner owner;
    // Starting from the opposite value makes a lost write visible: for 0.0 the flag begins as true
    // and has to end as false.
    owner.flag = !c.stored;
    CFlag wrapper(&owner, &COwner::GetFlag, &COwner::SetFlag, nullptr, nullptr);
    wrapper.SetValue(c.in);
    EXPECT_EQ(owner.writes, c.written ? 1 : 0);
    if (c.written) {
      EXPECT_EQ(wrapper.GetValue(), c.stored ? 1.0 : 0.0);
    }
  }
}

TEST(TCaptureValueWrapper, IntegerConversionsTruncateAndSaturate) {
  struct Case {
    double in;
    int out;
  };
  // Fractions are cut toward zero, so -2.9 gives -2 where rounding down would give -3. A plain
  // cast of 1e12 to int is undefined, hence the expected stop at the int limits.
  const Case cases[] = {{2.9, 2},   {-2.9, -2}, {0.99, 0}, {-0.99, 0}, {7.0, 7},
                        {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    COwner owner;
    CCount wrapper(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr);
    wrapper.SetValue(c.in);
    EXPECT_EQ(owner.count, c.out);
    EXPECT_EQ(wrapper.GetValue(), static_cast<double>(c.out));
  }
  COwner owner;
  owner.count = 5;
  CCount wrapper(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr);
  wrapper.SetValue(kNaN);
  EXPECT_EQ(owner.count, 5);
  EXPECT_EQ(owner.writes, 0);
}

TEST(TCaptureValueWrapper, EnumerationReadExactlyWrittenAsInt) {
  COwner owner;
  CAlign wrapper(&owner, &COwner::GetAlign, &COwner::SetAlign, nullptr, nullptr);
  // 2.7 is cut to 2 before SetAlign casts it, which makes it kRight.
  wrapper.SetValue(2.7);
  EXPECT_EQ(owner.align, EAlign::kRight);
  EXPECT_EQ(wrapper.GetValue(), 2.0);
}

TEST(TCaptureValueWrapper, FloatWidenedAndRounded) {
  COwner owner;
  COpacity wrapper(&owner, &COwner::GetOpacity, &COwner::SetOpacity, nullptr, nullptr);
  EXPECT_EQ(wrapper.GetValue(), 0.5);
  wrapper.SetValue(0.1);
  EXPECT_EQ(owner.opacity, 0.1f);
  // 0.1 has no exact binary form, so what comes back is the nearest float widened to double,
  // slightly off the 0.1 written.
  EXPECT_EQ(wrapper.GetValue(), static_cast<double>(0.1f));
  // 1e300 is far past the float range of about 3.4e38 and has to stop at the largest float instead
  // of becoming infinity.
  wrapper.SetValue(1e300);
  EXPECT_EQ(owner.opacity, std::numeric_limits<float>::max());
  wrapper.SetValue(-1e300);
  EXPECT_EQ(owner.opacity, -std::numeric_limits<float>::max());
}

TEST(TCaptureValueWrapper, OwnEventFiresOnEveryWriteSuppliedNever) {
  COwner owner;
  CCount own(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr);
  CCounter ownChanged(own.GetValueChangedEvent());
  own.SetValue(1);
  // This write changes nothing yet still fires: the old value is not compared.
  own.SetValue(1);
  EXPECT_EQ(ownChanged.count, 2);

  Core::CEventProvider ownerEvent;
  // With a supplied event, announcing changes is left to whoever owns that event. Nobody raises it
  // here, so the counter stays at 0 although the 3 arrives.
  CCount supplied(&owner, &COwner::GetCount, &COwner::SetCount, &ownerEvent, nullptr);
  EXPECT_EQ(supplied.GetValueChangedEvent(), static_cast<Core::IEventProvider*>(&ownerEvent));
  CCounter suppliedChanged(supplied.GetValueChangedEvent());
  supplied.SetValue(3);
  EXPECT_EQ(suppliedChanged.count, 0);
  EXPECT_EQ(owner.count, 3);
}

TEST(TCaptureValueWrapper, CaptureOwnOrSupplied) {
  COwner owner;
  CCount own(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr);
  CCounter begins(own.GetBeginCaptureEvent());
  CCounter ends(own.GetEndCaptureEvent());
  own.BeginCapture();
  own.BeginCapture();
  // Captures do not nest: the second begin was swallowed, and this single end closes the capture.
  own.EndCapture();
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(ends.count, 1);

  Core::CCapture control;
  CCount supplied(&owner, &COwner::GetCount, &COwner::SetCount, nullptr, &control);
  supplied.BeginCapture();
  EXPECT_TRUE(control.IsCapturing());
  EXPECT_TRUE(supplied.IsCapturing());
  EXPECT_EQ(supplied.GetBeginCaptureEvent(), control.GetBeginCaptureEvent());
}

TEST(TCaptureValueWrapper, NullOwnerReadsDefaultAndWritesNothing) {
  CCount param(nullptr, &COwner::GetCount, &COwner::SetCount, nullptr, nullptr);
  param.GetEditableInfo().SetDefault(4.0);
  EXPECT_EQ(param.GetValue(), 4.0);
  CCounter changed(param.GetValueChangedEvent());
  // Nothing can be stored without an owner, but the changed event fires all the same, so a
  // listener must not take it as proof of a new value.
  param.SetValue(9.0);
  EXPECT_EQ(param.GetValue(), 4.0);
  EXPECT_EQ(changed.count, 1);
  CTitle text(nullptr, &COwner::GetTitle, &COwner::SetTitle, nullptr, nullptr);
  ASSERT_NE(text.GetValue(), nullptr);
  EXPECT_STREQ(text.GetValue(), "");
}

TEST(TCaptureValueWrapper, TextPassesOwnersPointer) {
  COwner owner;
  CTitle text(&owner, &COwner::GetTitle, &COwner::SetTitle, nullptr, nullptr);
  // Compares addresses, not characters: the wrapper hands out the owner's own buffer, which is
  // good only until title changes.
  EXPECT_EQ(text.GetValue(), owner.title.c_str());
  text.SetValue("other");
  EXPECT_EQ(owner.title, "other");
  // Reached through the data-model face.
  ICaptureString* face = &text;
  EXPECT_STREQ(face->GetValue(), "other");
}

TEST(CCaptureText, CopiesAndFiresOnEverySet) {
  CCaptureText text(nullptr);
  EXPECT_STREQ(text.GetValue(), "");
  CCounter changed(text.GetValueChangedEvent());
  text.SetValue("a");
  text.SetValue("a");
  // Null is stored as empty text and counts as a set, as the repeated "a" does, which makes three
  // events.
  text.SetValue(nullptr);
  EXPECT_EQ(changed.count, 3);
  EXPECT_STREQ(text.GetValue(), "");
  CCounter begins(text.GetBeginCaptureEvent());
  text.EndCapture();
  text.BeginCapture();
  text.BeginCapture();
  EXPECT_EQ(begins.count, 1);
}

} // namespace
} // namespace Wicker::DataModel
