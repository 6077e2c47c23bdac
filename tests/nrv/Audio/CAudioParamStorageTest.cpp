/*
 * Exercises the parameter storage, which keeps a format, a set of default elements and up to 32
 * groups of elements, with strings held as ids into an item table. Tests build a change, apply it,
 * and read back values, item counts or saved bytes. A format change has to come first, since it
 * sets the defaults and group 0 that later changes write into. The rest covers refused changes,
 * the item exchange of applyTaking, the saved byte layout, and growth inside reserved room.
 */
#include "Audio/Params/CAudioParamStorage.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using audiotest::Bytes;
using audiotest::message;
using audiotest::S;
using audiotest::VectorWriter;
using nrv::CAudioParamChange;
using nrv::CAudioParamFormat;
using nrv::CAudioParamStorage;

namespace {

// es is the number of values that make up one element; the other fields keep their defaults, which
// the load test reports as dtype 0.
CAudioParamFormat realFormat(int es = 1)
{
    CAudioParamFormat f;
    f.elementSize = es;
    return f;
}

CAudioParamFormat stringFormat()
{
    CAudioParamFormat f;
    f.dataType = CAudioParamFormat::kString;
    return f;
}

// The change only points into values and data, so both must outlive its use. A braced list is fine
// when apply is called in the same expression, but a change kept in a variable or table needs a
// named vector.
CAudioParamChange change(const CAudioParamFormat& f, int group, int first, const std::vector<double>& values,
                         bool truncate = false, const nrv::CAudioParamData* data = nullptr)
{
    CAudioParamChange c;
    c.group = group;
    c.first = first;
    // count is in elements, not values: the four values 3, 4, 5, 6 with an element size of 2 give
    // a count of 2.
    c.count = int(values.size()) / f.elementSize;
    c.truncate = truncate;
    c.format = f;
    c.values = values.empty() ? nullptr : values.data();
    c.data = data;
    return c;
}

/// A real storage with defaults d and group 0 holding n elements 100, 101, …
void fillReal(CAudioParamStorage& s, const std::vector<double>& d, int n)
{
    // The format change has to go first, because a storage without a format refuses changes to its
    // groups. It also fills group 0 with the defaults.
    s.apply(change(realFormat(), CAudioParamChange::kFormatGroup, 0, d));
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(100 + i);
    // Truncation is needed because group 0 already holds a copy of the defaults. With 21 defaults
    // and n = 16, a plain write would leave 21 elements instead of 16. A failed assertion here
    // leaves only this helper, not the calling test.
    ASSERT_TRUE(s.apply(change(realFormat(), 0, 0, v, true)));
}

// With group -1 all groups are written; otherwise only the given one, under a group count of 1.
// The bytes also serve as a snapshot for comparing two states. EXPECT is used because a gtest
// ASSERT cannot return from a function with a result.
std::vector<std::uint8_t> saved(const CAudioParamStorage& s, int group = -1)
{
    VectorWriter w;
    EXPECT_EQ(message(s.save(w, group)), "");
    return w.bytes;
}

nrv::CError* loadBytes(CAudioParamStorage& s, const std::vector<std::uint8_t>& bytes)
{
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    return s.load(r);
}

} // namespace

TEST(CAudioParamStorage, FormatChangeSetsDefaultsAndGroupZero)
{
    CAudioParamStorage s;
    EXPECT_EQ(s.getValue(0, 0, 42.0), 42.0); // no format: the fallback
    EXPECT_FALSE(s.apply(change(realFormat(), 0, 0, {1.0}))); // before a format: ignored
    // Three values with an element size of 1 become three default elements, and group 0 is created
    // as a copy of them.
    EXPECT_TRUE(s.apply(change(realFormat(), CAudioParamChange::kFormatGroup, 0, {1, 2, 3})));
    EXPECT_EQ(s.getGroupCount(), 1);
    EXPECT_EQ(s.getElementCount(0), 3);
    EXPECT_EQ(s.getDefaults().size(), 3u);
    EXPECT_EQ(s.getValue(0, 2, 0), 3.0);
}

