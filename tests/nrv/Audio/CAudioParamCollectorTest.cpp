/*
 * Exercises the collector that owns named parameters, announces their changes and hands them over
 * to the audio side. A change goes through applyChange into the current values, is announced to
 * listeners, and waits in the pending list until takePendingList and applyPendingChanges carry it
 * into the audio values. The tests drive that path by hand on one thread, and the stress test runs
 * it with concurrent writers. The running flag of the environment decides whether pending changes
 * merge or append, so the tests set it before they count.
 */
#include "Audio/Params/CAudioParamCollector.h"

#include "Audio/Params/CAudioEnv.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using audiotest::ConverterTree;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamCollector;

namespace {

// Wraps a vector as a change of single-value elements. The change points into the vector and
// copies nothing here, so pass a named vector that outlives the call using the change. An empty
// vector gives a null pointer and count 0.
CAudioParamChange realChange(int group, int first, const std::vector<double>& v, bool truncate = false)
{
    CAudioParamChange c;
    c.group = group;
    c.first = first;
    c.count = int(v.size());
    c.truncate = truncate;
    c.values = v.empty() ? nullptr : v.data();
    return c;
}

/// Records every change announced for one parameter.
class Recorder : public nrv::CUpdateListener {
public:
    // The cast of the sender is unchecked, so a recorder may be attached only under the address of
    // a parameter, where the sender is a CAudioParamUpdate.
    void onUpdate(const nrv::CUpdateRecord& record) override
    {
        const auto* u = static_cast<const nrv::CAudioParamUpdate*>(record.sender);
        firsts.push_back(u->change->first);
        counts.push_back(u->change->count);
        if (onChange)
            onChange(*u);
    }
    std::vector<int> firsts, counts;
    // Optional hook that runs inside the announcement, while the change is still being applied. It
    // lets a test write other parameters from a listener.
    std::function<void(const nrv::CAudioParamUpdate&)> onChange;
};

class QueuedProbe : public nrv::CAudioParamQueuedListener {
public:
    void onQueuedUpdate(std::int32_t value, double) override { seen.push_back(value); }
    std::vector<int> seen;
};

// A collector with an environment and one real definition whose defaults are 1, 2, 3 in group 0
// and 7 in group 1. The collector is declared after the environment and the tree, so it is
// destroyed before the things it refers to.
struct Fixture {
    Fixture()
    {
        collector.setEnv(&env);
        std::string error;
        def = tree.addDef("gains", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-100"},
                                    {"max-values", "100"}, {"def-values", "1,2,3;7"}, {"is-storable", "true"}},
                          &error);
        EXPECT_EQ(error, "");
    }
    ConverterTree tree;
    nrv::CAudioEnv env;
    CAudioParamCollector collector;
    nrv::CAudioParamDef* def = nullptr;
};

} // namespace

TEST(CAudioParamCollector, ObtainAndAliases)
{
    CAudioParamCollector collector;
    CAudioParam* a = collector.obtainParam(nrv::CTextString("plugin.a"));
    EXPECT_EQ(collector.obtainParam(nrv::CTextString("plugin.a")), a);
    collector.addAlias(nrv::CTextString("plugin.b"), nrv::CTextString("plugin.a"));
    // The alias points to another alias, so the lookup has to follow the chain from c over b to a.
    collector.addAlias(nrv::CTextString("plugin.c"), nrv::CTextString("plugin.b"));
    EXPECT_EQ(collector.findParam(nrv::CTextString("plugin.c")), a);
    EXPECT_TRUE(collector.isAliased(nrv::CTextString("plugin.b")));
    EXPECT_FALSE(collector.isAliased(nrv::CTextString("plugin.a")));
    // A cycle ends instead of hanging.
    collector.addAlias(nrv::CTextString("x"), nrv::CTextString("y"));
    collector.addAlias(nrv::CTextString("y"), nrv::CTextString("x"));
    EXPECT_NE(collector.findParam(nrv::CTextString("x")), nullptr);
    collector.releaseAlias(nrv::CTextString("plugin.b"));
    EXPECT_FALSE(collector.isAliased(nrv::CTextString("plugin.b")));
    EXPECT_EQ(audiotest::S(a->getName()), "plugin.a");
}

