// Every thread that may touch parameters at once: an audio thread drains
// and applies the pending changes, two user-interface threads edit through
// their clients (with undo gestures and undo steps) and poll, and a host
// thread sets externalized parameters. Run under the sanitizers; afterwards
// the audio side and both clients' copies agree with the current values.
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "AudioTestSupport.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using audiotest::AudioSide;
using audiotest::UiSide;
using nrv::CTextString;

namespace {

/// Keeps a copy of one parameter's values from the messages it receives.
class MirrorListener : public nrv::CParamInterfaceParamListener {
public:
    explicit MirrorListener(const nrv::CObject* root) : root(root) {}
    ~MirrorListener() override { delete info; }
    nrv::CError* onParamInfo(nrv::CParamInterfaceReader& reader) override
    {
        bool hasInfo = false;
        if (nrv::CError* error = reader.readFlag(hasInfo))
            return error;
        delete info;
        info = nullptr;
        if (!hasInfo)
            return nullptr;
        nrv::CError* error = nrv::CAudioParamInfo::create(info, reader, root);
        if (!error)
            values.setFormat(info->format());
        return error;
    }
    void onParamUpdate(const nrv::CAudioParamChange& change) override
    {
        if (!values.apply(change))
            ++refused;
    }
    const nrv::CObject* root;
    nrv::CAudioParamInfo* info = nullptr;
    nrv::CAudioParamStorage values;
    int refused = 0;
};

class CountingBridge : public nrv::CAudioExtParamHostBridge {
public:
    void onExtParamChanged(std::int32_t, double value) override
    {
        if (value >= 0.0 && value <= 1.0)
            ++calls;
    }
    std::atomic<int> calls{0};
};

std::vector<double> groupValues(const nrv::CAudioParamStorage& s, std::int32_t group)
{
    const double* v = s.getGroupValues(group);
    return v ? std::vector<double>(v, v + s.getElementCount(group)) : std::vector<double>();
}

} // namespace

TEST(ParamInterfaceStress, AudioUiAndHostThreadsTogether)
{
    AudioSide audio;
    auto* env = dynamic_cast<nrv::CAudioEnv*>(audio.root()->findChild(CTextString("env")));
    ASSERT_NE(env, nullptr);
    {
        nrv::CCriticalSectionLock guard(env->exchangeLock);
        env->running = true;
    }
    std::string error;
    auto* list = dynamic_cast<nrv::CAudioExtParamList*>(
        audio.tree.addObject(audio.root(), "audio:ext-param-list", "ext-param-list", {}, &error, false));
    for (int g = 0; g < 2; ++g)
        for (int e = 0; e < 3; ++e)
            audio.tree.addObject(list, "audio:ext-param", ("EQ" + std::to_string(g) + std::to_string(e)).c_str(),
                                 {{"param-collector", "/param-collector"}, {"ext-name", "EQ" + std::to_string(e)},
                                  {"param-name", "plugin.modMain.gains"}, {"group", std::to_string(g)},
                                  {"element-index", std::to_string(e)}},
                                 &error);
    ASSERT_EQ(error, "");
    CountingBridge bridge;
    list->bindHost(&bridge);
    // Both groups hold their elements before the race starts.
    audio.set("plugin.modMain.gains", {0, 0, 0}, 0);
    audio.set("plugin.modMain.gains", {0, 0, 0}, 1);

    std::atomic<bool> stop{false};
    std::atomic<int> writersLeft{3}; // both user-interface threads and the host
    struct Result {
        std::string error;
        std::vector<double> groups[2];
        int refused = 0;
    } results[2];
    std::atomic<long> applied{0};
    std::thread audioThread([&] {
        while (!stop.load()) {
            nrv::CAudioParamPendingList pending;
            audio.collector->takePendingList(pending);
            applied += long(pending.count());
            nrv::CAudioParamCollector::applyPendingChanges(pending);
            std::this_thread::yield();
        }
    });
    // Each user-interface tree lives on its own thread, as an editor's does:
    // its events and polls run there.
    auto uiLoop = [&](Result& result, unsigned seed) {
        UiSide ui(audio);
        MirrorListener mirror(audio.root());
        result.error = ui.error;
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> gain(-12.0, 12.0);
        const std::int32_t id = ui.client->listenParam(CTextString("plugin.modMain.gains"), &mirror);
        for (int i = 0; !stop.load(); ++i) {
            const std::int32_t undo = ui.client->createUndoData(CTextString("Drag"), true, int(seed));
            std::vector<double> v = {gain(random), gain(random)};
            ui.client->changeParam(id, audiotest::realChange(int(random() % 2), int(random() % 2), v), undo);
            ui.client->submitUndoData(undo, CTextString(""));
            if (i % 16 == 15)
                ui.client->setUndoHistoryPos(std::int32_t(random() % 4));
            ui.poll();
        }
        // Once nobody writes any more, the copy catches up with the current values.
        --writersLeft;
        while (writersLeft.load() > 0)
            std::this_thread::yield();
        ui.poll();
        for (std::int32_t g = 0; g < 2; ++g)
            result.groups[g] = groupValues(mirror.values, g);
        result.refused = mirror.refused;
    };
    std::thread uiThread0([&] { uiLoop(results[0], 1); });
    std::thread uiThread1([&] { uiLoop(results[1], 2); });
    std::thread hostThread([&] {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> x(-0.5, 1.5);
        while (!stop.load()) {
            list->at(std::int32_t(random() % list->count()))->setNormalizedValue(x(random));
            CTextString text;
            list->at(0)->getValueText(text);
        }
        --writersLeft;
    });

    std::this_thread::sleep_for(std::chrono::seconds(10));
    stop = true;
    hostThread.join();
    uiThread0.join();
    uiThread1.join();
    audioThread.join();

    // Quiet now: the last changes reach the audio side and both clients.
    nrv::CAudioParamPendingList rest;
    audio.collector->takePendingList(rest);
    nrv::CAudioParamCollector::applyPendingChanges(rest);
    EXPECT_GT(applied.load(), 0);
    EXPECT_GT(bridge.calls.load(), 0);
    nrv::CAudioParam* gains = audio.param("plugin.modMain.gains");
    nrv::CAudioParam::Section section(*gains, nullptr);
    for (std::int32_t g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        const std::vector<double> current = groupValues(gains->currentValues(), g);
        EXPECT_EQ(groupValues(gains->audioValues(), g), current);
        for (const Result& r : results)
            EXPECT_EQ(r.groups[g], current);
    }
    for (const Result& r : results) {
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.refused, 0);
    }
    for (std::uint32_t i = 0; i < list->childCount(); ++i)
        list->getChild(i)->unlistenAll();
}