TEST(CAudioParamStorage, GetValueFallsBackToDefaults)
{
    // With 21 defaults, element 20 is past the 16 stored ones and takes its own default, 20. With
    // 20 defaults there is none for element 20, so default element 0 is used and gives 0. Element
    // 3 is stored and gives 103. The caller's fallback of -1 must not appear once a format is set.
    struct Case {
        int defaults;
        int element;
        double expected;
    };
    // Group 0 has 16 elements (100..115); defaults are 0, 1, 2, …
    const Case cases[] = {{21, 20, 20.0}, {20, 20, 0.0}, {21, 3, 103.0}, {1, 99, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaults);
        CAudioParamStorage s;
        std::vector<double> d;
        for (int i = 0; i < c.defaults; ++i)
            d.push_back(i);
        fillReal(s, d, 16);
        EXPECT_EQ(s.getValue(0, c.element, -1.0), c.expected);
        // Group 5 is not stored, so the lookup goes straight to the defaults. The index is
        // replaced by 0 where it lies outside them, as in the cases with 20 defaults and with 1.
        EXPECT_EQ(s.getValue(5, c.element < int(d.size()) ? c.element : 0, -1.0),
                  d[c.element < int(d.size()) ? c.element : 0]);
    }
}

TEST(CAudioParamStorage, ApplyFillsGapsTruncatesAndGrows)
{
    // A write starting past the end first fills the gap from the defaults. Starting at element 6
    // of a group of four leaves 4 and 5 open; the defaults cover only elements 0 and 1, so both
    // take default 0, which is 7. Truncation ends the group right after the written elements, so
    // an empty write at element 1 keeps just element 0.
    struct Case {
        const char* name;
        int first;
        std::vector<double> values;
        bool truncate;
        std::vector<double> expected;
    };
    // Defaults 7, 8 (element size 1); group 0 holds 100, 101, 102, 103.
    const Case cases[] = {
        {"gap of defaults", 6, {9}, false, {100, 101, 102, 103, 7, 7, 9}},
        {"gap inside defaults", 1, {5}, false, {100, 5, 102, 103}},
        {"truncate", 0, {1, 2}, true, {1, 2}},
        {"grow", 3, {1, 2}, false, {100, 101, 102, 1, 2}},
        {"truncate empty", 1, {}, true, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioParamStorage s;
        fillReal(s, {7, 8}, 4);
        ASSERT_TRUE(s.apply(change(realFormat(), 0, c.first, c.values, c.truncate)));
        // Fetched after the apply, since growing a group can move its block and leave an earlier
        // pointer dangling.
        const double* g = s.getGroupValues(0);
        ASSERT_EQ(s.getElementCount(0), int(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(g[i], c.expected[i]) << i;
    }
    // Gap fill of element 16..19 before writing element 20 (defaults 0..20).
    CAudioParamStorage s;
    std::vector<double> d;
    for (int i = 0; i < 21; ++i)
        d.push_back(i * 10);
    fillReal(s, d, 16);
    ASSERT_TRUE(s.apply(change(realFormat(), 0, 20, {-1})));
    EXPECT_EQ(s.getElementCount(0), 21);
    // Here each gap element has a default of its own, so they get 160, 170, 180 and 190 rather
    // than four copies of default 0.
    for (int e = 16; e < 20; ++e)
        EXPECT_EQ(s.getGroupValues(0)[e], e * 10.0);
}

TEST(CAudioParamStorage, RefusedChangesLeaveTheStorageAlone)
{
    struct Case {
        const char* name;
        CAudioParamChange c;
    };
    // Named vectors are required because the changes in the table below keep pointers into them.
    static const std::vector<double> one = {1.0};
    static const std::vector<double> nan = {std::nan("")};
    // Differs from the storage's format in this one flag, which is enough for the change to be
    // refused.
    CAudioParamFormat other = realFormat();
    other.isSingleGroup = true;
    const Case cases[] = {
        {"other format", change(other, 0, 0, one)},
        {"group 32", change(realFormat(), 32, 0, one)},
        {"negative group", change(realFormat(), -1, 0, one)},
        {"negative first", change(realFormat(), 0, -1, one)},
        {"too many elements", change(realFormat(), 0, CAudioParamChange::kMaxElements, one)},
        {"NaN", change(realFormat(), 0, 0, nan)},
        {"NaN in format change", change(realFormat(), CAudioParamChange::kFormatGroup, 0, nan)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioParamStorage s;
        fillReal(s, {7}, 4);
        // Each case gets a fresh storage, and its saved bytes are compared before and after, so a
        // change that is refused halfway through would show up as a difference.
        const auto before = saved(s);
        EXPECT_FALSE(s.apply(c.c));
        EXPECT_EQ(saved(s), before);
        // The saved bytes carry groups only, so the defaults need a check of their own.
        EXPECT_EQ(s.getDefaults()[0], 7.0);
    }
    CAudioParamStorage s;
    fillReal(s, {7}, 4);
    // Group 31 is the highest one allowed, and writing it raises the group count from 1 to 32.
    EXPECT_TRUE(s.apply(change(realFormat(), 31, 0, one)));
    EXPECT_EQ(s.getGroupCount(), 32);
}

TEST(CAudioParamStorage, StringItemsAreOwnedOnceAndDroppedWithTheirElements)
{
    nrv::CAudioParamData source;
    std::vector<double> ids;
    // The texts are "0" to "15", so an element's text tells which source item it was copied from.
    for (int i = 0; i < 16; ++i)
        ids.push_back(source.addString(nrv::CTextString::fromInteger(i, 0, 10)));
    const std::vector<double> def = {double(source.addString("def"))};
    CAudioParamStorage s;
    ASSERT_TRUE(s.apply(change(stringFormat(), CAudioParamChange::kFormatGroup, 0, def, false, &source)));
    // Defaults item plus group 0's copy of it.
    EXPECT_EQ(s.getData().itemCount(), 2u);
    // Sixteen items for group 0 plus one for the defaults make 17. The copy of "def" that group 0
    // held is released when it is overwritten.
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 0, ids, true, &source)));
    EXPECT_EQ(s.getData().itemCount(), 17u);
    // Cutting the group to 8 elements must release the items of the other 8, which leaves 8 + 1 =
    // 9.
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 0, std::vector<double>(ids.begin(), ids.begin() + 8), true, &source)));
    EXPECT_EQ(s.getElementCount(0), 8);
    EXPECT_EQ(s.getData().itemCount(), 9u);
    EXPECT_EQ(S(s.getData().getString(std::int32_t(s.getGroupValues(0)[7]))), "7");
    // Gap fill copies the default's item per element.
    ASSERT_TRUE(s.apply(change(stringFormat(), 1, 2, {ids[3]}, false, &source)));
    // Writing at element 2 of the new group 1 creates elements 0 and 1 from the default, giving
    // three elements in all.
    EXPECT_EQ(s.getElementCount(1), 3);
    EXPECT_EQ(S(s.getData().getString(std::int32_t(s.getGroupValues(1)[0]))), "def");
    // The ids must differ although the texts are equal: were an item shared, releasing one element
    // would take the text away from the other.
    EXPECT_NE(s.getGroupValues(1)[0], s.getGroupValues(1)[1]);
    EXPECT_EQ(s.getData().itemCount(), 12u);
    // Dropping group 1 releases its three items, so the count goes from 12 back to 9.
    s.setGroupCount(1);
    EXPECT_EQ(s.getData().itemCount(), 9u);
    // An id that names no item of the change's data adds nothing.
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 8, {999}, false, &source)));
    EXPECT_EQ(s.getData().itemCount(), 9u);
    EXPECT_TRUE(s.getData().getString(std::int32_t(s.getGroupValues(0)[8])).empty());
}