TEST(CAudioParamCollector, SetInfoAppliesDefaultGroupsOnce)
{
    Fixture f;
    CAudioParam* p = f.collector.obtainParam(nrv::CTextString("plugin.gains"));
    // Gives the parameter its format and the defaults of both groups. No default is -1, so the
    // checks below cannot pass on the fallback handed to getValue.
    p->setInfo(&f.def->getInfo(), nullptr, nullptr);
    EXPECT_EQ(p->currentValues().getGroupCount(), 2);
    EXPECT_EQ(p->getValue(0, 2, -1), 3.0);
    EXPECT_EQ(p->getValue(1, 0, -1), 7.0);
    EXPECT_EQ(p->referenceValues().getValue(1, 0, -1), 7.0);
    const std::vector<double> v = {50};
    p->applyChange(realChange(0, 0, v), nullptr, nullptr);
    p->setInfo(&f.def->getInfo(), nullptr, nullptr); // same definition: values stay
    EXPECT_EQ(p->getValue(0, 0, -1), 50.0);
    // Pending: the format change, group 1 and the edit (a default-group
    // change before it leaves no merge target); the audio side has nothing yet.
    EXPECT_EQ(f.collector.pendingCount(), 3u);
    EXPECT_FALSE(p->audioValues().hasFormatSet());
}

TEST(CAudioParamCollector, GapFillReachesListenersAsOneChange)
{
    Fixture f;
    CAudioParam* p = f.collector.obtainParam(nrv::CTextString("plugin.gains"));
    p->setInfo(&f.def->getInfo(), nullptr, nullptr);
    Recorder recorder;
    // The key is the address of the parameter, so the recorder hears the changes of p and of no
    // other parameter.
    recorder.listen(&f.collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(p)));
    const std::vector<double> v = {9};
    // Group 0 has elements 0 to 2, so a write to element 5 leaves 3 and 4 open. The announcement
    // covers the filled gap together with the new value: first 3, count 3.
    p->applyChange(realChange(0, 5, v), nullptr, nullptr);
    ASSERT_EQ(recorder.firsts.size(), 1u);
    EXPECT_EQ(recorder.firsts[0], 3);
    EXPECT_EQ(recorder.counts[0], 3);
    EXPECT_EQ(p->getValue(0, 3, -1), 1.0); // default element 3 absent: the first default
    EXPECT_EQ(p->getValue(0, 5, -1), 9.0);
    // Refused changes are not announced.
    const std::vector<double> nan = {std::nan("")};
    // A NaN value and group 40 are both turned down, so the recorder still holds the single entry
    // from above.
    p->applyChange(realChange(0, 0, nan), nullptr, nullptr);
    p->applyChange(realChange(40, 0, v), nullptr, nullptr);
    EXPECT_EQ(recorder.firsts.size(), 1u);
    recorder.listen(nullptr, 0);
}

