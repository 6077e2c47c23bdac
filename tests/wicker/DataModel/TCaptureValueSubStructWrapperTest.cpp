// One member of a structure property as a parameter: read, and written by
// reading, replacing and writing back the whole structure.

#include <gtest/gtest.h>

#include <limits>

#include "Counter.h"
#include "Wicker/DataModel/TCaptureValueSubStructWrapper.h"

namespace Wicker::DataModel {
namespace {

using Core::C2DPoint;
using Core::C2DSize;
using Objects::CParamInfo;
using Objects::IConstParamInfo;
using Testing::CCounter;

// Offers its size only as a whole structure, so changing one member means reading both and writing
// both back. The position has a getter but no setter, which suits the read-only wrapper.
class CCell {
public:
  C2DSize GetSize() const { return size; }
  void SetSize(const C2DSize& s) {
    size = s;
    ++writes;
  }
  C2DPoint GetPosition() const { return position; }
  C2DSize size{100, 50};
  C2DPoint position{3, 4};
  int writes = 0;
};

using CSizeMember = TCaptureValueSubStructWrapper<CCell, IConstParamInfo, CParamInfo, C2DSize, int, int>;
using CPositionMember = TConstCaptureValueSubStructWrapper<CCell, IConstParamInfo, CParamInfo, C2DPoint, int>;

TEST(TCaptureValueSubStructWrapper, WritesOneMemberKeepsTheOther) {
  struct Case {
    bool second;
    double in;
    C2DSize out;
  };
  // Fractions are cut towards zero: 80.9 gives 80 and -2.9 gives -2, not -3. A value too large for
  // int stops at 2147483647, and NaN keeps the old height of 50. A plain cast would be undefined
  // for the last two.
  const Case cases[] = {
      {true, 80.9, {100, 80}},
      {false, -2.9, {-2, 50}},
      {false, 1e12, {2147483647, 50}},
      {true, std::numeric_limits<double>::quiet_NaN(), {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    CCell cell;
    // The conversions name the function type on both sides, because the conditional operator gives
    // the compiler no target type from which to choose among functions of one name.
    const CSizeMember::TMemberGetter read = c.second ? CSizeMember::TMemberGetter(&ReadSecondMember)
                                                     : CSizeMember::TMemberGetter(&ReadFirstMember);
    const CSizeMember::TMemberSetter write = c.second ? CSizeMember::TMemberSetter(&WriteSecondMember)
                                                      : CSizeMember::TMemberSetter(&WriteFirstMember);
    CSizeMember member(&cell, &CCell::GetSize, &CCell::SetSize, read, write, nullptr, nullptr);
    CCounter changed(member.GetValueChangedEvent());
    member.SetValue(c.in);
    EXPECT_EQ(cell.size, c.out);
    EXPECT_EQ(member.GetValue(), static_cast<double>(c.second ? c.out.GetHeight() : c.out.GetWidth()));
    // No owner event is given, so the wrapper fires its own, even when NaN leaves the size
    // unchanged.
    EXPECT_EQ(changed.count, 1);
  }
}

TEST(TCaptureValueSubStructWrapper, ReadOnlyMemberAndNullOwner) {
  CCell cell;
  CPositionMember y(&cell, &CCell::GetPosition, &ReadSecondMember, nullptr, nullptr);
  EXPECT_EQ(y.GetValue(), 4.0);
  // Changes the cell directly; the wrapper must read it anew on each call to show -7.
  cell.position = C2DPoint(0, -7);
  EXPECT_EQ(y.GetValue(), -7.0);
  // With no owner the write of 5 goes nowhere, and reading falls back to the description's default
  // of 12.
  CSizeMember orphan(nullptr, &CCell::GetSize, &CCell::SetSize, &ReadFirstMember, &WriteFirstMember, nullptr, nullptr);
  orphan.GetEditableInfo().SetDefault(12);
  orphan.SetValue(5);
  EXPECT_EQ(orphan.GetValue(), 12.0);
  // Declared before the wrapper and the counter that use it, so it is destroyed after them. The
  // cell never fires it, which is why the count stays 0 although the width becomes 9.
  Core::CEventProvider ownerEvent;
  CSizeMember supplied(&cell, &CCell::GetSize, &CCell::SetSize, &ReadFirstMember, &WriteFirstMember, &ownerEvent,
                       nullptr);
  CCounter changed(supplied.GetValueChangedEvent());
  supplied.SetValue(9);
  EXPECT_EQ(changed.count, 0); // the owner's event is the owner's to fire
  EXPECT_EQ(cell.size.GetWidth(), 9);
}

} // namespace
} // namespace Wicker::DataModel
