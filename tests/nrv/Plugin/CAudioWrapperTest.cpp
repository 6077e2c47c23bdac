// The plug-in core over the equalizer's definition data: block cutting,
// events, the exchange with the user-interface side, sample formats, the
// creator table, the module identity and the definition's own values.
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CObject.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"
#include "WrapperFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <algorithm>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace wrappertest;

namespace {

// The wave has an amplitude of 0.5 and starts at 0. Each value is computed in double precision and
// narrowed once, so the error does not build up along the buffer.
std::vector<float> sine(int n, double step)
{
    std::vector<float> v;
    v.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)] = float(0.5 * std::sin(step * i));
    return v;
}

/// Two planar channels of 32-bit samples through the core.
std::vector<std::vector<float>> run(TestWrapper& w, const std::vector<float>& left, const std::vector<float>& right)
{
    // The core takes plain void pointers, so it gets copies and the caller's vectors stay usable
    // as the reference. The right vector must be at least as long as the left one, whose length
    // sets the block size.
    std::vector<float> a = left, b = right;
    // The fill value of -7 lies far outside the test signals, so a sample the core did not write
    // cannot pass as a result.
    std::vector<std::vector<float>> out(2, std::vector<float>(left.size(), -7.0f));
    void* in[2] = {a.data(), b.data()};
    void* outs[2] = {out[0].data(), out[1].data()};
    w.process(in, outs, std::int32_t(left.size()));
    return out;
}

std::vector<std::int32_t> pieces(const TestWrapper& w)
{
    // This copies the lengths out, so the returned list stays valid when a later block replaces
    // the core's record. The list describes the latest process call and is empty after an empty
    // block.
    return std::vector<std::int32_t>(w.lastPieceLengths(), w.lastPieceLengths() + w.lastPieceCount());
}

/// Silent blocks until the filter designs of the set-up are in and faded
/// (they are built on the FIR module's build thread), then a clean start.
void settle(TestWrapper& w)
{
    // Forty blocks of 4096 samples with a pause of 2 ms after each give the build thread at least
    // 80 ms of real time and the fade 163840 samples. Both inputs share one silent buffer, while
    // the outputs use the two halves of another.
    std::vector<double> silence(4096, 0.0), out(4096 * 2, 0.0);
    for (int i = 0; i < 40; ++i) {
        void* in[2] = {silence.data(), silence.data()};
        void* outs[2] = {out.data(), out.data() + 4096};
        const bool is64 = true;
        // The 64-bit planar format stays set on return. A caller that goes on with 32-bit buffers
        // has to set its own format first, or the core would read twice the bytes they hold.
        w.setInputFormat(2, is64, false, 0, false, false);
        w.setOutputFormat(2, is64, false);
        w.process(in, outs, 4096);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

nrv::CAudioEvent midiAt(std::int32_t position)
{
    // The position counts samples from the start of the next block and is passed on unchecked, so
    // tests can queue negative positions and ones beyond the block.
    nrv::CAudioEvent e;
    e.position = position;
    e.kind = nrv::CAudioEvent::kMidi;
    return e;
}

} // namespace

TEST(CAudioWrapper, BlocksAreCutIntoPiecesOfAtMost512AndAtEvents)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    const auto x = sine(1000, 0.01);
    run(w, x, x);
    // 1000 samples give one full piece of 512 and a rest of 488. The single exchange expected
    // below shows that a cut made by the length limit alone does not cause another one.
    EXPECT_EQ(pieces(w), (std::vector<std::int32_t>{512, 488}));
    EXPECT_EQ(w.lastExchangeCount(), 1);

    // An event at 100 ends the first piece; the exchange runs before the
    // first piece and before the piece its event starts.
    w.queueEvent(midiAt(100));
    run(w, x, x);
    // The 512 limit counts anew from the event: after the 100 samples before it, 900 remain, which
    // split into 512 and 388.
    EXPECT_EQ(pieces(w), (std::vector<std::int32_t>{100, 512, 388}));
    EXPECT_EQ(w.lastExchangeCount(), 2);
    EXPECT_EQ(w.midi, (std::vector<std::int32_t>{100}));

    // Queued out of order, two at one position, one beyond the block, one
    // before it (runs at its start).
    w.midi.clear();
    for (std::int32_t p : {700, 300, 300, 5000, -20})
        w.queueEvent(midiAt(p));
    run(w, x, x);
    // Sorted, the events stand at 0, 300, 300 and 700. The two at 300 share one cut and make no
    // empty piece, and the one moved to 0 makes none either, which leaves 300, 400 and 300
    // samples.
    EXPECT_EQ(pieces(w), (std::vector<std::int32_t>{300, 400, 300}));
    EXPECT_EQ(w.midi, (std::vector<std::int32_t>{0, 300, 300, 700}));

    // The dropped event does not come back; an empty block empties the queue.
    w.midi.clear();
    w.queueEvent(midiAt(10));
    // With a length of zero the channel pointers may be null. No piece is processed, so the event
    // at 10 is discarded without being delivered.
    w.process(nullptr, nullptr, 0);
    EXPECT_EQ(w.lastPieceCount(), 0);
    // This block is long enough to contain position 10, so an event left in the queue would show
    // up both as a MIDI entry and as an additional cut.
    run(w, x, x);
    EXPECT_TRUE(w.midi.empty());
    EXPECT_EQ(pieces(w), (std::vector<std::int32_t>{512, 488}));
}

