// The equalizer in the VST2 adapter with an editor bound to it: for ten
// seconds the editor thread edits the gains at 40 Hz (an edit bracket with
// two writes each) and asks for visual data every frame, while the audio
// thread processes blocks at their real pace. The audio thread makes no
// heap call and takes no blocking lock (so it never waits on a lock the
// editor holds), and the last edit reaches the audio side.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Plugin/CAudioWrapperVST.h"
#include "EditorTreeFixture.h"
#include "RealTimeProbe.h"
#include "WrapperFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int kFrames = 256;
constexpr auto kRunTime = std::chrono::seconds(10);

} // namespace

TEST(EditorRealTime, EditorTrafficNeverReachesTheAudioThreadAsAllocationOrWait)
{
    wrappertest::startModule();
    auto* plug = new CAudioWrapperVST(&quietHost);
    ASSERT_EQ(plug->init(), nullptr);
    plug->AudioEffect::setSampleRate(48000.0f);
    plug->setBlockSize(kFrames);
    plug->CAudioWrapperVST::resume();
    {
        wrappertest::EditorTree editor(*plug);
        ASSERT_TRUE(editor.ok);
        editor.poll();
        ASSERT_TRUE(editor.bridge->hasParamInfo());
        nrv::CAudioInterfaceClient* client =
            dynamic_cast<nrv::CAudioInterfaceClient*>(editor.ui->findChild(nrv::CTextString("interface-client")));
        ASSERT_NE(client, nullptr);

        std::atomic<bool> running{true};
        lmx::test::RealTimeCounts blocks;
        long blockCount = 0;
        std::thread audio([&] {
            const int inputs = plug->getAeffect()->numInputs;
            const int outputs = plug->getAeffect()->numOutputs;
            std::vector<std::vector<float>> in(std::size_t(inputs), std::vector<float>(std::size_t(kFrames), 0.25f));
            std::vector<std::vector<float>> out(std::size_t(outputs), std::vector<float>(std::size_t{kFrames}));
            std::vector<float*> ip, op;
            for (auto& c : in)
                ip.push_back(c.data());
            for (auto& c : out)
                op.push_back(c.data());
            for (int b = 0; b < 8; ++b)
                plug->processReplacing(ip.data(), op.data(), kFrames);
            lmx::test::RealTimeProbe probe;
            const auto blockTime = std::chrono::microseconds(kFrames * 1000000 / 48000);
            auto next = std::chrono::steady_clock::now();
            while (running.load()) {
                probe.start();
                plug->processReplacing(ip.data(), op.data(), kFrames);
                const lmx::test::RealTimeCounts c = probe.stop();
                blocks.allocations += c.allocations;
                blocks.frees += c.frees;
                blocks.locks += c.locks;
                blocks.tryLocks += c.tryLocks;
                ++blockCount;
                next += blockTime;
                std::this_thread::sleep_until(next);
            }
        });

        // The editor thread: 40 edits a second, a visual-data request and a
        // poll every frame (60 a second).
        const auto start = std::chrono::steady_clock::now();
        int frame = 0;
        double last = 0.0;
        while (std::chrono::steady_clock::now() - start < kRunTime) {
            if (frame % 3 != 2) {
                nrv::CUIParam::Values v;
                v.v[0] = 0.5 + 0.01 * double(frame % 100);
                editor.param->beginEdit();
                editor.param->setValues(0, v);
                v.v[0] += 0.005;
                editor.param->setValues(0, v);
                editor.param->endEdit();
                last = v.v[0];
            }
            client->requestVizData(60.0);
            editor.poll();
            ++frame;
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667) * frame);
        }
        running.store(false);
        audio.join();
        std::printf("%ld blocks under %d editor frames: %ld allocations, %ld frees, %ld locks, %ld try-locks\n",
                    blockCount, frame, blocks.allocations, blocks.frees, blocks.locks, blocks.tryLocks);
        EXPECT_GT(blockCount, 100);
        EXPECT_EQ(blocks.allocations, 0);
        EXPECT_EQ(blocks.frees, 0);
        EXPECT_EQ(blocks.locks, 0);

        // One more block takes the last edit over to the audio side.
        nrv::CAudioParam* p = plug->collector()->obtainParam(nrv::CTextString("plugin.modMain.modSorrelGEQ.gains"));
        {
            nrv::CAudioParam::Section section(*p, nullptr);
            EXPECT_EQ(p->currentValues().getValue(0, 0, -1.0), last);
        }
        std::vector<std::vector<float>> in(8, std::vector<float>(std::size_t(kFrames), 0.0f)), out = in;
        std::vector<float*> ip, op;
        for (auto& c : in)
            ip.push_back(c.data());
        for (auto& c : out)
            op.push_back(c.data());
        plug->processReplacing(ip.data(), op.data(), kFrames);
        EXPECT_EQ(p->audioValues().getValue(0, 0, -1.0), last);
    }
    plug->CAudioWrapperVST::suspend();
    delete plug;
}
