/*
 * Checks when a newer change of a parameter can be folded into one that is still pending, and what
 * the result holds. merge() joins two changes directly, mergeLast() looks through a list for a
 * change of the given parameter to join with, and mergeList() moves a whole batch over, folding
 * what fits and appending the rest. Newer values replace older ones where the ranges overlap, and
 * the order around changes of the format group has to be kept.
 */
#include "Audio/Params/CAudioParamPendingChange.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using nrv::CAudioParamChange;
using nrv::CAudioParamPendingChange;
using nrv::CAudioParamPendingList;

namespace {

// Made-up addresses with no object behind them. They serve as identities to compare, so they must
// never be dereferenced.
nrv::CAudioParam* const kP = reinterpret_cast<nrv::CAudioParam*>(0x1000);
nrv::CAudioParam* const kQ = reinterpret_cast<nrv::CAudioParam*>(0x2000);

// The change returned only points into v, so v must stay alive while the values are in use. The
// count is in elements: four values with es 2 make a count of 2.
CAudioParamChange realChange(int group, int first, const std::vector<double>& v, bool truncate = false, int es = 1)
{
    CAudioParamChange c;
    c.group = group;
    c.first = first;
    c.count = int(v.size()) / es;
    c.truncate = truncate;
    c.format.elementSize = es;
    c.values = v.empty() ? nullptr : v.data();
    return c;
}

std::vector<double> valuesOf(const CAudioParamPendingChange& p)
{
    return std::vector<double>(p.change.values, p.change.values + p.change.count * p.change.format.elementSize);
}

} // namespace