TEST(CAudioWrapper, TheEventQueueNeverGrowsOnTheAudioThread)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    int accepted = 0;
    // The attempts exceed the capacity by ten, and those ten have to be refused by the return
    // value. The positions wrap at 64 so that all accepted events fall inside the 64-sample block
    // below and can be counted there.
    for (int i = 0; i < nrv::CAudioWrapper::kEventCapacity + 10; ++i)
        accepted += w.queueEvent(midiAt(i % 64)) ? 1 : 0;
    EXPECT_EQ(accepted, nrv::CAudioWrapper::kEventCapacity);
    const auto x = sine(64, 0.1);
    run(w, x, x);
    EXPECT_EQ(int(w.midi.size()), nrv::CAudioWrapper::kEventCapacity);
}

TEST(CAudioWrapper, TheSilentRunOfAResumeTakesTheEventsAtPositionZeroWhereverTheyWereQueued)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    w.suspend();
    // The event at 3 is queued ahead of the two at 0, so taking events from the front of the queue
    // until one lies beyond the run would miss both.
    w.queueEvent(midiAt(3));
    w.queueEvent(midiAt(0));
    w.queueEvent(midiAt(0));
    w.resume();
    // The run is one sample long: the event at 3 is dropped with the queue.
    EXPECT_EQ(w.midi, (std::vector<std::int32_t>{0, 0}));
    const auto x = sine(64, 0.1);
    // The block covers position 3. The count stays at two only if the resume emptied the queue
    // instead of keeping the later event for this block.
    run(w, x, x);
    EXPECT_EQ(w.midi.size(), 2u);
}

TEST(CAudioWrapper, ParameterEventsSetHostParametersAtTheirPosition)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    nrv::CAudioEvent e;
    e.position = 200;
    e.kind = nrv::CAudioEvent::kParam;
    e.type = 17; // "1OGain"
    e.value = 0.25;
    w.queueEvent(e);
    // The host list has 35 parameters with indices 0 to 34, so 35 is the first index past the end.
    e.type = 35; // out of range: nothing
    w.queueEvent(e);
    const auto x = sine(600, 0.02);
    run(w, x, x);
    // Both events stand at 200 and share one cut. The remaining 400 samples fit into one piece.
    EXPECT_EQ(pieces(w), (std::vector<std::int32_t>{200, 400}));
    EXPECT_NEAR(w.extParams()->at(17)->getNormalizedValue(), 0.25, 1e-12);
}

