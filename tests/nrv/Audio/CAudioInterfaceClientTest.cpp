/*
 * Runs an audio base and its user-interface client in one process and checks what passes between
 * them. Messages from the base wait in its connector until ui.poll() hands them to the client, so
 * a test must poll before it looks at the client's fields. Calls from the client reach the base at
 * once. For numbers that the base would not send by itself, deliver() puts a hand-made message
 * straight into the client.
 */
#include "Audio/Interface/CAudioInterfaceClient.h"

#include "AudioTestSupport.h"
#include "Core/CApplication.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using audiotest::AudioSide;
using audiotest::S;
using audiotest::UiSide;
using nrv::CTextString;

namespace {

// Shared by all counter objects because the event handler keeps no state of its own. A test sets
// it to 0 before each step it measures.
int gRaised = 0;

void registerCounter()
{
    // Registration happens once per process, however many tests ask for it.
    static const bool done = [] {
        static nrv::CClassRecord record;
        nrv::registerObjectClass(record);
        record.addEvent("count", [](nrv::CObject*) -> nrv::CError* {
            ++gRaised;
            return nullptr;
        });
        EXPECT_EQ(audiotest::message(nrv::registerCreator(CTextString("test:event-counter"), [] { return new nrv::CObject; }, &record)), "");
        return true;
    }();
    (void)done;
}

/// Runs one base-to-client message built here on the client.
void deliver(UiSide& ui, nrv::CParamInterfaceMessage& message)
{
    // The finished block skips the base's queue, so messages still waiting there are neither sent
    // nor reordered.
    nrv::CByteArray block;
    message.detach(block);
    ui.connector->receiveBaseData(block);
}

// Writes down each call in order. For calls with a reader it notes the number of bytes still
// unread, which shows where the client left the reader after taking the command name.
class Viz : public nrv::CAudioInterfaceVizProcessor {
public:
    void startViz(nrv::CAttrMap&) override { calls.push_back("start"); }
    void stopViz(nrv::CAttrMap&) override { calls.push_back("stop"); }
    void clearViz(nrv::CAttrMap&) override { calls.push_back("clear"); }
    nrv::CError* processVizData(nrv::CParamInterfaceReader& reader, nrv::CAttrMap&) override
    {
        calls.push_back("data " + std::to_string(reader.size() - reader.position()));
        return nullptr;
    }
    nrv::CError* processExportSlotNames(nrv::CParamInterfaceReader& reader, nrv::CAttrMap&) override
    {
        calls.push_back("slots " + std::to_string(reader.size() - reader.position()));
        return nullptr;
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(CAudioInterfaceClient, DefaultsHoldUntilTheBaseAnswers)
{
    AudioSide audio;
    UiSide ui(audio);
    ASSERT_EQ(ui.error, "");
    const nrv::CAudioInterfaceClient& c = *ui.client;
    // Until the first poll the client shows its own starting values, with 2 for the four channel
    // and group counts. Putting counts and rate into one vector compares them all at once.
    EXPECT_EQ((std::vector<double>{double(c.internalChannelCount), double(c.groupCount), double(c.inputCount),
                                   double(c.outputCount), double(c.sideChainInputCount), c.sampleRate}),
              (std::vector<double>{2, 2, 2, 2, 0, 44100}));
    // A base without data provider answers 1, 1, 1, 1, 0 and 44100 Hz.
    ui.poll();
    EXPECT_EQ((std::vector<double>{double(c.internalChannelCount), double(c.groupCount), double(c.inputCount),
                                   double(c.outputCount), double(c.sideChainInputCount), c.sampleRate}),
              (std::vector<double>{1, 1, 1, 1, 0, 44100}));
}

TEST(CAudioInterfaceClient, StaleSampleRatesAreDroppedWithoutEvent)
{
    registerCounter();
    AudioSide audio;
    UiSide ui(audio);
    nrv::CObject* counter = nullptr;
    ASSERT_EQ(audiotest::message(ui.root->addChild(counter, CTextString("test:event-counter"), CTextString("counter"), false)), "");
    // Each sample-rate event of the client raises "count" on this object, which adds one to
    // gRaised.
    counter->listenObject(ui.client->getFullName(), CTextString("update-sample-rate"), CTextString("count"));
    // Takes the start-up messages out of the queue without giving them to the client, so the cases
    // below alone decide which generation it saw last.
    audiotest::drain(*audio.connector, 0);
    struct Case {
        std::int32_t generation;
        double rate;
        double expected;
        int events;
    };
    // A message is dropped only if its generation is lower than the last accepted one. After 5,
    // generation 3 leaves the rate at 48000 and raises no event, a second 5 is accepted, and so is
    // 6.
    const Case cases[] = {{5, 48000, 48000, 1}, {3, 96000, 48000, 0}, {5, 88200, 88200, 1}, {6, 44100, 44100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        gRaised = 0;
        nrv::CParamInterfaceMessage m("update-sample-rate");
        m.writeInt(c.generation).writeDouble(c.rate);
        deliver(ui, m);
        EXPECT_EQ(ui.client->sampleRate, c.expected);
        EXPECT_EQ(gRaised, c.events);
    }
}

TEST(CAudioInterfaceClient, IoCountsAreStoredOnlyWhenAllThreeArrive)
{
    AudioSide audio;
    UiSide ui(audio);
    // The poll replaces the starting counts of 2 with the base's 1, the value that must survive
    // the short message.
    ui.poll();
    nrv::CParamInterfaceMessage shortOne("update-io-channel-counts");
    // Both numbers present are readable, yet neither may be stored, because the third is missing.
    shortOne.writeInt(8).writeInt(8);
    deliver(ui, shortOne);
    EXPECT_EQ(ui.client->inputCount, 1);
    EXPECT_EQ(ui.client->outputCount, 1);
    nrv::CParamInterfaceMessage full("update-io-channel-counts");
    full.writeInt(8).writeInt(6).writeInt(2);
    deliver(ui, full);
    EXPECT_EQ((std::vector<int>{ui.client->inputCount, ui.client->outputCount, ui.client->sideChainInputCount}),
              (std::vector<int>{8, 6, 2}));
}

TEST(CAudioInterfaceClient, SampleRateGenerationsCountPerBase)
{
    AudioSide audio;
    UiSide ui(audio);
    auto startup = audiotest::drain(*audio.connector, 0);
    // The sample rate is the last message a base queues at start-up, so its block can be taken
    // from the end.
    ASSERT_EQ(startup.commands.back(), "update-sample-rate");
    nrv::CMemoryReader reader(startup.blocks.back());
    CTextString command;
    std::int32_t generation = 0;
    double rate = 0;
    // The fields must be read in the order they were written: command name, generation, rate.
    ASSERT_EQ(audiotest::message(reader.readString(command)), "");
    ASSERT_EQ(audiotest::message(reader.readInt32(generation)), "");
    ASSERT_EQ(audiotest::message(reader.readDouble(rate)), "");
    EXPECT_EQ(generation, 1) << "the first message of an instance carries generation 1";
    EXPECT_EQ(rate, 44100.0);
    audio.base->sendSampleRate(-1);
    audio.base->sendSampleRate(-1);
    ui.poll();
    // An empty queue after the poll shows that the client has taken both extra messages.
    EXPECT_EQ(audio.connector->queuedCount(0), 0u);
}

// The base finds its visual-data collector at init: a name that is empty,
// names nothing or names an object of another kind fails the init with the
// lookup's error.
TEST(CAudioInterfaceBase, AVizCollectorItCannotFindFailsItsInit)
{
    AudioSide audio;
    struct Case {
        const char* collector;
        const char* error;
    };
    // The three cases stop at different stages: no name, a name without an object, and an object
    // of the wrong kind.
    const Case cases[] = {
        {"", "Object name attribute 'viz-collector' cannot be empty."},
        {"/nowhere", "Name attribute 'viz-collector' refers to a non-existent object '/nowhere'"},
        {"/param-collector", "Name attribute 'viz-collector' refers to object '/param-collector'"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each base on a connector of its own.
        const std::string connector = "connector-" + std::to_string(i);
        // The number goes up only here, so connector and base of one round share it.
        const std::string base = "base-" + std::to_string(i++);
        std::string error;
        // The connector has to exist before the base, which looks it up by path.
        audio.tree.addObject(audio.root(), "other:param-interface-base-connector-uni", connector.c_str(), {}, &error);
        ASSERT_EQ(error, "");
        audio.tree.addObject(audio.root(), "audio:interface-base", base.c_str(),
                             {{"base-connector", "/" + connector},
                              {"param-collector", "/param-collector"},
                              {"viz-collector", c.collector}},
                             &error);
        // A search instead of a comparison, because the message may hold more text around the
        // expected part.
        EXPECT_NE(error.find(c.error), std::string::npos) << "\"" << c.collector << "\": " << error;
    }
}

TEST(CAudioInterfaceClient, VisualDataReachesTheProcessorOnly)
{
    AudioSide audio;
    UiSide ui(audio);
    ui.poll();
    // Without a processor the messages are dropped silently.
    audio.base->sendStartViz(-1);
    // This poll uses up the first start message. Left in the queue, it would reach the processor
    // set below and be recorded as a second "start".
    ui.poll();
    Viz viz;
    ui.client->setVizProcessor(&viz);
    // The answers to the two requests join the same queue as the base's own messages, so the calls
    // arrive in the order of these five lines. Both -1 and 0 as target reach the only client.
    audio.base->sendStartViz(-1);
    audio.base->sendClearClient();
    ui.client->requestVizData(40.0);
    ui.client->requestExportSlotNames();
    audio.base->sendStopViz(0);
    ui.poll();
    // A collector with no data and no export slots yet: the empty body (12
    // bytes) and no slots (4 bytes).
    EXPECT_EQ(viz.calls, (std::vector<std::string>{"start", "clear", "data 12", "slots 4", "stop"}));
    // viz is declared after ui and is destroyed first, so the client must let go of its pointer
    // here.
    ui.client->setVizProcessor(nullptr);
}

TEST(CAudioInterfaceClient, VizListenersRegisterOnceAtTheBase)
{
    AudioSide audio;
    UiSide ui(audio);
    // The base counts the listener without a poll, since this message travels from client to base.
    const std::int32_t key = ui.client->listenViz(CTextString("meter"));
    EXPECT_EQ(audio.base->vizListenerCount(), 1u);
    // A hand-made registration with another name but the same key tests that the key alone
    // identifies a listener.
    nrv::CParamInterfaceMessage again("listen-viz");
    again.writeInt(3).writeString(CTextString("other")).writeInt(key);
    EXPECT_TRUE(ui.client->send(again));
    EXPECT_EQ(audio.base->vizListenerCount(), 1u) << "a key already registered changes nothing";
    // A key that was never registered removes nothing.
    ui.client->unlistenViz(key + 7);
    EXPECT_EQ(audio.base->vizListenerCount(), 1u);
    ui.client->unlistenViz(key);
    EXPECT_EQ(audio.base->vizListenerCount(), 0u);
}

TEST(CAudioInterfaceClient, GroupNamesComeFromTheGroupNamesParameter)
{
    AudioSide audio;
    {
        UiSide plain(audio);
        // Without a names parameter the name is the group index plus one, so index 9 gives "10".
        EXPECT_EQ(S(plain.client->getGroupName(0)), "1");
        EXPECT_EQ(S(plain.client->getGroupName(9)), "10");
    }
    // The user-interface tree resolves converters from its own root.
    UiSide ui(audio, "", {{"group-names-param", "plugin.modMain.io-params.group-names"}});
    ASSERT_EQ(ui.error, "");
    std::string error;
    nrv::CObject* text = nullptr;
    ASSERT_EQ(audiotest::message(ui.root->addChild(text, CTextString("audio:cvt-text"), CTextString("text"), false)), "");
    // The attribute is set between creation and init(), so that the converter starts up with it.
    ASSERT_EQ(audiotest::message(text->setAttrText(CTextString("is-discrete"), CTextString("true"), false)), "");
    ASSERT_EQ(audiotest::message(text->init()), "");
    ui.poll();
    EXPECT_EQ(S(ui.client->getGroupName(0)), "Left");
    EXPECT_EQ(S(ui.client->getGroupName(1)), "Right");
}
