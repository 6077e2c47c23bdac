/*
 * Checks how a parameter stores, clamps, saves, loads, resets and reverts its grouped element
 * values, and what its listener, undo data and audio side receive. ValuesFixture hangs a real and
 * a string parameter on one collector; set() sends a list of values through applyChange, and
 * Recorder reduces the collector's updates to group, first and count. Elements that are not stored
 * read as the default for their index, so the tests check element counts as well as values. A test
 * that checks announcements starts listening after its set-up changes, so that only the calls
 * under test are recorded.
 */
#include "Audio/Params/CAudioParam.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamUndoData.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <memory>

using audiotest::ConverterTree;
using audiotest::S;
using nrv::CAudioParam;
using nrv::CAudioParamChange;

namespace {

class Recorder : public nrv::CUpdateListener {
public:
    void onUpdate(const nrv::CUpdateRecord& record) override
    {
        // The cast has no run-time check, so this listener may only be attached where the sender
        // is a CAudioParamUpdate. The three numbers are copied during the call, so the list does
        // not depend on how long the record or its change lives.
        const auto* u = static_cast<const nrv::CAudioParamUpdate*>(record.sender);
        seen.push_back({u->change->group, u->change->first, u->change->count});
    }
    // Comparing whole vectors of these makes a test fail on a wrong order or an extra
    // announcement, not only on wrong numbers.
    struct Seen {
        int group, first, count;
        bool operator==(const Seen& o) const { return group == o.group && first == o.first && count == o.count; }
    };
    std::vector<Seen> seen;
};

struct ValuesFixture {
    ValuesFixture()
    {
        std::string error;
        // Later expectations rest on these numbers: a loaded 1000 becomes 100, element 3 reads 4
        // when it is not stored, and index 8 is the first free place after the eight defaults.
        realDef = tree.addDef("r", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-100"},
                                    {"max-values", "100"}, {"def-values", "1,2,3,4,5,6,7,8"}, {"is-storable", "true"}},
                              &error);
        EXPECT_EQ(error, "");
        textDef = tree.addDef("t", {{"element-size", "1"}, {"data-type", "string"}, {"converter", "text"},
                                    {"def-values", "Default"}, {"is-storable", "true"}},
                              &error);
        EXPECT_EQ(error, "");
        collector.setEnv(&env);
        real = collector.obtainParam(nrv::CTextString("plugin.r"));
        text = collector.obtainParam(nrv::CTextString("plugin.t"));
        real->setInfo(&realDef->getInfo(), nullptr, nullptr);
        text->setInfo(&textDef->getInfo(), nullptr, nullptr);
    }
    // The parameter's address, widened to 64 bits, is the id the recorder listens for at the
    // collector.
    void listen(CAudioParam* p) { recorder.listen(&collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    // With truncate left on, the group ends after the last value sent: four zeros sent to an
    // eight-element group leave four elements.
    void set(CAudioParam* p, int g, int first, std::vector<double> v, bool truncate = true)
    {
        CAudioParamChange c;
        c.group = g;
        c.first = first;
        c.count = int(v.size());
        c.truncate = truncate;
        // The pointer goes into the by-value vector and is good only until this function returns.
        // For an empty list count is 0 and the pointer may be null, so the count must be looked at
        // first.
        c.values = v.data();
        p->applyChange(c, nullptr, nullptr);
    }
    // The body runs before any member is destroyed, so the recorder lets go of the collector while
    // both still exist.
    ~ValuesFixture() { recorder.listen(nullptr, 0); }
    // Members are destroyed in reverse order: declared first, the tree that produced realDef and
    // textDef outlasts the collector and its parameters.
    ConverterTree tree;
    nrv::CAudioParamDef* realDef = nullptr;
    nrv::CAudioParamDef* textDef = nullptr;
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector collector;
    CAudioParam* real = nullptr;
    CAudioParam* text = nullptr;
    Recorder recorder;
};

} // namespace

TEST(CAudioParamValues, SettersRespectTheDataType)
{
    ValuesFixture f;
    f.listen(f.real);
    // A string sent to a real parameter is dropped without an announcement, which is why the
    // recorder listens before this call.
    f.real->setStringValue(0, 0, nrv::CTextString("x"), nullptr, nullptr, nullptr);
    EXPECT_TRUE(f.recorder.seen.empty());
    // The call without indexes writes group 0, element 0 and leaves it as the only element, hence
    // the count of 1.
    f.real->setRealValue(42, nullptr, nullptr);
    EXPECT_EQ(f.real->getValue(0, 0, -1), 42.0);
    EXPECT_EQ(f.real->currentValues().getElementCount(0), 1);
    // The number is ignored here, so element 0 still reads as the default once element 1 has been
    // written.
    f.text->setRealValue(42, nullptr, nullptr);
    f.text->setStringValue(0, 1, nrv::CTextString("Right"), nullptr, nullptr, nullptr);
    EXPECT_EQ(S(f.text->getStringValue(0, 0)), "Default");
    EXPECT_EQ(S(f.text->getStringValue(0, 1)), "Right");
    EXPECT_EQ(S(f.text->getStringValue(3, 9)), "Default"); // not stored: the default item
    nrv::CByteArray bytes;
    bytes.add(7);
    f.text->setRawValue(0, 0, bytes, nullptr, nullptr, nullptr); // not raw: ignored
    // The ignored call must also leave the caller's array as it was.
    EXPECT_EQ(bytes.size(), 1u);
}

namespace {

// An information record built in code or read from a data set may carry no
// default groups at all.
std::unique_ptr<nrv::CAudioParamInfo> bareInfo(const char* name, std::int32_t dataType)
{
    auto info = std::make_unique<nrv::CAudioParamInfo>();
    info->name = nrv::CTextString(name);
    info->elementSize = 1;
    info->dataType = dataType;
    return info;
}

} // namespace

TEST(CAudioParamValues, InfoWithoutDefaultGroupsStillTakesChanges)
{
    ValuesFixture f;
    auto realInfo = bareInfo("br", nrv::CAudioParamFormat::kReal);
    CAudioParam* bare = f.collector.obtainParam(nrv::CTextString("plugin.br"));
    bare->setInfo(realInfo.get(), nullptr, nullptr);
    ASSERT_TRUE(bare->currentValues().hasFormatSet());
    EXPECT_EQ(bare->currentValues().getElementCount(0), 0);
    f.listen(bare);
    bare->setRealValue(0.25, nullptr, nullptr);
    EXPECT_EQ(bare->getValue(0, 0, -1), 0.25);
    EXPECT_EQ(f.recorder.seen, (std::vector<Recorder::Seen>{{0, 0, 1}}));
    // Group 1 did not exist before; the change creates it although there are no defaults to start
    // from.
    f.set(bare, 1, 0, {3, 4});
    EXPECT_EQ(bare->getValue(1, 1, -1), 4.0);
    // Reverting goes to the (empty) reference, not to a missing format.
    bare->revertToReference(-1, -1, nullptr, nullptr, false);
    EXPECT_EQ(bare->currentValues().getElementCount(0), 0);
    // A further change shows that the format survived the revert.
    bare->setRealValue(0.5, nullptr, nullptr);
    EXPECT_EQ(bare->getValue(0, 0, -1), 0.5);
}

TEST(CAudioParamValues, RawValuesCopyLvaluesAndTakeTemporaries)
{
    ValuesFixture f;
    auto rawInfo = bareInfo("w", nrv::CAudioParamFormat::kRaw);
    CAudioParam* raw = f.collector.obtainParam(nrv::CTextString("plugin.w"));
    raw->setInfo(rawInfo.get(), nullptr, nullptr);
    // The number held by a raw element is the index of its byte array in the values' data, so
    // reading the bytes takes two steps.
    auto stored = [&](int element) {
        const nrv::CByteArray& b = raw->currentValues().getData().getRaw(std::int32_t(raw->getValue(0, element, -1)));
        return std::vector<int>(b.begin(), b.end());
    };
    nrv::CByteArray kept;
    kept.add(1);
    kept.add(2);
    // The same array sent twice: both elements hold it, and the caller keeps it.
    raw->setRawValue(0, 0, kept, nullptr, nullptr, nullptr);
    raw->setRawValue(0, 1, kept, nullptr, nullptr, nullptr);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(stored(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(stored(1), (std::vector<int>{1, 2}));
    // A const array cannot be emptied by the call, so this has to end in a copy.
    const nrv::CByteArray& constBytes = kept;
    raw->setRawValue(0, 2, constBytes, nullptr, nullptr, nullptr);
    EXPECT_EQ(stored(2), (std::vector<int>{1, 2}));
    nrv::CByteArray taken;
    taken.add(5);
    // The cast turns the array into a temporary that the call may take over, so it is not read
    // again. Element 1 is checked afterwards because replacing element 0 must not touch its
    // neighbour's bytes.
    raw->setRawValue(0, 0, static_cast<nrv::CByteArray&&>(taken), nullptr, nullptr, nullptr);
    EXPECT_EQ(stored(0), (std::vector<int>{5}));
    EXPECT_EQ(stored(1), (std::vector<int>{1, 2}));
}

TEST(CAudioParamValues, SaveAndLoadWholeParameterAnnouncesEveryGroup)
{
    ValuesFixture f;
    f.set(f.real, 0, 0, {10, 11});
    f.set(f.real, 1, 0, {20});
    nrv::CByteArray block;
    // Group -1 saves all groups, which at this point are 0 and 1.
    f.real->saveValues(block, nullptr, -1);
    // Group 2 appears only after the save, so loading the block has to empty it and announce it
    // with count 0, although the group count then drops to 2.
    f.set(f.real, 2, 0, {30, 31});
    f.listen(f.real);
    nrv::CAudioParamUndoData undo(nrv::CTextString("load"));
    nrv::CAudioParamChangeContext context;
    context.undoData = &undo;
    ASSERT_EQ(audiotest::message(f.real->loadValues(block, nullptr, false, &context, -1, -1, false)), "");
    EXPECT_EQ(f.recorder.seen, (std::vector<Recorder::Seen>{{0, 0, 2}, {1, 0, 1}, {2, 0, 0}}));
    EXPECT_EQ(f.real->currentValues().getGroupCount(), 2);
    EXPECT_EQ(f.real->currentValues().getElementCount(2), 0);
    auto* record = undo.findParam(nrv::CTextString("plugin.r"));
    // Undo data gets one snapshot for each group touched, including group 2, which goes from two
    // elements to none.
    ASSERT_EQ(record->snapshots.size(), 3u);
    EXPECT_EQ(record->findSnapshot(2)->oldCount, 2);
    EXPECT_EQ(record->findSnapshot(2)->newCount, 0);
    // The audio side got the same.
    nrv::CAudioParamPendingList list;
    // Changes wait in the collector until the list is taken and applied; audioValues is read only
    // after both steps.
    f.collector.takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    EXPECT_EQ(f.real->audioValues().getValue(0, 1, -1), 11.0);
    EXPECT_EQ(f.real->audioValues().getElementCount(2), 0);
}

TEST(CAudioParamValues, BadBlocksChangeAndAnnounceNothing)
{
    ValuesFixture f;
    f.set(f.real, 0, 0, {10, 11});
    nrv::CByteArray block;
    f.real->saveValues(block, nullptr, -1);
    f.listen(f.real);
    // The cuts break the block at different depths, the last one losing just its final 4 bytes.
    // Values applied while still reading would show up in the checks below.
    for (std::uint32_t cut : {2u, 10u, block.size() - 4}) {
        SCOPED_TRACE(cut);
        nrv::CByteArray bad;
        bad.assign(block.data(), cut);
        EXPECT_NE(audiotest::message(f.real->loadValues(bad, nullptr, false, nullptr, -1, -1, false)), "");
        EXPECT_TRUE(f.recorder.seen.empty());
        EXPECT_EQ(f.real->getValue(0, 1, -1), 11.0);
    }
    // Loaded values are clamped into the range.
    f.set(f.real, 0, 0, {1000});
    f.real->saveValues(block, nullptr, -1);
    ASSERT_EQ(audiotest::message(f.real->loadValues(block, nullptr, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(f.real->getValue(0, 0, -1), 100.0);
}

TEST(CAudioParamValues, OneGroupLoadsAndResets)
{
    ValuesFixture f;
    // A change without values gives group 1 a count of 0, and the save then writes that group
    // alone.
    f.set(f.real, 1, 0, {});
    nrv::CByteArray empty;
    f.real->saveValues(empty, nullptr, 1); // a block whose group holds nothing
    f.set(f.real, 5, 0, {9, 9});
    // The target group is an argument of the load, so a block saved from group 1 can go into group
    // 5.
    ASSERT_EQ(audiotest::message(f.real->loadValues(empty, nullptr, false, nullptr, 5, -1, false)), "");
    EXPECT_EQ(f.real->currentValues().getElementCount(5), 0); // reset: group 5 falls back to defaults
    EXPECT_EQ(f.real->getValue(5, 3, -1), 4.0);
    f.set(f.real, 0, 0, {50});
    nrv::CByteArray one;
    f.real->saveValues(one, nullptr, 0);
    // Only element 2 of group 3 is addressed, so elements 0 and 1 have to be filled in, with 1 and
    // 2.
    ASSERT_EQ(audiotest::message(f.real->loadValues(one, nullptr, false, nullptr, 3, 2, false)), "");
    EXPECT_EQ(f.real->getValue(3, 2, -1), 50.0);
    EXPECT_EQ(f.real->getValue(3, 0, -1), 1.0); // gap filled from the defaults
    // Appending a default element works only at the end.
    ASSERT_EQ(audiotest::message(f.real->loadValues(one, nullptr, false, nullptr, CAudioParamChange::kFormatGroup, 3, false)), "");
    EXPECT_EQ(f.real->currentValues().getDefaults().size(), 8u);
    // Index 8 equals the number of defaults, so 50 is appended as the ninth; index 3 above left
    // the list alone.
    ASSERT_EQ(audiotest::message(f.real->loadValues(one, nullptr, false, nullptr, CAudioParamChange::kFormatGroup, 8, false)), "");
    EXPECT_EQ(f.real->currentValues().getDefaults().size(), 9u);
    EXPECT_EQ(f.real->currentValues().getDefaults()[8], 50.0);
}

TEST(CAudioParamValues, ResetAndRevert)
{
    ValuesFixture f;
    f.set(f.real, 0, 0, {10, 11});
    f.set(f.real, 1, 0, {20});
    f.set(f.real, 2, 0, {30});
    // Resetting everything writes the eight defaults into group 0 and empties the other groups,
    // which then read from the defaults.
    f.real->resetToDefaults(-1, -1, true, nullptr, nullptr);
    EXPECT_EQ(f.real->currentValues().getElementCount(0), 8);
    EXPECT_EQ(f.real->currentValues().getElementCount(1), 0);
    EXPECT_EQ(f.real->currentValues().getElementCount(2), 0);
    // Reference values come from a loaded block.
    f.set(f.real, 0, 0, {70, 71, 72, 73, 74, 75, 76, 77});
    nrv::CByteArray block;
    f.real->saveValues(block, nullptr, -1);
    // Passing true as the third argument makes the loaded values the reference that later reverts
    // go back to.
    ASSERT_EQ(audiotest::message(f.real->loadValues(block, nullptr, true, nullptr, -1, -1, false)), "");
    f.set(f.real, 0, 0, {0, 0, 0, 0});
    f.listen(f.real);
    // Group 0 holds four elements at this point. To reach element 7, elements 4 to 6 are filled
    // with the defaults 5, 6 and 7, each announced by itself, and only element 7 takes its
    // reference value, 77.
    f.real->revertToReference(0, 7, nullptr, nullptr, false);
    EXPECT_EQ(f.recorder.seen, (std::vector<Recorder::Seen>{{0, 4, 1}, {0, 5, 1}, {0, 6, 1}, {0, 7, 1}}));
    EXPECT_EQ(f.real->getValue(0, 4, -1), 5.0);
    EXPECT_EQ(f.real->getValue(0, 7, -1), 77.0);
    f.real->revertToReference(-1, -1, nullptr, nullptr, false);
    EXPECT_EQ(f.real->getValue(0, 0, -1), 70.0);
    // Group 9999: append one default element only at the end.
    f.real->resetToDefaults(CAudioParamChange::kFormatGroup, 3, true, nullptr, nullptr);
    EXPECT_EQ(f.real->currentValues().getDefaults().size(), 8u);
    f.real->resetToDefaults(CAudioParamChange::kFormatGroup, 8, true, nullptr, nullptr);
    EXPECT_EQ(f.real->currentValues().getDefaults().size(), 9u);
    // Element -1 resets the whole default list, which drops the appended ninth entry.
    f.real->resetToDefaults(CAudioParamChange::kFormatGroup, -1, true, nullptr, nullptr);
    EXPECT_EQ(f.real->currentValues().getDefaults().size(), 8u);
}