TEST(CAudioParamPendingChange, MergeCases)
{
    struct Case {
        const char* name;
        int first;
        std::vector<double> pending;
        int cFirst;
        std::vector<double> c;
        bool truncate;
        bool merged;
        int resultFirst;
        std::vector<double> result;
        bool resultTruncate;
    };
    // Ranges merge when they overlap or touch. Pending 0 to 3 and newer 2 to 5 give 1, 2 from the
    // old and 12 to 15 from the new; a newer start at 3 after a pending end at 2 leaves a gap and
    // is refused. A truncating change also ends the group: 22 at element 2 discards the old 3 to
    // 7, and 10 at element 0 discards pending 2 to 4 despite the gap.
    const Case cases[] = {
        {"overlap after", 0, {1, 2, 3, 4}, 2, {12, 13, 14, 15}, false, true, 0, {1, 2, 12, 13, 14, 15}, false},
        {"overlap before", 2, {2, 3}, 0, {10, 11, 12}, false, true, 0, {10, 11, 12, 3}, false},
        {"touching after", 0, {1, 2}, 2, {12, 13}, false, true, 0, {1, 2, 12, 13}, false},
        {"gap after", 0, {1, 2}, 3, {13, 14}, false, false, 0, {1, 2}, false},
        {"touching before", 3, {3, 4}, 1, {11, 12}, false, true, 1, {11, 12, 3, 4}, false},
        {"gap before", 4, {4}, 1, {11, 12}, false, false, 4, {4}, false},
        {"truncating after", 0, {0, 1, 2, 3, 4, 5, 6, 7}, 2, {22}, true, true, 0, {0, 1, 22}, true},
        {"truncating before", 2, {2, 3, 4}, 0, {10}, true, true, 0, {10}, true},
        {"covering", 2, {2, 3}, 1, {11, 12, 13, 14}, false, true, 1, {11, 12, 13, 14}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioParamPendingChange p(kP, realChange(0, c.first, c.pending));
        const auto newer = realChange(0, c.cFirst, c.c, c.truncate);
        EXPECT_EQ(p.merge(newer), c.merged);
        // In refused rows the expected result repeats the pending change, so these checks also
        // prove that a failed merge alters nothing.
        EXPECT_EQ(p.change.first, c.resultFirst);
        EXPECT_EQ(valuesOf(p), c.result);
        EXPECT_EQ(p.change.truncate, c.resultTruncate);
    }
    // Another element size or data type never merges.
    CAudioParamPendingChange p(kP, realChange(0, 0, {1, 2}));
    EXPECT_FALSE(p.merge(realChange(0, 0, {1, 2}, false, 2)));
    auto text = realChange(0, 0, {1});
    text.format.dataType = nrv::CAudioParamFormat::kString;
    EXPECT_FALSE(p.merge(text));
}

// String values are ids into the data object that comes with a change, so a merge has to carry the
// texts over and drop those no longer referred to.
TEST(CAudioParamPendingChange, StringMergesKeepOnlyTheirOwnItems)
{
    nrv::CAudioParamData source;
    std::vector<double> ids;
    for (const char* s : {"a", "b", "c", "d"})
        ids.push_back(source.addString(s));
    auto c = realChange(0, 0, ids);
    c.format.dataType = nrv::CAudioParamFormat::kString;
    c.data = &source;
    CAudioParamPendingChange p(kP, c);
    EXPECT_EQ(p.data.itemCount(), 4u);
    nrv::CAudioParamData other;
    const std::vector<double> newer = {double(other.addString("X")), double(other.addString("Y"))};
    auto d = realChange(0, 1, newer);
    d.format.dataType = nrv::CAudioParamFormat::kString;
    d.data = &other;
    ASSERT_TRUE(p.merge(d));
    // X and Y replace b and c at elements 1 and 2. The replaced texts go, so there are 4 items and
    // not 6.
    EXPECT_EQ(p.data.itemCount(), 4u);
    std::string joined;
    for (double id : valuesOf(p))
        joined += audiotest::S(p.data.getString(int(id)));
    EXPECT_EQ(joined, "aXYd");
    // Truncating from element 0 leaves just X and Y, and the items of a and d disappear with their
    // values.
    d.truncate = true;
    d.first = 0;
    ASSERT_TRUE(p.merge(d));
    EXPECT_EQ(p.data.itemCount(), 2u);
}

TEST(CAudioParamPendingList, MergeLastAndDefaultGroupBarrier)
{
    CAudioParamPendingList list;
    list.add(new CAudioParamPendingChange(kP, realChange(0, 0, {1})));
    list.add(new CAudioParamPendingChange(kQ, realChange(0, 0, {5})));
    // The change of kQ was added later, yet the one of kP is still found: the search goes by
    // parameter, not by the end of the list.
    EXPECT_TRUE(list.mergeLast(kP, realChange(0, 1, {2})));
    EXPECT_FALSE(list.mergeLast(kP, realChange(1, 0, {2}))); // another group
    EXPECT_FALSE(list.mergeLast(kP, realChange(CAudioParamChange::kFormatGroup, 0, {2})));
    EXPECT_EQ(list.count(), 2u);
    // A format-group change now stands behind kP's group 0 change. Folding the 3 into the older
    // entry would move it ahead of that change, so the merge is refused. Entries of kQ are not
    // held back.
    list.add(new CAudioParamPendingChange(kP, realChange(CAudioParamChange::kFormatGroup, 0, {9})));
    EXPECT_FALSE(list.mergeLast(kP, realChange(0, 0, {3})));
    EXPECT_TRUE(list.mergeLast(kQ, realChange(0, 0, {6})));
    EXPECT_EQ(valuesOf(*list.head), (std::vector<double>{1, 2}));
}

TEST(CAudioParamPendingList, MergeListFoldsAndAppends)
{
    CAudioParamPendingList target, batch;
    target.add(new CAudioParamPendingChange(kP, realChange(0, 0, {1, 2})));
    batch.add(new CAudioParamPendingChange(kP, realChange(0, 1, {20})));
    batch.add(new CAudioParamPendingChange(kP, realChange(CAudioParamChange::kFormatGroup, 0, {7})));
    batch.add(new CAudioParamPendingChange(kP, realChange(0, 0, {8})));
    batch.add(new CAudioParamPendingChange(kP, realChange(0, 1, {9})));
    batch.add(new CAudioParamPendingChange(kQ, realChange(3, 0, {4})));
    // The 20 folds into the target and makes {1, 20}. The 7 is appended and acts as a barrier, so
    // the 8 needs an entry of its own, into which the 9 then folds. With kQ's 4 that makes four
    // entries, and the batch ends up empty.
    target.mergeList(batch);
    EXPECT_TRUE(batch.empty());
    ASSERT_EQ(target.count(), 4u);
    EXPECT_EQ(valuesOf(*target.head), (std::vector<double>{1, 20}));
    EXPECT_EQ(target.head->next->change.group, CAudioParamChange::kFormatGroup);
    EXPECT_EQ(valuesOf(*target.head->next->next), (std::vector<double>{8, 9}));
    EXPECT_EQ(target.tail->parameter, kQ);

    CAudioParamPendingList empty;
    empty.mergeList(target);
    EXPECT_EQ(empty.count(), 4u);
    CAudioParamPendingList more;
    more.add(new CAudioParamPendingChange(kQ, realChange(3, 0, {5})));
    // append() does not fold: the 5 has the same parameter, group and position as kQ's last entry,
    // but the count still rises to five.
    empty.append(more);
    EXPECT_EQ(empty.count(), 5u);
    EXPECT_TRUE(more.empty());
}
