/*
 * Follows visual data from the audio side to its readers. Listener changes are queued and applied
 * by processAudio(), which turns a data set's enable parameter on for the first listener and off
 * after the last. writeVizData() is the interface pass: it writes the waiting records once, takes
 * in subscriptions to exported slots and republishes changed labels. Instances share a slot
 * manager, where one may own a slot and others read its labels and records. Many steps therefore
 * need the two passes in a set order, and the tests call them by hand on one thread.
 */
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "Audio/Viz/CAudioVizDataMeter.h"
#include "Core/CApplication.h"
#include "Core/CMemoryReader.h"
#include "Core/CUpdateNotifier.h"
#include "Core/CWriteSeqBuffer.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "NrvTagRegistration.h"
#include "VizExportFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A collector with its environment, parameters and enable definition. Members are destroyed in
// reverse order, so viz goes before the parameters, environment and definition it was given
// pointers to; keep it last.
struct Fixture {
    Fixture()
    {
        std::string error;
        def = conv.addDef("enable",
                          {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "1"},
                           {"def-values", "0"}},
                          &error);
        EXPECT_EQ(error, "");
        // The environment is set on the parameter collector before the visual collector is set up
        // with both.
        paramCollector.setEnv(&env);
        viz.setup(&env, &paramCollector, def);
    }
    /// The enable parameter's current value, -1 before it exists.
    double enable(const char* name)
    {
        // A data set's switch is the parameter named after it with "-enable" appended.
        // obtainParam() returns an object even for a parameter not yet defined; its missing info
        // is what yields -1.
        nrv::CAudioParam* p = paramCollector.obtainParam(nrv::CTextString((std::string(name) + "-enable").c_str()));
        return p->getInfo() ? p->getValue(0, 0, -1.0) : -1.0;
    }
    std::vector<std::uint8_t> body()
    {
        nrv::CWriteSeqBuffer out;
        // Not a plain getter: each call is an interface pass that uses up waiting records and
        // merges queued subscriptions, so calling it twice gives different results.
        EXPECT_EQ(viz.writeVizData(out, 30.0), nullptr);
        nrv::CByteArray bytes;
        out.detachData(bytes);
        return std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.size());
    }
    audiotest::ConverterTree conv;
    nrv::CAudioParamDef* def = nullptr;
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector paramCollector;
    nrv::CAudioVizCollector viz;
};

} // namespace

TEST(CAudioVizCollector, FirstListenerSwitchesEnableOnceAndTheLastOneOff)
{
    Fixture f;
    const std::int32_t h = f.viz.findSlotHandle(nrv::CTextString("meter"));
    EXPECT_EQ(f.viz.findSlotHandle(nrv::CTextString("meter")), h);
    f.viz.addSlotReference(h);
    f.viz.addSlotReference(h);
    f.viz.releaseSlotReference(h);
    // The three queued changes are applied together here: 1 + 1 - 1 leaves one listener, so enable
    // goes to 1.
    f.viz.processAudio();
    EXPECT_EQ(f.viz.dataSet(h)->listeners, 1);
    EXPECT_EQ(f.enable("meter"), 1.0);
    f.viz.releaseSlotReference(h);
    f.viz.processAudio();
    EXPECT_EQ(f.viz.dataSet(h)->listeners, 0);
    EXPECT_EQ(f.enable("meter"), 0.0);
    // An unlisten without listen: still 0, nothing switched.
    f.viz.releaseSlotReference(h);
    f.viz.processAudio();
    EXPECT_EQ(f.viz.dataSet(h)->listeners, 0);
}

TEST(CAudioVizCollector, AChangeLargerThanTheCountStillSwitchesOff)
{
    Fixture f;
    nrv::CAudioVizCollector::CDataSet& set = *f.viz.dataSet(f.viz.findSlotHandle(nrv::CTextString("scope")));
    // Called directly, without the queue, so no audio pass is needed. 2 - 3 is held at 0 and still
    // counts as losing the last listener.
    f.viz.changeListenCount(set, 2, -1);
    EXPECT_EQ(f.enable("scope"), 1.0);
    f.viz.changeListenCount(set, -3, -1);
    EXPECT_EQ(set.listeners, 0);
    EXPECT_EQ(f.enable("scope"), 0.0);
}

