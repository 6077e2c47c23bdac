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

CAudioParamChange change(const CAudioParamFormat& f, int group, int first, const std::vector<double>& values,
                         bool truncate = false, const nrv::CAudioParamData* data = nullptr)
{
    CAudioParamChange c;
    c.group = group;
    c.first = first;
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
    s.apply(change(realFormat(), CAudioParamChange::kFormatGroup, 0, d));
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(100 + i);
    ASSERT_TRUE(s.apply(change(realFormat(), 0, 0, v, true)));
}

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
    EXPECT_TRUE(s.apply(change(realFormat(), CAudioParamChange::kFormatGroup, 0, {1, 2, 3})));
    EXPECT_EQ(s.getGroupCount(), 1);
    EXPECT_EQ(s.getElementCount(0), 3);
    EXPECT_EQ(s.getDefaults().size(), 3u);
    EXPECT_EQ(s.getValue(0, 2, 0), 3.0);
}

TEST(CAudioParamStorage, GetValueFallsBackToDefaults)
{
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
        EXPECT_EQ(s.getValue(5, c.element < int(d.size()) ? c.element : 0, -1.0),
                  d[c.element < int(d.size()) ? c.element : 0]);
    }
}

TEST(CAudioParamStorage, ApplyFillsGapsTruncatesAndGrows)
{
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
    for (int e = 16; e < 20; ++e)
        EXPECT_EQ(s.getGroupValues(0)[e], e * 10.0);
}

TEST(CAudioParamStorage, RefusedChangesLeaveTheStorageAlone)
{
    struct Case {
        const char* name;
        CAudioParamChange c;
    };
    static const std::vector<double> one = {1.0};
    static const std::vector<double> nan = {std::nan("")};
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
        const auto before = saved(s);
        EXPECT_FALSE(s.apply(c.c));
        EXPECT_EQ(saved(s), before);
        EXPECT_EQ(s.getDefaults()[0], 7.0);
    }
    CAudioParamStorage s;
    fillReal(s, {7}, 4);
    EXPECT_TRUE(s.apply(change(realFormat(), 31, 0, one)));
    EXPECT_EQ(s.getGroupCount(), 32);
}

TEST(CAudioParamStorage, StringItemsAreOwnedOnceAndDroppedWithTheirElements)
{
    nrv::CAudioParamData source;
    std::vector<double> ids;
    for (int i = 0; i < 16; ++i)
        ids.push_back(source.addString(nrv::CTextString::fromInteger(i, 0, 10)));
    const std::vector<double> def = {double(source.addString("def"))};
    CAudioParamStorage s;
    ASSERT_TRUE(s.apply(change(stringFormat(), CAudioParamChange::kFormatGroup, 0, def, false, &source)));
    // Defaults item plus group 0's copy of it.
    EXPECT_EQ(s.getData().itemCount(), 2u);
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 0, ids, true, &source)));
    EXPECT_EQ(s.getData().itemCount(), 17u);
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 0, std::vector<double>(ids.begin(), ids.begin() + 8), true, &source)));
    EXPECT_EQ(s.getElementCount(0), 8);
    EXPECT_EQ(s.getData().itemCount(), 9u);
    EXPECT_EQ(S(s.getData().getString(std::int32_t(s.getGroupValues(0)[7]))), "7");
    // Gap fill copies the default's item per element.
    ASSERT_TRUE(s.apply(change(stringFormat(), 1, 2, {ids[3]}, false, &source)));
    EXPECT_EQ(s.getElementCount(1), 3);
    EXPECT_EQ(S(s.getData().getString(std::int32_t(s.getGroupValues(1)[0]))), "def");
    EXPECT_NE(s.getGroupValues(1)[0], s.getGroupValues(1)[1]);
    EXPECT_EQ(s.getData().itemCount(), 12u);
    s.setGroupCount(1);
    EXPECT_EQ(s.getData().itemCount(), 9u);
    // An id that names no item of the change's data adds nothing.
    ASSERT_TRUE(s.apply(change(stringFormat(), 0, 8, {999}, false, &source)));
    EXPECT_EQ(s.getData().itemCount(), 9u);
    EXPECT_TRUE(s.getData().getString(std::int32_t(s.getGroupValues(0)[8])).empty());
}

TEST(CAudioParamStorage, SaveAndLoadRoundTripByteForByte)
{
    CAudioParamStorage real;
    real.apply(change(realFormat(2), CAudioParamChange::kFormatGroup, 0, {1, 2}));
    real.apply(change(realFormat(2), 2, 1, {3, 4, 5, 6}));
    const auto bytes = saved(real);
    CAudioParamStorage back;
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
    EXPECT_EQ(saved(textBack), textBytes);
    EXPECT_EQ(S(textBack.getData().getString(std::int32_t(textBack.getGroupValues(1)[1]))), "b");
}

TEST(CAudioParamStorage, LoadRefusesBadDataSets)
{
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
        if (std::string(c.message) == "*")
            EXPECT_FALSE(m.empty());
        else
            EXPECT_EQ(m, c.message);
    }
}