TEST(CAudioParamCollector, PendingChangesMergeWhileSuspendedAndAppendWhileRunning)
{
    Fixture f;
    CAudioParam* p = f.collector.obtainParam(nrv::CTextString("plugin.gains"));
    p->setInfo(&f.def->getInfo(), nullptr, nullptr);
    nrv::CAudioParamPendingList taken;
    // Drains what setInfo queued, so that the counts below start from zero.
    f.collector.takePendingList(taken);
    CAudioParamCollector::applyPendingChanges(taken);
    EXPECT_EQ(p->audioValues().getValue(1, 0, -1), 7.0);
    // A drag while suspended: one pending change.
    for (int i = 0; i < 50; ++i) {
        const std::vector<double> v = {double(i)};
        p->applyChange(realChange(0, 1, v), nullptr, nullptr);
    }
    // All fifty edits hit the same element and only the last value matters, so they collapse into
    // one entry.
    EXPECT_EQ(f.collector.pendingCount(), 1u);
    f.env.running = true;
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> v = {double(i)};
        p->applyChange(realChange(0, 1, v), nullptr, nullptr);
    }
    // The merged entry from before plus three new ones. While the environment runs, an edit is not
    // even merged into the entry that was already waiting.
    EXPECT_EQ(f.collector.pendingCount(), 4u);
    f.collector.takePendingList(taken);
    EXPECT_EQ(f.collector.pendingCount(), 0u);
    CAudioParamCollector::applyPendingChanges(taken);
    // The entries are applied in the order they were queued, so the last of the values 0, 1 and 2
    // wins.
    EXPECT_EQ(p->audioValues().getValue(0, 1, -1), 2.0);
    // Direct changes reach the audio side at once; batches in one step.
    nrv::CAudioParamChangeContext direct;
    direct.direct = true;
    const std::vector<double> v = {-5};
    p->applyChange(realChange(0, 0, v), nullptr, &direct);
    EXPECT_EQ(p->audioValues().getValue(0, 0, 0), -5.0);
    nrv::CAudioParamPendingList batch;
    nrv::CAudioParamChangeContext batched;
    // With a batch list in the context, the change goes to that list instead of the pending list
    // of the collector.
    batched.batchList = &batch;
    p->applyChange(realChange(0, 2, v), nullptr, &batched);
    EXPECT_EQ(batch.count(), 1u);
    // Zero covers both edits: the direct one went straight to the audio values and the batched one
    // is still in the caller's list.
    EXPECT_EQ(f.collector.pendingCount(), 0u);
    // Moves the whole batch into the pending list and leaves the batch empty.
    f.collector.takePendingChanges(batch);
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(f.collector.pendingCount(), 1u);
}

// Each applyChange on p is nested in the section opened by enterChange, and its listener nests a
// further write to q. The queued notifications have to wait until leaveChange closes the outermost
// section.
TEST(CAudioParamCollector, QueuedNotificationsRunOnceAfterTheOutermostSection)
{
    Fixture f;
    CAudioParam* p = f.collector.obtainParam(nrv::CTextString("plugin.gains"));
    CAudioParam* q = f.collector.obtainParam(nrv::CTextString("plugin.other"));
    p->setInfo(&f.def->getInfo(), nullptr, nullptr);
    q->setInfo(&f.def->getInfo(), nullptr, nullptr);
    QueuedProbe probe;
    Recorder recorder;
    // The listener of p writes q inside the same section and queues work.
    recorder.onChange = [&](const nrv::CAudioParamUpdate& u) {
        const std::vector<double> v = {4};
        // Passing on the lock and context of the update makes this write part of the section in
        // progress instead of starting one of its own.
        q->applyChange(realChange(0, 0, v), u.lock, u.context);
        // The number encodes how many notifications have already run. Since none may run inside
        // the section, each of the three gets 0 + 100; delivery after each change would give 100,
        // 101, 102.
        f.collector.queueNotification(&probe, int(probe.seen.size()) + 100, 0.0);
        EXPECT_TRUE(probe.seen.empty());
    };
    recorder.listen(&f.collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(p)));
    f.collector.enterChange(true); // a registry loading a bank
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> v = {double(i)};
        p->applyChange(realChange(0, 0, v), nullptr, nullptr);
    }
    EXPECT_TRUE(probe.seen.empty());
    f.collector.leaveChange(true);
    EXPECT_EQ(probe.seen, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(q->getValue(0, 0, -1), 4.0);
    recorder.listen(nullptr, 0);
}