TEST(CAudioVizCollector, EmptyBodiesAndRecordsOfDataSets)
{
    Fixture f;
    f.env.reportedTime = 1.25;
    const auto empty = f.body();
    // 8 bytes for the time and 4 for the zero count that closes the list.
    ASSERT_EQ(empty.size(), 12u);
    nrv::CWriteSeqBuffer names;
    ASSERT_EQ(f.viz.writeExportSlotNames(names), nullptr);
    // With no slot exported, the names reply is a single 4-byte count.
    EXPECT_EQ(names.getSize(), 4u);

    const std::int32_t h = f.viz.findSlotHandle(nrv::CTextString("meter"));
    for (double v : {0.5, 0.75}) {
        auto* m = new nrv::CAudioVizDataMeter;
        m->value0 = v;
        // No listener was registered for this data set; records added to it are written all the
        // same.
        f.viz.addRecord(h, m);
    }
    const auto full = f.body();
    nrv::CMemoryReader in(full.data(), std::int32_t(full.size()));
    double time = 0;
    std::uint32_t count = 0;
    nrv::CTextString name;
    ASSERT_EQ(in.readDouble(time), nullptr);
    EXPECT_EQ(time, 1.25);
    ASSERT_EQ(in.readUInt32(count), nullptr);
    // Each data set is written as its record count, its name and then its records, oldest first. A
    // count of 0 in place of the next set ends the body.
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(in.readString(name), nullptr);
    EXPECT_EQ(name.toUtf8(), "meter");
    for (double v : {0.5, 0.75}) {
        nrv::CAudioVizData* r = nullptr;
        // readRecord() creates an object of the recorded type, which the caller must delete.
        ASSERT_EQ(nrv::CAudioVizData::readRecord(in, r), nullptr);
        ASSERT_NE(dynamic_cast<nrv::CAudioVizDataMeter*>(r), nullptr);
        EXPECT_EQ(static_cast<nrv::CAudioVizDataMeter*>(r)->value0, v);
        delete r;
    }
    ASSERT_EQ(in.readUInt32(count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(f.body().size(), 12u); // sent once
}

TEST(CAudioVizCollector, TheBodyReportsTheAudioSidesTimeAndTheRequestsTimeGoesToTheAudioSide)
{
    Fixture f;
    for (double reported : {0.0, 2.5, 61.75}) {
        f.env.reportedTime = reported;
        nrv::CWriteSeqBuffer out;
        // The request time is set 7 seconds apart from the reported one, so mixing up the two
        // directions would fail for each value.
        ASSERT_EQ(f.viz.writeVizData(out, reported + 7.0), nullptr);
        nrv::CByteArray bytes;
        out.detachData(bytes);
        nrv::CMemoryReader in(bytes.data(), std::int32_t(bytes.size()));
        double time = -1.0;
        ASSERT_EQ(in.readDouble(time), nullptr);
        EXPECT_EQ(time, reported);
        EXPECT_EQ(f.env.timeField2, reported + 7.0);
    }
}

TEST(CAudioVizCollector, InitTakesTheEnableDefinitionOrSaysWhyNot)
{
    // A function-local static, so the tag is registered once per process even if the test is
    // repeated.
    static const std::string registered =
        nrvtest::registerTags({{"audio:viz-collector", &nrv::CAudioVizCollector::create, nullptr}});
    ASSERT_EQ(registered, "");
    enum class Holder { None, PlainObject, Definition };
    const struct {
        Holder holder;
        const char* error; // the start of the init error's message, "" for none
    } cases[] = {
        {Holder::None, "Unable to find object 'shared::audio.param-enable-viz'"},
        {Holder::PlainObject, "Incompatible type of object 'shared::audio.param-enable-viz'"},
        {Holder::Definition, ""},
    };
    // The definition is looked up in the application's shared object.
    if (!nrv::CApplication::sharedObject()) {
        ASSERT_EQ(audiotest::message(nrv::CApplication::initSharedObject(nrv::CTextString())), "");
    }
    nrv::CObject* shared = nrv::CApplication::sharedObject();
    for (const auto& c : cases) {
        audiotest::ConverterTree conv;
        std::string error;
        nrv::CObject* audio = nullptr;
        if (c.holder != Holder::None) {
            audio = conv.addObject(shared, "core:object", "audio", {}, &error, false);
            ASSERT_EQ(error, "");
            // The converter has to be added before the parameter definition, which refers to it by
            // the path shared::audio.real.
            if (c.holder == Holder::PlainObject)
                conv.addObject(audio, "core:object", "param-enable-viz", {}, &error, false);
            else if (conv.addObject(audio, "audio:cvt-real", "real", {}, &error); error.empty())
                conv.addObject(audio, "audio:param", "param-enable-viz",
                               {{"element-size", "1"},
                                {"converter", "shared::audio.real"},
                                {"min-values", "0"},
                                {"max-values", "1"},
                                {"def-values", "0"}},
                               &error);
            ASSERT_EQ(error, "");
        }
        conv.addObject(conv.root(), "audio:viz-collector", "viz", {}, &error);
        // Only the start of the message is compared. For the case without an error this compares
        // two empty strings and proves nothing, so the next check is the one that demands an empty
        // error there.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
        EXPECT_EQ(error.empty(), std::string(c.error).empty()) << error;
        // The shared object survives the loop, so the holder is detached and destroyed; otherwise
        // the next case would find the definition of the previous one.
        if (audio) {
            audio->detachFromParent();
            nrv::CObject::destroyTree(audio);
        }
    }
}

TEST(CAudioVizCollector, ClearingTheQueuesEmptiesTheOwnedSlotsQueuesToo)
{
    nrv::CAudioVizSlotManager manager;
    viztest::ExportFixture a(manager);
    a.viz.processAudio();
    ASSERT_TRUE(a.viz.ownsSlotOf(0));
    // Group 0 is exported with the setting 3, which is slot index 2. Slot 5 gets a record too but
    // belongs to nobody here, so it shows where the clearing stops.
    nrv::CAudioVizSlotManager::CSlot& owned = *manager.slot(2);
    nrv::CAudioVizSlotManager::pushRecord(owned, nrv::CTextString("meter"), new nrv::CAudioVizDataMeter, 1);
    nrv::CAudioVizSlotManager::pushRecord(*manager.slot(5), nrv::CTextString("meter"), new nrv::CAudioVizDataMeter, 1);
    a.viz.clearQueues();
    EXPECT_EQ(owned.dataQueue, nullptr);
    ASSERT_NE(manager.slot(5)->dataQueue, nullptr); // not the collector's
    EXPECT_NE(manager.slot(5)->dataQueue->first()->value.oldest, nullptr);
}

TEST(CAudioVizCollector, UnlisteningAllGivesTheOwnedSlotsBack)
{
    nrv::CAudioVizSlotManager manager;
    viztest::ExportFixture a(manager);
    a.viz.processAudio();
    ASSERT_TRUE(a.viz.ownsSlotOf(0));
    ASSERT_EQ(manager.slot(2)->labels.size(), 1u);
    // Taken after the collector has acquired its slot, so the difference below counts just the
    // changes made by unlistenAll().
    const std::int32_t counter = manager.getChangeCounter();
    a.viz.unlistenAll();
    EXPECT_FALSE(a.viz.ownsSlotOf(0));
    EXPECT_EQ(manager.slot(2)->owner, -1);
    EXPECT_TRUE(manager.slot(2)->labels.empty());
    EXPECT_EQ(manager.getChangeCounter(), counter + 1);
    // A new instance id can take the slot at once, which shows it was truly given up and not
    // merely emptied.
    EXPECT_NE(manager.acquire(2, manager.nextInstanceId()), nullptr); // free for another instance
}

TEST(CAudioVizCollector, SlotLabelTextAndExportValues)
{
    EXPECT_EQ(nrv::CAudioVizCollector::formatSlotLabel(2, nrv::CTextString("Vocals"), nrv::CTextString("Main"), 5)
                  .toUtf8(),
              "3: Vocals (Main)|color=5");
    struct Case {
        double value;
        int slot;
    };
    // Settings 1 to 48 map to slots 0 to 47, and 0 means not exported. 3.4 counts as 3 and gives
    // slot 2; values outside the range, even ones too large for an integer such as 1e300, give -1.
    for (const Case c : {Case{0, -1}, Case{1, 0}, Case{3.4, 2}, Case{48, 47}, Case{49, -1}, Case{-2, -1},
                         Case{1e300, -1}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(nrv::CAudioVizCollector::exportSlotOf(c.value), c.slot);
    }
}

TEST(CAudioVizCollector, ExportedGroupFeedsASubscriberOfItsSlot)
{
    nrv::CAudioVizSlotManager manager;
    Fixture a;
    Fixture b;
    std::string error;
    // One value per group: group 0 asks for setting 3, slot index 2, and the other seven are not
    // exported.
    nrv::CAudioParamDef* exportDef = a.conv.addDef(
        "export", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "48"},
                   {"def-values", "3,0,0,0,0,0,0,0"}},
        &error);
    ASSERT_EQ(error, "");
    // The definition must be in place before enableExport(), which publishes the labels straight
    // away; they are checked before any audio pass.
    a.paramCollector.obtainParam(nrv::CTextString("export"))->setInfo(&exportDef->getInfo(), nullptr, nullptr);
    a.viz.enableExport(&manager, manager.nextInstanceId(), nrv::CTextString("export"), nrv::CTextString("colour"));
    // The name "none" leads to a parameter that this test never defines, so b takes part as a
    // reader.
    b.viz.enableExport(&manager, manager.nextInstanceId(), nrv::CTextString("none"), nrv::CTextString("colour"));
    ASSERT_EQ(manager.slot(2)->labels.size(), 1u);
    EXPECT_EQ(manager.slot(2)->labels[0].label->toUtf8(), "3:  ()|color=0");
    // Publishing a label does not yet claim the slot; ownership is taken in the audio pass.
    a.viz.processAudio();
    EXPECT_EQ(a.viz.groupSlot(0), 2);
    EXPECT_TRUE(a.viz.ownsSlotOf(0));
    EXPECT_EQ(a.viz.groupSlot(1), -1);

    b.viz.addClientListener(2, nrv::CTextString("meter"));
    b.body(); // merges the subscription
    // A subscription takes two steps: b's interface pass puts it into the shared slot, then a's
    // audio pass, as the slot's owner, turns it into a listener on its own data set.
    a.viz.processAudio();
    const std::int32_t h = a.viz.findSlotHandle(nrv::CTextString("meter"));
    // The subscriber counts in the total as well as in slotListeners, and so switches enable on
    // like a local listener.
    EXPECT_EQ(a.viz.dataSet(h)->listeners, 1);
    EXPECT_EQ(a.viz.dataSet(h)->slotListeners, 1);
    EXPECT_EQ(a.enable("meter"), 1.0);

    auto* m = new nrv::CAudioVizDataMeter;
    m->value0 = 0.5;
    m->slot = 2;
    nrv::CAudioVizSlotManager::pushRecord(*manager.slot(2), nrv::CTextString("meter"), m, 1);
    const auto withItem = b.body();
    // 73 bytes: the 12 of an empty body, 4 for the record count, 9 for the name "meter" and 48 for
    // the one record.
    EXPECT_EQ(withItem.size(), 12u + 4u + 4u + 5u + 8u + 40u);
    EXPECT_EQ(b.body().size(), 12u); // read once, then removed

    b.viz.removeClientListener(2, nrv::CTextString("meter"));
    // Removal takes the same two passes in the same order; without b's pass, a would still see the
    // subscriber.
    b.body();
    a.viz.processAudio();
    EXPECT_EQ(a.viz.dataSet(h)->listeners, 0);
    EXPECT_EQ(a.enable("meter"), 0.0);
}

TEST(CAudioVizCollector, IsTheVisualDataSourceOfTheInterface)
{
    // The interface base finds the collector as an object and uses it
    // through CAudioVizSource.
    std::unique_ptr<nrv::CObject> object(nrv::CAudioVizCollector::create());
    auto* source = dynamic_cast<nrv::CAudioVizSource*>(object.get());
    ASSERT_NE(source, nullptr);
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(source->writeVizData(out, 30.0), nullptr);
    EXPECT_EQ(out.getSize(), 12u);
    nrv::CWriteSeqBuffer names;
    ASSERT_EQ(source->writeExportSlotNames(names), nullptr);
    EXPECT_EQ(names.getSize(), 4u);
    const std::int32_t h = source->findSlotHandle(nrv::CTextString("meter"));
    source->addSlotReference(h);
    static_cast<nrv::CAudioVizCollector*>(object.get())->processAudio();
    EXPECT_EQ(static_cast<nrv::CAudioVizCollector*>(object.get())->dataSet(h)->listeners, 1);
}

namespace {

/// Counts the collector's announcements of changed labels.
struct Announcements : nrv::CUpdateListener {
    // Counts calls without looking at the record, so one change announced twice would be noticed.
    void onUpdate(const nrv::CUpdateRecord&) override { ++count; }
    int count = 0;
};

} // namespace

TEST(CAudioVizCollector, LabelsFollowTheExportSettingsAfterExportIsOn)
{
    using viztest::ExportFixture;
    using viztest::Labels;
    // Each case makes one change to a fresh fixture. The changes are lambdas without captures,
    // which convert to the plain function pointer.
    struct Case {
        const char* what;
        void (*change)(ExportFixture&);
        Labels after;
        int ownedSlot; ///< the slot group 0 owns once the audio side ran
    };
    const Labels before = {{2, "3: Vocals (Main)|color=5"}};
    const Case cases[] = {
        {"export slot",
         [](ExportFixture& f) { ExportFixture::setReal(*f.exportSlot, 0, 7); },
         {{6, "7: Vocals (Main)|color=5"}},
         6},
        {"colour",
         [](ExportFixture& f) { ExportFixture::setReal(*f.colour, 0, 9); },
         {{2, "3: Vocals (Main)|color=9"}},
         2},
        {"group name",
         [](ExportFixture& f) { ExportFixture::setText(*f.groupNames, 0, "Lead"); },
         {{2, "3: Vocals (Lead)|color=5"}},
         2},
        {"instance name",
         [](ExportFixture& f) { ExportFixture::setText(*f.instanceName, 0, "Choir"); },
         {{2, "3: Choir (Main)|color=5"}},
         2},
        {"second group exported",
         [](ExportFixture& f) {
             ExportFixture::setReal(*f.exportSlot, 1, 12);
             ExportFixture::setText(*f.groupNames, 1, "Bus");
         },
         {{2, "3: Vocals (Main)|color=5"}, {11, "12: Vocals (Bus)|color=1"}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nrv::CAudioVizSlotManager manager;
        ExportFixture a(manager);
        ExportFixture b(manager, "0,0,0,0,0,0,0,0"); // another instance: reads the shared labels
        a.viz.processAudio();
        nrv::CWriteSeqBuffer first;
        // This pass uses up the announcement from enabling. The listener is attached after it, so
        // it counts the change alone.
        ASSERT_EQ(a.viz.writeVizData(first, 30.0), nullptr); // the labels as enabled are announced
        EXPECT_EQ(ExportFixture::labelsOf(a.viz), before);
        Announcements announced;
        announced.listen(&a.viz, 0);
        c.change(a);
        // The audio pass moves ownership first: for the setting 7, group 0 leaves slot 2 and takes
        // slot 6.
        a.viz.processAudio();
        EXPECT_EQ(a.viz.groupSlot(0), c.ownedSlot);
        EXPECT_TRUE(a.viz.ownsSlotOf(0));
        // The old slot is free for anyone once the group moved away.
        EXPECT_EQ(manager.slot(2)->owner, c.ownedSlot == 2 ? a.viz.getInstanceId() : -1);
        // The instance's data pass republishes; the other instance sees it.
        nrv::CWriteSeqBuffer data;
        ASSERT_EQ(a.viz.writeVizData(data, 30.0), nullptr);
        EXPECT_EQ(announced.count, 1) << "the interface hears of the new labels once";
        // b is asked first on purpose of order: a's reply would itself publish a's settings, while
        // b's shows that the data pass had already done so.
        EXPECT_EQ(ExportFixture::labelsOf(b.viz), c.after);
        EXPECT_EQ(ExportFixture::labelsOf(a.viz), c.after);
        nrv::CWriteSeqBuffer again;
        // A pass without further changes must stay silent, or the interface would be told to
        // reload its labels on each request.
        ASSERT_EQ(a.viz.writeVizData(again, 30.0), nullptr);
        EXPECT_EQ(announced.count, 1);
    }
}

TEST(CAudioVizCollector, ALabelReplyCarriesTheSettingsAsTheyAreNow)
{
    using viztest::ExportFixture;
    nrv::CAudioVizSlotManager manager;
    ExportFixture a(manager);
    ExportFixture::setReal(*a.colour, 0, 4);
    ExportFixture::setText(*a.instanceName, 0, "Drums");
    // No data pass in between: the reply itself publishes first.
    EXPECT_EQ(ExportFixture::labelsOf(a.viz), (viztest::Labels{{2, "3: Drums (Main)|color=4"}}));
    ExportFixture::setReal(*a.exportSlot, 0, 0);
    // The label vanishes although this test calls no audio pass: labels follow the settings, not
    // the ownership of the slot.
    EXPECT_EQ(ExportFixture::labelsOf(a.viz), viztest::Labels{});
}