TEST(CAudioWrapper, SamplesPassAtDefaultsInEveryFormatAndTheOutputGainScales)
{
    struct Case {
        bool is64;
        bool interleaved;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.is64) + std::to_string(c.interleaved));
        Instance inst;
        ASSERT_EQ(inst.error, "");
        TestWrapper& w = *inst.wrapper;
        // Settling comes before the suspend because it switches the core to 64-bit planar samples.
        // The format of the case is then set while the core is suspended and is in force from the
        // resume on.
        settle(w);
        w.suspend();
        w.setInputFormat(2, c.is64, c.interleaved, 0, false, false);
        w.setOutputFormat(2, c.is64, c.interleaved);
        w.resume();
        // 1300 samples need three pieces, 512, 512 and 276, so the comparison also covers the
        // joins between pieces in each format.
        const int n = 1300;
        std::vector<double> in(2 * n), out(2 * n, -7.0);
        for (int i = 0; i < n; ++i) {
            // The channels carry different signals, a sine and a cosine of half its amplitude, so
            // swapped or mixed channels fail the comparison.
            in[std::size_t(i)] = 0.5 * std::sin(0.01 * i);
            in[std::size_t(n + i)] = 0.25 * std::cos(0.003 * i);
        }
        std::vector<float> in32(in.begin(), in.end()), out32(out.size(), -7.0f);
        // This maps a channel and a sample to a buffer index. For channel 1 and sample 3 it gives
        // 7 when interleaved and 1303 when planar.
        auto at = [&](int ch, int i) { return c.interleaved ? std::size_t(2 * i + ch) : std::size_t(ch * n + i); };
        std::vector<double> inL(in), outL(out);
        std::vector<float> inL32(in32), outL32(out32);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i) {
                inL[at(ch, i)] = in[std::size_t(ch * n + i)];
                inL32[at(ch, i)] = in32[std::size_t(ch * n + i)];
            }
        void* ins[2];
        void* outs[2];
        if (c.is64) {
            ins[0] = inL.data();
            // Interleaved samples travel through the first pointer alone, so the second is null.
            // In planar form the second channel starts n samples into the same buffer.
            ins[1] = c.interleaved ? nullptr : inL.data() + n;
            outs[0] = outL.data();
            outs[1] = c.interleaved ? nullptr : outL.data() + n;
        } else {
            ins[0] = inL32.data();
            ins[1] = c.interleaved ? nullptr : inL32.data() + n;
            outs[0] = outL32.data();
            outs[1] = c.interleaved ? nullptr : outL32.data() + n;
        }
        w.process(ins, outs, n);
        // At defaults the output is the input, as late as the reported latency.
        const int latency = w.latencySamples();
        // Without this bound a large latency would leave the loop comparing little but leading
        // zeros. Here at least half of the block is compared with real signal.
        ASSERT_LT(latency, n / 2);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i) {
                const int from = i - latency;
                // The first outputs, up to the latency, must be zero since nothing but silence
                // went in before. In the 32-bit cases the expected value is the narrowed input, so
                // rounding to float does not count as an error.
                const double expected = from < 0 ? 0.0
                                        : c.is64 ? in[std::size_t(ch * n + from)]
                                                 : double(in32[std::size_t(ch * n + from)]);
                const double got = c.is64 ? outL[at(ch, i)] : double(outL32[at(ch, i)]);
                ASSERT_NEAR(got, expected, 1e-6) << ch << " " << i;
            }
    }
    // -6 dB on group 1 (both channels are group 1 without routing).
    Instance inst;
    ASSERT_EQ(inst.error, "");
    // The gain runs from -12 to 12 dB, so a normalized 0.25 is -12 + 0.25 · 24 = -6 dB. That is a
    // factor of 10^(-6/20), about 0.501187, as used in the comparison below.
    inst.wrapper->extParams()->at(17)->setNormalizedValue(0.25);
    settle(*inst.wrapper);
    inst.wrapper->setInputFormat(2, false, false, 0, false, false);
    inst.wrapper->setOutputFormat(2, false, false);
    const auto x = sine(4096, 0.05);
    run(*inst.wrapper, x, x); // the change reaches the graph at the block's start
    const auto out = run(*inst.wrapper, x, x);
    const std::size_t latency = std::size_t(inst.wrapper->latencySamples());
    // The comparison starts at the latency because the samples before it are still the tail of the
    // previous run, not a delayed part of this block.
    for (std::size_t i = latency; i < x.size(); ++i)
        ASSERT_NEAR(out[0][i], 0.501187233627272 * x[i - latency], 1e-6) << i;
}