// The audio side's form: where the elements hold items already, the
// change's items are exchanged in (the item tables keep their sizes, so
// nothing is allocated or freed) and the replaced ones leave with the
// change's table; anything else is an ordinary apply.
TEST(CAudioParamStorage, TakingApplyExchangesItemsWhereElementsHoldThem)
{
    nrv::CAudioParamData first;
    const std::vector<double> def = {double(first.addString("def"))};
    const std::vector<double> ab = {double(first.addString("a")), double(first.addString("b"))};
    CAudioParamStorage s;
    ASSERT_TRUE(s.apply(change(stringFormat(), CAudioParamChange::kFormatGroup, 0, def, false, &first)));
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 0, ab, true, &first)));
    ASSERT_EQ(s.getData().itemCount(), 3u); // the default's and both elements'

    struct Case {
        const char* label;
        int first;
        std::vector<const char*> texts;
        bool truncate;
        bool exchanged;                 ///< the change's table ends with the replaced texts
        std::vector<const char*> after; ///< group 0's texts
    };
    // All cases run on the one storage, so each starts from the texts the previous one left: a b,
    // then x y, x z, p q, p m n and finally t. Changing their order changes the expected results.
    const Case cases[] = {
        {"both elements", 0, {"x", "y"}, false, true, {"x", "y"}},
        {"the second one", 1, {"z"}, false, true, {"x", "z"}},
        {"a truncation to the stored end", 0, {"p", "q"}, true, true, {"p", "q"}},
        {"past the stored end", 1, {"m", "n"}, false, false, {"p", "m", "n"}},
        {"a truncation that drops elements", 0, {"t"}, true, false, {"t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nrv::CAudioParamData own;
        std::vector<double> ids;
        for (const char* t : c.texts)
            ids.push_back(own.addString(t));
        // The old texts are noted before the apply, as they are gone from the storage afterwards.
        // Elements past the stored end have nothing to replace and are skipped.
        std::vector<std::string> replaced;
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (int(k) + c.first < s.getElementCount(0))
                replaced.push_back(S(s.getData().getString(std::int32_t(s.getGroupValues(0)[c.first + int(k)]))));
        const std::uint32_t storedItems = s.getData().itemCount();
        // The same table is passed as the change's data and as the one to take from; the exchange
        // depends on the two being identical.
        ASSERT_TRUE(s.applyTaking(change(stringFormat(), 0, c.first, ids, c.truncate, &own), own));
        ASSERT_EQ(s.getElementCount(0), int(c.after.size()));
        for (std::size_t e = 0; e < c.after.size(); ++e)
            EXPECT_EQ(S(s.getData().getString(std::int32_t(s.getGroupValues(0)[e]))), c.after[e]) << e;
        if (c.exchanged) {
            EXPECT_EQ(s.getData().itemCount(), storedItems);
            // The ids stay valid but now name the replaced texts: after the first case, the ids
            // that named x and y give a and b.
            for (std::size_t k = 0; k < ids.size(); ++k)
                EXPECT_EQ(S(own.getString(std::int32_t(ids[k]))), replaced[k]) << k;
        } else {
            // Without an exchange the storage made its own copies, so the change's table still
            // holds its texts.
            for (std::size_t k = 0; k < ids.size(); ++k)
                EXPECT_EQ(S(own.getString(std::int32_t(ids[k]))), c.texts[k]) << k;
        }
    }

    // Real formats and a table that is not the change's own take the plain path.
    CAudioParamStorage r;
    fillReal(r, {7}, 2);
    nrv::CAudioParamData unused;
    ASSERT_TRUE(r.applyTaking(change(realFormat(), 0, 1, {5}), unused));
    EXPECT_EQ(r.getValue(0, 1, -1), 5);
    // The change's ids belong to other, so exchanging items with own would bring in the wrong
    // text. The storage has to copy "w" and leave other as it was.
    nrv::CAudioParamData other, own;
    const std::vector<double> w = {double(other.addString("w"))};
    own.addString("unrelated");
    ASSERT_TRUE(s.applyTaking(change(stringFormat(), 0, 0, w, false, &other), own));
    EXPECT_EQ(S(s.getData().getString(std::int32_t(s.getGroupValues(0)[0]))), "w");
    EXPECT_EQ(S(other.getString(std::int32_t(w[0]))), "w");
}

TEST(CAudioParamStorage, SaveAndLoadRoundTripByteForByte)
{
    CAudioParamStorage real;
    real.apply(change(realFormat(2), CAudioParamChange::kFormatGroup, 0, {1, 2}));
    // Four values make two elements, written at elements 1 and 2. Element 0 is a gap filled with
    // the default pair 1, 2, so group 2 ends with three elements.
    real.apply(change(realFormat(2), 2, 1, {3, 4, 5, 6}));
    const auto bytes = saved(real);
    CAudioParamStorage back;
    // The format must be set before loading, because load compares the one in the data with the
    // storage's own and does not adopt it.
    back.setFormat(realFormat(2));
    ASSERT_EQ(message(loadBytes(back, bytes)), "");
    EXPECT_EQ(saved(back), bytes);
    EXPECT_EQ(back.getGroupCount(), 3);
    EXPECT_EQ(back.getElementCount(2), 3);
    // One group saved alone.
    EXPECT_EQ(saved(real, 2), Bytes().u32(1).u32(2).u32(0).u32(1).u32(3).f64(1).f64(2).f64(3).f64(4).f64(5).f64(6).v);
    VectorWriter w;
    EXPECT_EQ(message(real.save(w, 7)), "Group 7 is not stored.");

    nrv::CAudioParamData source;
    const std::vector<double> ids = {double(source.addString("a")), double(source.addString("b"))};
    CAudioParamStorage text;
    text.apply(change(stringFormat(), CAudioParamChange::kFormatGroup, 0, {ids[0]}, false, &source));
    text.apply(change(stringFormat(), 1, 0, ids, false, &source));
    const auto textBytes = saved(text);
    CAudioParamStorage textBack;
    textBack.setFormat(stringFormat());
    ASSERT_EQ(message(loadBytes(textBack, textBytes)), "");
    // Equal bytes show that the texts and their order survive, although the loaded storage has an
    // item table of its own.
    EXPECT_EQ(saved(textBack), textBytes);
    EXPECT_EQ(S(textBack.getData().getString(std::int32_t(textBack.getGroupValues(1)[1]))), "b");
}

TEST(CAudioParamStorage, LoadRefusesBadDataSets)
{
    // A data set is a version, an element size, a data type and a group count, followed for each
    // group by an element count and its values. Counts are checked against the bytes left: 30
    // groups is within the limit of 32 but nothing follows, and 1000 elements would need 8000
    // bytes where 8 remain. The group count is read as signed, so 0xFFFFFFFF is reported as -1.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"version 2", Bytes().u32(2).u32(1).u32(0).u32(0).v, "Unsupported data set version 2."},
        {"element size 2", Bytes().u32(1).u32(2).u32(0).u32(0).v,
         "Unsupported storage format (esize=2, dtype=0; should be: esize=1, dtype=0)."},
        {"33 groups", Bytes().u32(1).u32(1).u32(0).u32(33).v, "Invalid group count 33."},
        {"negative groups", Bytes().u32(1).u32(1).u32(0).u32(0xFFFFFFFF).v, "Invalid group count -1."},
        {"groups beyond data", Bytes().u32(1).u32(1).u32(0).u32(30).v, "Group count 30 exceeds the data."},
        {"elements beyond data", Bytes().u32(1).u32(1).u32(0).u32(1).u32(1000).f64(1).v, "Invalid element count 1000."},
        {"NaN value", Bytes().u32(1).u32(1).u32(0).u32(1).u32(1).f64(std::nan("")).v, "Invalid parameter value."},
        {"truncated", Bytes().u32(1).u32(1).v, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioParamStorage s;
        s.setFormat(realFormat());
        const std::string m = message(loadBytes(s, c.bytes));
        // An asterisk accepts whatever error text comes back, as long as there is one.
        if (std::string(c.message) == "*")
            EXPECT_FALSE(m.empty());
        else
            EXPECT_EQ(m, c.message);
    }
}

// Reserved room holds a group's growth up to it in the block it has (a
// stored group grows at once, a later one when first made); beyond it the
// block moves.
TEST(CAudioParamStorage, ReservedElementsGrowNoBlock)
{
    CAudioParamStorage s;
    fillReal(s, {0.0}, 2);
    s.reserveElements(3);
    // The address is taken after reserving, because the reservation itself may move the block of a
    // stored group.
    const double* block = s.getGroupValues(0);
    ASSERT_TRUE(s.apply(change(realFormat(), 0, 2, {7.0})));
    EXPECT_EQ(s.getGroupValues(0), block);
    EXPECT_EQ(s.getElementCount(0), 3);
    EXPECT_EQ(s.getValue(0, 1, -1.0), 101.0);
    EXPECT_EQ(s.getValue(0, 2, -1.0), 7.0);

    s.setGroupCount(2);
    ASSERT_TRUE(s.apply(change(realFormat(), 1, 0, {1.0})));
    // Taken after the first write to group 1; the next two elements bring it to exactly the three
    // reserved.
    const double* later = s.getGroupValues(1);
    ASSERT_TRUE(s.apply(change(realFormat(), 1, 1, {2.0, 3.0})));
    EXPECT_EQ(s.getGroupValues(1), later);
    // The fourth element exceeds the reservation, so only the contents are checked here and not
    // the address.
    ASSERT_TRUE(s.apply(change(realFormat(), 1, 3, {4.0})));
    EXPECT_EQ(s.getElementCount(1), 4);
    EXPECT_EQ(s.getValue(1, 2, -1.0), 3.0);
}
