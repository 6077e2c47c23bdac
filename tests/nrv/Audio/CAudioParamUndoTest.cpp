/*
 * Tests the undo history of parameter edits: which steps are kept, merged or dropped, and what
 * moving the history position does to the values. An edit is applied with a context that carries a
 * step's data, which records the change, and the data is then submitted to the history. Position 0
 * is the state before the oldest kept step, and position n is the state after n steps. A subclass
 * that logs the edit hooks checks which elements are reported and in what order.
 */
#include "Audio/Params/CAudioParamUndo.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

using audiotest::ConverterTree;
using audiotest::S;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamUndoData;

namespace {

struct UndoFixture {
    UndoFixture()
    {
        std::string error;
        // Three default values give group 0 three elements, so the tests can edit elements 0 to 2
        // without growing it.
        storable = tree.addDef("st", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-100"},
                                      {"max-values", "100"}, {"def-values", "0,0,0"}, {"is-storable", "true"}},
                               &error);
        EXPECT_EQ(error, "");
        // Neither storable nor persistent, so edits to it leave nothing in a step.
        plain = tree.addDef("pl", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-100"},
                                   {"max-values", "100"}, {"def-values", "0"}},
                            &error);
        EXPECT_EQ(error, "");
        // Marked persistent instead of storable, and its edits are recorded as well, which the
        // string test relies on.
        names = tree.addDef("nm", {{"element-size", "1"}, {"data-type", "string"}, {"converter", "text"},
                                   {"def-values", "L,R"}, {"is-persistent", "true"}},
                            &error);
        EXPECT_EQ(error, "");
        collector.setEnv(&env);
        a = collector.obtainParam(nrv::CTextString("a"));
        b = collector.obtainParam(nrv::CTextString("b"));
        p = collector.obtainParam(nrv::CTextString("p"));
        s = collector.obtainParam(nrv::CTextString("s"));
        a->setInfo(&storable->getInfo(), nullptr, nullptr);
        b->setInfo(&storable->getInfo(), nullptr, nullptr);
        p->setInfo(&plain->getInfo(), nullptr, nullptr);
        s->setInfo(&names->getInfo(), nullptr, nullptr);
        undo.setCollector(&collector);
        undo.setUndoCountMax(32);
    }
    /// One step setting element e of group g of param to v.
    CAudioParamUndoData* step(CAudioParam* param, int g, int e, double v, bool mergeable = false, int key = 0,
                              const char* name = "edit")
    {
        // The edit takes effect at once, but the history knows nothing of it until the caller
        // passes the returned data to submitUndoData. Keeping the two apart lets a test add a
        // second change to the same step or submit it to another history.
        auto* data = new CAudioParamUndoData(nrv::CTextString(name), mergeable, key);
        nrv::CAudioParamChangeContext context;
        context.undoData = data;
        CAudioParamChange c;
        c.group = g;
        c.first = e;
        c.count = 1;
        // Points at the by-value argument, so the change must be applied before this function
        // returns.
        c.values = &v;
        param->applyChange(c, nullptr, &context);
        return data;
    }
    ConverterTree tree;
    nrv::CAudioParamDef* storable = nullptr;
    nrv::CAudioParamDef* plain = nullptr;
    nrv::CAudioParamDef* names = nullptr;
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector collector;
    // Declared after the collector it points to, so it is destroyed first.
    nrv::CAudioParamUndo undo;
    CAudioParam *a = nullptr, *b = nullptr, *p = nullptr, *s = nullptr;
};

/// Records the edit hooks with the element's value when each runs.
class HookedUndo : public nrv::CAudioParamUndo {
public:
    void onParamEditBegin(CAudioParam* param, std::int32_t group, std::int32_t element) override
    {
        seen.push_back(entry("begin", param, group, element));
    }
    void onParamEditEnd(CAudioParam* param, std::int32_t group, std::int32_t element) override
    {
        seen.push_back(entry("end", param, group, element));
    }
    static std::string entry(const char* what, CAudioParam* param, std::int32_t group, std::int32_t element)
    {
        // The value is read while the hook runs, so the entry shows whether the step had already
        // been written. An entry looks like "begin b 0.1 at 7", for group 0, element 1 and value
        // 7.
        return std::string(what) + " " + S(param->getName()) + " " + std::to_string(group) + "." +
               std::to_string(element) + " at " + std::to_string(int(param->getValue(group, element, -1)));
    }
    std::vector<std::string> seen;
};

// The first name is the entry for the start of the history, so there is one name more than there
// are steps, and names[i] belongs to position i.
std::vector<std::string> history(nrv::CAudioParamUndo& undo, int* position)
{
    nrv::CTextStringArray names;
    undo.getHistory(names, *position);
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < names.count(); ++i)
        out.push_back(S(names[i]));
    return out;
}

} // namespace