TEST(CAudioWrapper, MissingChannelsAreSilenceAndSkipped)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    settle(w);
    w.suspend();
    w.setInputFormat(2, false, false, 0, false, false);
    w.setOutputFormat(2, false, false);
    w.resume();
    std::vector<float> left = sine(1024, 0.1), out0(1024, -7.0f);
    // The null pointers stand for a channel the host did not connect, once as input and once as
    // output. The connected left channel must still pass unchanged.
    void* in[2] = {left.data(), nullptr};
    void* outs[2] = {out0.data(), nullptr};
    w.process(in, outs, 1024);
    const std::size_t latency = std::size_t(w.latencySamples());
    for (std::size_t i = 0; i < left.size(); ++i)
        ASSERT_NEAR(out0[i], i < latency ? 0.0f : left[i - latency], 1e-6);
}

TEST(CAudioWrapper, TheGraphRunsOverTheChannelsTheRoutingFeedsFromTheNextResume)
{
    // The host's counts reach the edges at once and the graph at the next
    // resume, as far as the in-routing names host channels: the definition's
    // routing feeds two, a routing rewritten for the host's channels all of
    // them. Outputs above the graph's channels are silent, the others finite.
    Instance inst(8);
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    EXPECT_EQ(w.graphChannelCount(), 2);
    struct Step {
        std::int32_t channels;
        bool rewriteRouting; ///< the adapter's forced routing update for these channels
        std::int32_t graph;
        std::int32_t block;
    };
    // The order of the steps matters because a rewritten routing stays in force. The first 8
    // channels reach a graph of 2, and 3 channels after the rewrite for 8 give 3, the smaller
    // count. The last step gives 2 again because the routing was last rewritten for two channels.
    const Step steps[] = {{8, false, 2, 512}, {1, false, 1, 64}, {8, true, 8, 4096}, {3, false, 3, 100},
                          {3, true, 3, 1},    {2, true, 2, 256}, {8, false, 2, 333}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.channels) + " channels" + (s.rewriteRouting ? ", routing rewritten" : ""));
        w.suspend();
        w.setInputFormat(s.channels, false, false, 0, false, false);
        w.setOutputFormat(s.channels, false, false);
        if (s.rewriteRouting) {
            nrv::CTextStringArray names;
            for (std::int32_t c = 0; c < s.channels; ++c)
                names.add(nrv::CTextString());
            w.setInputChannelNames(names);
            // The routing is updated with the wrapper lock held. The lock ends with this scope, so
            // it is released again before the resume.
            nrv::CCriticalSectionLock hold(w.wrapperLock());
            w.updateRoutingParams(true, nullptr, nullptr);
        }
        w.resume();
        EXPECT_EQ(w.graphChannelCount(), s.graph);
        EXPECT_EQ(w.routedChannelCount(s.channels), s.graph);
        EXPECT_EQ(w.getInputCount(), s.channels);
        EXPECT_EQ(w.getOutputCount(), s.channels);
        // The outputs start as NaN, so a channel the core leaves unwritten fails the finite check,
        // also when it should have been silent. The pointers collected below stay valid because
        // neither set of vectors is resized afterwards.
        std::vector<std::vector<float>> x(std::size_t(s.channels), sine(int(s.block), 0.05)),
            y(std::size_t(s.channels), std::vector<float>(std::size_t(s.block), std::nanf("")));
        std::vector<void*> in, out;
        for (std::int32_t c = 0; c < s.channels; ++c) {
            in.push_back(x[std::size_t(c)].data());
            out.push_back(y[std::size_t(c)].data());
        }
        // The four blocks write to the same output buffers, so the checks below see the result of
        // the last one.
        for (int b = 0; b < 4; ++b)
            w.process(in.data(), out.data(), s.block);
        for (std::int32_t c = 0; c < s.channels; ++c)
            for (float v : y[std::size_t(c)]) {
                ASSERT_TRUE(std::isfinite(v)) << "output " << c + 1;
                if (c >= s.graph) {
                    ASSERT_EQ(v, 0.0f) << "output " << c + 1;
                }
            }
    }
}