TEST(CAudioParamCollector, InitResolvesTheEnvironment)
{
    ConverterTree tree;
    nrv::CObject* envObject = nullptr;
    ASSERT_EQ(audiotest::message(tree.root()->addChild(envObject, nrv::CTextString("audio:audio-env"),
                                                       nrv::CTextString("theEnv"), false)),
              "");
    struct Case {
        const char* path;
        const char* message;
    };
    // An empty path, a path to nothing and a path to an object of the wrong kind each give an
    // error of their own. Just the last path names an environment.
    const Case cases[] = {
        {"", "Object name attribute 'env' cannot be empty."},
        {"/nowhere", "Name attribute 'env' refers to a non-existent object '/nowhere' ("},
        {"/gain", "Name attribute 'env' refers to object '/gain' ("},
        {"/theEnv", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        nrv::CObject* child = nullptr;
        ASSERT_EQ(audiotest::message(tree.root()->addChild(child, nrv::CTextString("audio:param-collector"),
                                                           nrv::CTextString(("c" + std::to_string(n++)).c_str()), false)),
                  "");
        // For the empty path the attribute is not set at all.
        if (*c.path)
            child->setAttrText(nrv::CTextString("env"), nrv::CTextString(c.path), false);
        const std::string m = audiotest::message(child->init());
        // Compares only the beginning, because these messages go on after the opening bracket. For
        // the valid path the expectation is empty, and the getEnv check below decides.
        EXPECT_EQ(m.substr(0, std::string(c.message).size()), c.message);
        auto* collector = dynamic_cast<CAudioParamCollector*>(child);
        ASSERT_NE(collector, nullptr);
        // The right side is true just for the case without a message, so a collector whose init
        // failed must not hold the environment.
        EXPECT_EQ(collector->getEnv() == envObject, !*c.message);
    }
}

// Four threads write while a fifth plays the audio side, taking and applying the pending list in a
// loop. When all are done, the audio values must equal the current values, which holds only if no
// change was lost or applied out of order.
TEST(CAudioParamCollectorStress, FourWritersAndAnAudioThreadAgree)
{
    Fixture f;
    // Set before any thread starts, so the changes append instead of merging and the threads only
    // read the flag.
    f.env.running = true;
    constexpr int kParams = 6;
    std::vector<CAudioParam*> params;
    for (int i = 0; i < kParams; ++i) {
        CAudioParam* p = f.collector.obtainParam(nrv::CTextString::fromInteger(i, 0, 10));
        p->setInfo(&f.def->getInfo(), nullptr, nullptr);
        params.push_back(p);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> drained{0};
    std::thread audio([&] {
        while (!stop.load()) {
            nrv::CAudioParamPendingList list;
            f.collector.takePendingList(list);
            drained += int(list.count());
            CAudioParamCollector::applyPendingChanges(list);
            for (CAudioParam* p : params) {
                // The fallback is 0, so a parameter whose first change has not arrived yet passes
                // too. Writers send 0 to 999 and the defaults are small, so a number outside the
                // bounds is one that nobody wrote. A failed ASSERT just returns from this lambda,
                // and the thread can still be joined.
                const double v = p->audioValues().getValue(0, 0, 0);
                ASSERT_TRUE(v >= -100 && v <= 1000) << v;
            }
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            // Seeding with the thread number gives each writer the same sequence in each run; only
            // the interleaving differs.
            std::mt19937 rng{static_cast<unsigned>(t)};
            for (int i = 0; i < 2000; ++i) {
                CAudioParam* p = params[rng() % kParams];
                const std::vector<double> v = {double(rng() % 1000), double(t)};
                // Two values starting at element 0 to 3 reach up to element 4, past the defaults
                // of both groups. In group 1, which starts with one element, a write at 3 also has
                // to fill elements 1 and 2, so gap filling runs under contention.
                p->applyChange(realChange(int(rng() % 2), int(rng() % 4), v), nullptr, nullptr);
            }
        });
    }
    for (auto& w : writers)
        w.join();
    // The order matters: the writers are joined first, so no change can arrive after the audio
    // thread has stopped.
    stop = true;
    audio.join();
    nrv::CAudioParamPendingList rest;
    // The audio thread may leave its loop with changes still queued, so the rest is applied here
    // before the two sides are compared.
    f.collector.takePendingList(rest);
    CAudioParamCollector::applyPendingChanges(rest);
    EXPECT_GT(drained.load(), 0);
    // Every change reached the audio side in order: both sides agree.
    for (CAudioParam* p : params)
        for (int g = 0; g < 2; ++g) {
            ASSERT_EQ(p->audioValues().getElementCount(g), p->currentValues().getElementCount(g));
            // The fallbacks differ, -1 against -2, so an element missing on both sides fails
            // instead of comparing equal.
            for (int e = 0; e < p->currentValues().getElementCount(g); ++e)
                EXPECT_EQ(p->audioValues().getValue(g, e, -1), p->currentValues().getValue(g, e, -2));
        }
}