TEST(CAudioParamUndo, CountMaxIsAtLeastFour)
{
    // A null attr leaves the attribute unset. That case and any value below 4 give 4, while larger
    // values are taken as they are.
    struct Case {
        const char* attr;
        int expected;
    };
    const Case cases[] = {{nullptr, 4}, {"0", 4}, {"3", 4}, {"4", 4}, {"32", 32}};
    ConverterTree tree;
    int n = 0;
    for (const Case& c : cases) {
        auto* undo = new nrv::CAudioParamUndo;
        if (c.attr)
            undo->setAttrText(nrv::CTextString("undo-count-max"), nrv::CTextString(c.attr), false);
        EXPECT_EQ(audiotest::message(undo->init()), "");
        EXPECT_EQ(undo->getUndoCountMax(), c.expected) << n++;
        delete undo;
    }
}

TEST(CAudioParamUndo, HistoryCountsAndTruncation)
{
    UndoFixture f;
    int position = -1;
    EXPECT_EQ(history(f.undo, &position), std::vector<std::string>{"Undo history start"});
    EXPECT_EQ(position, 0);
    // Non-storable parameters leave an empty step: dropped.
    f.undo.submitUndoData(f.step(f.p, 0, 0, 5));
    EXPECT_EQ(f.undo.getLength(), 0);
    // Submits s0 to s32, one more than the limit of 32. Step i sets the element to i, so once s0
    // has gone, position i is both the step named s<i> and the value i.
    for (int i = 0; i < 33; ++i)
        f.undo.submitUndoData(f.step(f.a, 0, 0, i, false, 0, ("s" + std::to_string(i)).c_str()));
    auto names = history(f.undo, &position);
    EXPECT_EQ(f.undo.getLength(), 32);
    EXPECT_EQ(position, 32);
    EXPECT_EQ(names[1], "s1"); // the oldest went
    f.undo.setHistoryPos(29, false);
    EXPECT_EQ(f.a->getValue(0, 0, -1), 29.0);
    // Submitting at position 29 discards the undone steps s30 to s32 before adding the new one, so
    // the length becomes 29 + 1 = 30.
    f.undo.submitUndoData(f.step(f.a, 0, 0, 77, false, 0, "new"));
    names = history(f.undo, &position);
    EXPECT_EQ(f.undo.getLength(), 30);
    EXPECT_EQ(position, 30);
    EXPECT_EQ(names.back(), "new");
}

TEST(CAudioParamUndo, UndoRedoAndOutOfRangeTargets)
{
    UndoFixture f;
    f.undo.submitUndoData(f.step(f.a, 0, 0, 1));
    f.undo.submitUndoData(f.step(f.b, 0, 1, 2));
    f.undo.submitUndoData(f.step(f.a, 0, 2, 3));
    // With three steps the valid positions are 0 to 3. Targets of -1 and 4 are ignored rather than
    // clamped, since clamping -1 to 0 would have undone everything.
    f.undo.setHistoryPos(-1, false);
    f.undo.setHistoryPos(4, false);
    EXPECT_EQ(f.a->getValue(0, 2, -1), 3.0);
    f.undo.setHistoryPos(0, false);
    EXPECT_EQ(f.a->getValue(0, 0, -1), 0.0);
    EXPECT_EQ(f.a->getValue(0, 2, -1), 0.0);
    EXPECT_EQ(f.b->getValue(0, 1, -1), 0.0);
    f.undo.setHistoryPos(3, false);
    EXPECT_EQ(f.a->getValue(0, 0, -1), 1.0);
    EXPECT_EQ(f.b->getValue(0, 1, -1), 2.0);
    EXPECT_EQ(f.a->getValue(0, 2, -1), 3.0);
    // Undo went to the audio side as pending changes too.
    nrv::CAudioParamPendingList list;
    // The audio side has its own copy of the values, and it follows only when the pending list is
    // taken and applied.
    f.collector.takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    EXPECT_EQ(f.a->audioValues().getValue(0, 2, -1), 3.0);
}