TEST(CAudioWrapper, SampleRatesOutsideTheRangeAreRefused)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    // Both ends of the range, 8000 and 384000, are accepted themselves.
    for (double r : {8000.0, 44100.0, 384000.0})
        EXPECT_TRUE(w.setSampleRate(r)) << r;
    // The list has the nearest whole rates outside the range, zero, a negative rate and values
    // that are not finite. NaN needs care in a range check: it compares false with everything, so
    // testing only for "too low" or "too high" would let it through.
    for (double r : {7999.0, 384001.0, 0.0, -48000.0, std::nan(""), double(INFINITY)})
        EXPECT_FALSE(w.setSampleRate(r)) << r;
    // The last accepted rate is still in place, so a refused call leaves the setting alone.
    EXPECT_EQ(w.getSampleRate(), 384000.0);
}

TEST(CAudioWrapper, EditGesturesReachTheHostByParameterGroupAndElement)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    nrv::CAudioParam* gains = w.collector()->findParam(nrv::CTextString("plugin.modMain.modSorrelGEQ.gains"));
    ASSERT_NE(gains, nullptr);
    // Group and element count from zero. The second group's equalizer parameters start at host
    // index 18, so element 3 is index 21, the number the host is told.
    w.beginParamEdit(gains, 1, 3); // "2EQ3"
    w.endParamEdit(gains, 1, 3);
    w.beginParamEdit(gains, 2, 3); // no such host parameter
    // Group 2 lies past the two existing groups, so its gesture leaves no entry and the host gets
    // no invalid index.
    EXPECT_EQ(w.edits, (std::vector<std::string>{"begin 21", "end 21"}));
    EXPECT_EQ(w.getInternalChannelCount(), 8);
    EXPECT_EQ(w.getGroupCount(), 2);
    EXPECT_EQ(w.getInputCount(), 2);
    EXPECT_EQ(w.getOutputCount(), 2);
}

TEST(CAudioWrapper, ChannelNamesTakeTheirDefaults)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    nrv::CTextStringArray names;
    for (const char* n : {"Left", "?", "", "Centre"})
        names.add(nrv::CTextString(n));
    // An entry of "?" counts as no name, just like an empty one. A default depends on the entry's
    // position, counted from one in "IN3", and given names keep their places.
    inst.wrapper->setInputChannelNames(names);
    const nrv::CTextStringArray got = inst.wrapper->inputChannelNames();
    ASSERT_EQ(got.count(), 4u);
    EXPECT_EQ(got[0].toUtf8(), "Left");
    EXPECT_EQ(got[1].toUtf8(), "R");
    EXPECT_EQ(got[2].toUtf8(), "IN3");
    EXPECT_EQ(got[3].toUtf8(), "Centre");
}

