/*
 * Drives CAudioParamFilter through a small subclass that doubles one source parameter into one
 * destination, and checks when the computation runs and what it leaves behind. init() takes the
 * collector and the parameter names, attach() makes the first run, and from then on a change
 * applied to the source recomputes the destination until the filter is deleted. A separate test
 * covers how a filter definition splits its src and dst attributes into names.
 */
#include "Audio/Params/CAudioParamFilter.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

using audiotest::ConverterTree;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamFilter;

namespace {

/// dst[e] = 2 × src[e]; with `pass` set the base's element form (no values).
class DoublingFilter : public CAudioParamFilter {
public:
    // This count and the one below are the numbers init() asks for; its messages quote them as
    // "required 1".
    std::uint32_t getSrcParamCount() const override { return 1; }
    std::uint32_t getDstParamCount() const override { return 1; }
    // The result is the number of values put into out. Returning 0 leaves out unwritten, and the
    // run then applies the destination's present values again, which listeners still see as an
    // update.
    std::uint32_t computeElement(const CLockSlot* sources, std::int32_t group, std::int32_t element, double* out) override
    {
        ++calls;
        if (pass)
            return 0;
        out[0] = 2.0 * sources[0].current->getValue(group, element, 0.0);
        return 1;
    }
    bool pass = false;
    int calls = 0;
};

class Counter : public nrv::CUpdateListener {
public:
    void onUpdate(const nrv::CUpdateRecord&) override { ++count; }
    int count = 0;
};

nrv::CTextStringArray names(std::initializer_list<const char*> list)
{
    nrv::CTextStringArray out;
    for (const char* n : list)
        out.add(nrv::CTextString(n));
    return out;
}

struct FilterFixture {
    // Both parameters share one info, so each starts with the elements 1, 2, 3 and accepts values
    // from -100 to 100. The largest result expected below, 80, lies inside that range.
    FilterFixture()
    {
        std::string error;
        def = tree.addDef("r", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-100"},
                                {"max-values", "100"}, {"def-values", "1,2,3"}},
                          &error);
        EXPECT_EQ(error, "");
        collector.setEnv(&env);
        src = collector.obtainParam(nrv::CTextString("band-count"));
        dst = collector.obtainParam(nrv::CTextString("freqs"));
        src->setInfo(&def->getInfo(), nullptr, nullptr);
        dst->setInfo(&def->getInfo(), nullptr, nullptr);
    }
    // Members are destroyed in reverse order, so the collector goes before the environment and the
    // tree that it and its parameters point to. Keep this order when adding members.
    ConverterTree tree;
    nrv::CAudioParamDef* def = nullptr;
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector collector;
    CAudioParam* src = nullptr;
    CAudioParam* dst = nullptr;
};

} // namespace

TEST(CAudioParamFilter, InitCountsTheNames)
{
    FilterFixture f;
    struct Case {
        nrv::CTextStringArray src, dst;
        const char* message;
    };
    // For either side no name is too few, one is enough and ten are too many; the exact upper
    // limit is not pinned here.
    const Case cases[] = {
        {names({}), names({"freqs"}), "Not enough source parameters 0 defined in the param filter (required 1)."},
        {names({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), names({"freqs"}),
         "Too many source parameters 10 defined in the param filter."},
        {names({"a"}), names({}), "Not enough destination parameters 0 defined in the param filter (required 1)."},
        {names({"a"}), names({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}),
         "Too many destination parameters 10 defined in the param filter."},
        {names({"band-count"}), names({"freqs"}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DoublingFilter filter;
        EXPECT_EQ(audiotest::message(filter.init(nullptr, &f.collector, c.src, c.dst)), c.message);
    }
}

TEST(CAudioParamFilter, AttachRunsOnceAndSourceChangesRecompute)
{
    FilterFixture f;
    auto* filter = new DoublingFilter;
    ASSERT_EQ(audiotest::message(filter->init(nullptr, &f.collector, names({"band-count"}), names({"freqs"}))), "");
    filter->attach();
    // The source has not been changed yet, so this value can only come from the run made by
    // attach(): its default 3 doubled.
    EXPECT_EQ(f.dst->getValue(0, 2, -1), 6.0);
    // The attach run is direct: the audio side already holds it.
    EXPECT_EQ(f.dst->audioValues().getValue(0, 1, -1), 4.0);
    const std::vector<double> v = {10, 20, 30, 40};
    CAudioParamChange c;
    c.count = 4;
    // Four values replace the three defaults. With truncate set the source ends after them, and
    // the destination follows to four elements, the last being 2 * 40 = 80.
    c.truncate = true;
    // The change only points at the vector, which must therefore stay alive for both applyChange()
    // calls.
    c.values = v.data();
    f.src->applyChange(c, nullptr, nullptr);
    EXPECT_EQ(f.dst->currentValues().getElementCount(0), 4);
    EXPECT_EQ(f.dst->getValue(0, 3, -1), 80.0);
    // Filter changes are never recorded for undo (a step on the source only).
    delete filter;
    f.src->applyChange(c, nullptr, nullptr); // detached: nothing runs, nothing crashes
}

TEST(CAudioParamFilter, BaseElementFormReappliesCurrentValues)
{
    FilterFixture f;
    auto* filter = new DoublingFilter;
    filter->pass = true;
    ASSERT_EQ(audiotest::message(filter->init(nullptr, &f.collector, names({"band-count"}), names({"freqs"}))), "");
    filter->attach();
    Counter counter;
    // The destination's address is the key listened to, so the one update expected is that of the
    // destination, not the source.
    counter.listen(&f.collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(f.dst)));
    const double v = 50;
    CAudioParamChange c;
    c.first = 1;
    c.count = 1;
    c.values = &v;
    // Doubling would turn the 50 into 100, but with pass set the destination's element 1 keeps its
    // default of 2.
    f.src->applyChange(c, nullptr, nullptr);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(f.dst->getValue(0, 1, -1), 2.0); // unchanged
    counter.listen(nullptr, 0);
    delete filter;
}

TEST(CAudioParamFilterDef, NameLists)
{
    struct Def : nrv::CAudioParamFilterDef {
        CAudioParamFilter* createFilter() override { return new DoublingFilter; }
    };
    struct Case {
        const char* src;
        const char* dst;
        const char* message;
    };
    // Empty pieces between commas are dropped. ",," therefore holds no name and is refused, and
    // "a, b,,c" gives three names.
    const Case cases[] = {{",,", "x", "No source parameters defined."},
                          {"a", "", "No destination parameters defined."},
                          {"a, b,,c", "d", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Def def;
        def.setAttrText(nrv::CTextString("src"), nrv::CTextString(c.src), false);
        def.setAttrText(nrv::CTextString("dst"), nrv::CTextString(c.dst), false);
        EXPECT_EQ(audiotest::message(def.init()), c.message);
        if (!*c.message) {
            ASSERT_EQ(def.getSrcNames().count(), 3u);
            EXPECT_EQ(audiotest::S(def.getSrcNames()[1]), " b"); // names are not trimmed
            // createFilter() returns a new object that the caller must delete.
            delete def.createFilter();
        }
    }
}