TEST(CAudioParamUndo, MergeableStepsFoldIntoOne)
{
    UndoFixture f;
    for (int i = 1; i <= 5; ++i)
        f.undo.submitUndoData(f.step(f.a, 0, 1, i * 10, true, 7));
    // All five edits share parameter, element and key, so each one folds into the step before it.
    EXPECT_EQ(f.undo.getLength(), 1);
    // Other parameter, other key, other element count: new steps.
    f.undo.submitUndoData(f.step(f.b, 0, 1, 1, true, 7));
    f.undo.submitUndoData(f.step(f.b, 0, 1, 2, true, 8));
    f.undo.submitUndoData(f.step(f.b, 0, 5, 3, true, 8)); // grows the group
    f.undo.submitUndoData(f.step(f.b, 1, 0, 4, true, 8)); // another group
    // The merged step plus four that could not merge. Writing element 5 grows the group from 3
    // elements to 6, which keeps that edit apart although parameter and key match the previous
    // step.
    EXPECT_EQ(f.undo.getLength(), 5);
    f.undo.setHistoryPos(0, false);
    EXPECT_EQ(f.a->getValue(0, 1, -1), 0.0);
    // Only the merged step is applied again. It goes from the value before the first edit, 0, to
    // that of the last, 50, and the values in between are lost.
    f.undo.setHistoryPos(1, false);
    EXPECT_EQ(f.a->getValue(0, 1, -1), 50.0);
}

TEST(CAudioParamUndo, StringStepsRestoreTextsThroughNewItems)
{
    UndoFixture f;
    nrv::CAudioParamData source;
    const double id = source.addString("Left");
    // Built by hand because the fixture's step() can write only numbers with the default format.
    auto* data = new CAudioParamUndoData(nrv::CTextString("rename"));
    nrv::CAudioParamChangeContext context;
    context.undoData = data;
    CAudioParamChange c;
    c.first = 0;
    c.count = 1;
    // The change must state the string format, as a change whose format differs from the storage's
    // is refused.
    c.format.dataType = nrv::CAudioParamFormat::kString;
    c.values = &id;
    c.data = &source;
    f.s->applyChange(c, nullptr, &context);
    f.undo.submitUndoData(data);
    // Looks up the element's id on every call, because undo and redo may put the text back as a
    // new item with another id.
    auto text = [&] {
        const auto& cur = f.s->currentValues();
        return S(cur.getData().getString(std::int32_t(cur.getGroupValues(0)[0])));
    };
    EXPECT_EQ(text(), "Left");
    f.undo.setHistoryPos(0, false);
    EXPECT_EQ(text(), "L");
    f.undo.setHistoryPos(1, false);
    EXPECT_EQ(text(), "Left");
    // A second undo shows that the step still has its texts after being applied in both
    // directions.
    f.undo.setHistoryPos(0, false);
    EXPECT_EQ(text(), "L");
}

// An applied step brackets each element it moved with the edit hooks, the
// old value still in place at the begin and the restored one at the end;
// an element the step wrote without moving it is left out, and a jump over
// several steps brackets each step in the order it is applied.
TEST(CAudioParamUndo, AppliedStepsBracketTheMovedElementsWithEditHooks)
{
    UndoFixture f;
    // This history takes the place of the fixture's own, which the test leaves empty. It is
    // declared after the fixture, so it is destroyed before the collector it uses.
    HookedUndo undo;
    undo.setCollector(&f.collector);
    undo.setUndoCountMax(8);
    CAudioParamUndoData* first = f.step(f.a, 0, 0, 5);
    nrv::CAudioParamChangeContext context;
    context.undoData = first;
    // Element 2 already holds 0, so this write becomes part of the first step without moving
    // anything, and no case below expects an entry "a 0.2".
    const double same = 0.0;
    CAudioParamChange unmoved;
    unmoved.first = 2;
    unmoved.count = 1;
    unmoved.values = &same;
    f.a->applyChange(unmoved, nullptr, &context);
    undo.submitUndoData(first);
    undo.submitUndoData(f.step(f.b, 0, 1, 7));
    ASSERT_EQ(undo.getLength(), 2);
    // The cases run in sequence from position 2, each starting where the last one ended. Undoing
    // both steps reports b before a, since the newest step is taken back first, and redoing them
    // reports a before b. The last case targets the current position, so no hook runs.
    const struct {
        const char* name;
        int target;
        std::vector<std::string> seen;
    } cases[] = {
        {"undo", 1, {"begin b 0.1 at 7", "end b 0.1 at 0"}},
        {"redo", 2, {"begin b 0.1 at 0", "end b 0.1 at 7"}},
        {"undo both", 0, {"begin b 0.1 at 7", "end b 0.1 at 0", "begin a 0.0 at 5", "end a 0.0 at 0"}},
        {"redo both", 2, {"begin a 0.0 at 0", "end a 0.0 at 5", "begin b 0.1 at 0", "end b 0.1 at 7"}},
        {"no move", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each move, so that only the hooks of this case are compared.
        undo.seen.clear();
        undo.setHistoryPos(c.target, false);
        EXPECT_EQ(undo.seen, c.seen);
    }
}