TEST(CAudioWrapper, BadChunksAreRefusedAndChangeNothing)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    nrv::CByteArray program;
    ASSERT_EQ(w.acquireChunk(program, true, true), nullptr);
    // The bytes are kept as the reference for the state before the refused chunks.
    std::vector<std::uint8_t> bytes(program.data(), program.data() + program.size());
    EXPECT_TRUE(nrv::discardError(w.activateChunk(nullptr, 40, true, true)));
    // The chunk was acquired with true as its first flag and is offered with false, so intact data
    // is refused because it is read as the wrong kind.
    nrv::CError* error = w.activateChunk(bytes.data(), std::int32_t(bytes.size()), false, true);
    ASSERT_NE(error, nullptr);
    nrv::CTextString text;
    nrv::errorToText(error, text, true);
    EXPECT_NE(text.toUtf8().find("Invalid ID encountered when reading compressed data"), std::string::npos)
        << text.toUtf8();
    nrv::CByteArray again;
    ASSERT_EQ(w.acquireChunk(again, true, true), nullptr);
    // Comparing the complete chunk byte by byte shows that neither refused call changed anything
    // the chunk stores.
    EXPECT_EQ(std::vector<std::uint8_t>(again.data(), again.data() + again.size()), bytes);
}

TEST(CreatorTable, SharedAndEqualizerRowsStandInByteOrderAndCreateTheirClasses)
{
    startModule();
    // These rows have no creators, since the table only has to merge their tags into the shared
    // ones. The loop that creates objects further down therefore goes through the shared rows
    // alone.
    const nrv::CCreatorTableEntry rows[] = {
        {"audio:modRouter", nullptr, nullptr},
        {"audio:modMSCoder", nullptr, nullptr},
    };
    nrv::CCreatorTable table(rows, 2);
    std::uint32_t shared = 0;
    nrv::sharedAudioCreatorRows(shared);
    ASSERT_EQ(table.count(), shared + 2);
    // The strict comparison also rules out duplicate tags, not just a wrong order.
    for (std::uint32_t i = 1; i < table.count(); ++i)
        EXPECT_LT(std::strcmp(table.entries()[i - 1].tag, table.entries()[i].tag), 0) << table.entries()[i].tag;
    // Capitals before small letters: "audio:modMSCoder" after "audio:modGain", before "audio:modNode".
    std::vector<std::string> order;
    for (std::uint32_t i = 0; i < table.count(); ++i)
        order.push_back(table.entries()[i].tag);
    const auto pos = [&](const char* tag) { return std::find(order.begin(), order.end(), tag) - order.begin(); };
    EXPECT_LT(pos("audio:modGain"), pos("audio:modMSCoder"));
    EXPECT_LT(pos("audio:modMSCoder"), pos("audio:modNode"));
    EXPECT_LT(pos("audio:viz-collector"), pos("core:attr-doubler"));
    // The entry after the last counted one has a null creator and ends the table. It is not part
    // of the count.
    EXPECT_TRUE(table.entries()[table.count()].creator == nullptr);
    // Every shared tag is registered and makes an object that knows the
    // CObject event "release-child-bridged".
    const nrv::CCreatorTableEntry* s = nrv::sharedAudioCreatorRows(shared);
    for (std::uint32_t i = 0; i < shared; ++i) {
        nrv::CCreatorFunction creator = nullptr;
        const nrv::CClassRecord* record = nullptr;
        ASSERT_TRUE(nrv::CApplication::findCreator(nrv::CTextString(s[i].tag), creator, record)) << s[i].tag;
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->events.find(nrv::CTextString("release-child-bridged")), nullptr) << s[i].tag;
        nrv::CObject* object = creator();
        ASSERT_NE(object, nullptr) << s[i].tag;
        // The creator hands over a new object that the caller has to delete.
        delete object;
    }
}

