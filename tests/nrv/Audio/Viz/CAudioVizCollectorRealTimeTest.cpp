// The export settings set on a thread that runs the audio side (values go
// to the audio side at once, as during host automation): that thread makes
// no heap call and takes no blocking lock for the collector; the slots move
// on the collector's next audio pass and the labels on its interface pass.
#include "Audio/Params/CAudioParam.h"
#include "Core/CWriteSeqBuffer.h"
#include "RealTimeProbe.h"
#include "VizExportFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

TEST(CAudioVizCollectorRealTime, SettingTheExportSettingsOnTheAudioThreadAllocatesNothing)
{
    using viztest::ExportFixture;
    nrv::CAudioVizSlotManager manager;
    ExportFixture a(manager);
    a.viz.processAudio();
    ASSERT_EQ(ExportFixture::labelsOf(a.viz), (viztest::Labels{{2, "3: Vocals (Main)|color=5"}}));

    lmx::test::RealTimeCounts counts, control;
    std::thread audio([&] {
        // Warm-up: the first change of each parameter may size its storage.
        ExportFixture::setReal(*a.exportSlot, 0, 3, true);
        ExportFixture::setReal(*a.colour, 0, 5, true);
        lmx::test::RealTimeProbe probe;
        probe.start();
        for (int i = 0; i < 100; ++i) {
            ExportFixture::setReal(*a.exportSlot, 0, 7 + i % 2, true);
            ExportFixture::setReal(*a.colour, 0, 9 + i % 2, true);
        }
        counts = probe.stop();
        // The probe sees this thread: a deliberate heap call is counted.
        probe.start();
        std::int32_t* volatile deliberate = new std::int32_t(1);
        delete deliberate;
        control = probe.stop();
    });
    audio.join();
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.frees, 0);
    EXPECT_EQ(counts.locks, 0);
    EXPECT_GE(control.allocations, 1);

    a.viz.processAudio();
    EXPECT_EQ(a.viz.groupSlot(0), 7);
    EXPECT_TRUE(a.viz.ownsSlotOf(0));
    EXPECT_EQ(manager.slot(2)->owner, -1);
    nrv::CWriteSeqBuffer data;
    ASSERT_EQ(a.viz.writeVizData(data, 30.0), nullptr);
    EXPECT_EQ(ExportFixture::labelsOf(a.viz), (viztest::Labels{{7, "8: Vocals (Main)|color=10"}}));
}

TEST(CAudioVizCollectorRealTime, AnAudioPassWithNothingQueuedTakesNoLock)
{
    using viztest::ExportFixture;
    nrv::CAudioVizSlotManager manager;
    ExportFixture a(manager);
    // No group exported: an owned slot is the slot manager's, under its own lock.
    ExportFixture::setReal(*a.exportSlot, 0, 0, true);
    const std::int32_t handle = a.viz.findSlotHandle(nrv::CTextString("levels"));
    a.viz.processAudio();
    ASSERT_FALSE(a.viz.ownsSlotOf(0));
    lmx::test::RealTimeCounts steady, queued;
    std::thread audio([&] {
        lmx::test::RealTimeProbe probe;
        probe.start();
        for (int i = 0; i < 100; ++i)
            a.viz.processAudio();
        steady = probe.stop();
        a.viz.addSlotReference(handle);
        probe.start();
        a.viz.processAudio();
        queued = probe.stop();
    });
    audio.join();
    EXPECT_EQ(steady.locks + steady.tryLocks, 0);
    EXPECT_EQ(steady.allocations, 0);
    // A queued change is taken on the next pass, trying the lock, never waiting.
    EXPECT_EQ(queued.locks, 0);
    EXPECT_GE(queued.tryLocks, 1);
    EXPECT_EQ(a.viz.dataSet(handle)->listeners, 1);
}