TEST(ModuleIdentity, WindowClassesCarryTheProductName)
{
    startModule();
    const nrv::CTextStringArray& classes = nrv::registeredWindowClasses();
    ASSERT_EQ(classes.count(), 3u);
    EXPECT_EQ(classes[0].toUtf8(), "Norvane Sorrel GEQ VST2 UIWindow");
    EXPECT_EQ(classes[1].toUtf8(), "Norvane Sorrel GEQ VST2 Bridge");
    EXPECT_EQ(classes[2].toUtf8(), "Norvane Sorrel GEQ VST2 FileDialog");
    EXPECT_TRUE(nrv::isWindowClassRegistered(nrv::CTextString("Norvane Sorrel GEQ VST2 Bridge")));
    EXPECT_FALSE(nrv::attachFailed());
    ASSERT_NE(nrv::applicationObject(), nullptr);
    // The ordered set-up of the module's globals so far.
    const nrv::CTextStringArray& journal = nrv::CModuleStatics::journal();
    // Later set-up steps may add entries, so the count is only a lower bound and just the first
    // two are fixed.
    ASSERT_GE(journal.count(), 2u);
    EXPECT_EQ(journal[0].toUtf8(), "+window-classes");
    EXPECT_EQ(journal[1].toUtf8(), "+idle-worker-threads");
}

TEST(EqualizerDefinition, TheCompiledTreeHoldsTheStatedValues)
{
    startModule();
    nrv::CObject* shared = nrv::CApplication::sharedObject();
    ASSERT_NE(shared, nullptr);
    struct Row {
        const char* path;
        const char* attribute;
        const char* value;
    };
    const Row rows[] = {
        {"project", "app-name", "Sorrel GEQ"},
        {"project", "app-vendor", "Norvane"},
        {"project", "app-version", "1.6"},
        {"project", "plugin-code", "168a"},
        {"project", "plugin-intchannel-count", "8"},
        {"project", "plugin-group-count", "2"},
        {"project", "plugin-category-vst", "kPlugCategEffect"},
        {"project", "is-symmetric-io", "true"},
        {"audio", "plugin-tag", "plugin"},
        {"audio.modMain.modSorrelGEQ.gains", "min-values", "-12"},
        {"audio.modMain.modSorrelGEQ.gains", "max-values", "12"},
        {"audio.modMain.modOutGain.gain", "min-values", "-12"},
        {"audio.modMain.modOutGain.gain", "max-values", "12"},
    };
    for (const Row& r : rows) {
        nrv::CObject* o = shared->findObject(nrv::CTextString(r.path));
        ASSERT_NE(o, nullptr) << r.path;
        EXPECT_EQ(o->getAttrText(nrv::CTextString(r.attribute)).toUtf8(), r.value) << r.path << " " << r.attribute;
    }
    // The instance: 35 host parameters in host order, the master registry
    // "168a" with the seven factory programs.
    Instance inst;
    ASSERT_EQ(inst.error, "");
    nrv::CAudioExtParamList* list = inst.wrapper->extParams();
    // The 35 parameters are the bypass and, for each of the two groups, 16 equalizer bands and an
    // output gain: 1 + 2 · 17. Group 1 takes indices 1 to 17 and group 2 takes 18 to 34.
    ASSERT_EQ(list->count(), 35u);
    EXPECT_EQ(list->at(0)->getExternalName().toUtf8(), "Bypass");
    EXPECT_EQ(list->at(16)->getExternalName().toUtf8(), "1EQ15");
    EXPECT_EQ(list->at(17)->getExternalName().toUtf8(), "1OGain");
    EXPECT_EQ(list->at(18)->getExternalName().toUtf8(), "2EQ0");
    EXPECT_EQ(list->at(34)->getExternalName().toUtf8(), "2OGain");
    // Index 21 is three past "2EQ0" at 18, which gives element 3 of the second group, numbered 1
    // here because groups count from zero.
    EXPECT_EQ(list->at(21)->getGroup(), 1);
    EXPECT_EQ(list->at(21)->getElementIndex(), 3);
    nrv::CAudioParamRegistry* registry = inst.wrapper->registry();
    EXPECT_EQ(registry->getId().toUtf8(), "168a");
    EXPECT_TRUE(registry->isMaster());
    EXPECT_EQ(registry->getProgramCount(), 7);
    nrv::CTextString name;
    registry->getProgramName(name, 5);
    EXPECT_EQ(name.toUtf8(), "168a:Lo-Fi");
    // The code holds the four ASCII characters of "168a" with the first in the highest byte: 0x31,
    // 0x36, 0x38, 0x61.
    EXPECT_EQ(inst.wrapper->pluginCode(), 0x31363861u);
    EXPECT_EQ(inst.wrapper->versionMajor(), 1);
    EXPECT_EQ(inst.wrapper->versionMinor(), 6);
    // The version text "1.6" has no third part, and the build number is then 0.
    EXPECT_EQ(inst.wrapper->versionBuild(), 0);
}

TEST(CAudioWrapper, TheFirstBlockLeavesAtTheReportedLatency)
{
    // The instance's graph is set up at the module's default rate before its
    // values and the host's 48 kHz arrive; the very first block must already
    // be the equalizer's (flat at its defaults: a unit impulse at the centre).
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    // The latency is read before any block has run and without settling first, as a host would ask
    // for it.
    const std::int32_t latency = w.latencySamples();
    ASSERT_EQ(latency, 415);
    std::vector<float> x(2048, 0.0f);
    // The impulse stands at sample 1, so it has to leave at 1 + 415 = 416, still inside the first
    // piece of 512.
    x[1] = 1.0f;
    const auto out = run(w, x, x);
    // Processing must not change the latency, or the delay the host compensates for would no
    // longer fit.
    EXPECT_EQ(w.latencySamples(), latency);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < out[c].size(); ++i)
            ASSERT_NEAR(out[c][i], i == std::size_t(1 + latency) ? 1.0f : 0.0f, 1e-6f) << c << " " << i;
}

TEST(CAudioWrapper, EachBlockSetsTheStreamTimeAndTheTimeVisualDataReports)
{
    // The stream time is where the block starts; the reported time is where
    // its first piece ends.
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    const double rate = w.audioEnv()->sampleRate;
    const auto x = sine(1000, 0.01);
    run(w, x, x);
    // After a run the stream time still names the start of that block, so the next block is
    // expected 1000 samples later.
    double start = w.audioEnv()->streamTime + 1000.0 / rate;
    for (int frames : {1000, 300, 512, 1}) {
        const auto block = sine(frames, 0.01);
        run(w, block, block);
        EXPECT_NEAR(w.audioEnv()->streamTime, start, 1e-12) << frames;
        // A block of 1000 frames reports the time 512 samples after its start, while one of 300
        // fits into a single piece and reports its own end.
        EXPECT_NEAR(w.audioEnv()->reportedTime, start + std::min(frames, 512) / rate, 1e-12) << frames;
        start += frames / rate;
    }
}

TEST(CAudioWrapper, ProgramChangesFromElsewhereAskTheHostToRefresh)
{
    struct Case {
        const char* what;
        std::function<void(nrv::CAudioParamRegistry&)> change;
        int updates;
    };
    const Case cases[] = {
        {"another program selected", [](nrv::CAudioParamRegistry& r) { r.setCurrentProgram(1, nullptr); }, 1},
        {"the current program renamed",
         [](nrv::CAudioParamRegistry& r) { r.renamePreset(r.getCurrentProgram(), nrv::CTextString("Mine"), nullptr); },
         1},
        {"another program renamed", [](nrv::CAudioParamRegistry& r) { r.renamePreset(2, nrv::CTextString("X"), &r); },
         1},
        {"the current program selected again",
         [](nrv::CAudioParamRegistry& r) { r.setCurrentProgram(r.getCurrentProgram(), nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an instance of its own, so a program selected or renamed in one does not
        // affect the next.
        Instance inst;
        ASSERT_EQ(inst.error, "");
        TestWrapper& w = *inst.wrapper;
        ASSERT_NE(w.registry(), nullptr);
        // The set-up may already have asked for refreshes, so the case is judged by the
        // difference. Selecting the current program again changes nothing and must add none.
        const int before = w.displayUpdates;
        c.change(*w.registry());
        EXPECT_EQ(w.displayUpdates - before, c.updates);
    }
}
