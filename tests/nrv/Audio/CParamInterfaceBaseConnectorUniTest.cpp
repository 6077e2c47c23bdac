/*
 * Checks the connector that carries byte blocks between the base on the audio side and its editor
 * clients. Blocks for a client wait in a queue under its index, filled by sendToClient and emptied
 * by takeBlock or by the client's poll; messages the other way go straight to the base. The tests
 * follow who owns a block's buffer, how indexes and ids are given out, the order of delivery, and
 * what happens once either end has left.
 */
#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"

#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "AudioTestSupport.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using audiotest::AudioSide;
using audiotest::S;
using audiotest::UiSide;
using nrv::CByteArray;

namespace {

CByteArray block(const std::string& bytes)
{
    CByteArray b;
    b.assign(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()));
    return b;
}

} // namespace

TEST(CParamInterfaceBaseConnectorUni, BroadcastCopiesForAllButTheLastClient)
{
    nrv::CParamInterfaceBaseConnectorUni connector;
    CByteArray none = block("nobody");
    // Index -1 addresses all registered clients, of which there are none yet.
    connector.sendToClient(-1, none);
    EXPECT_EQ(connector.queuedCount(0), 0u) << "a broadcast with no client queues nothing";

    // A null client is enough here, because the test takes the blocks out itself instead of having
    // them delivered.
    EXPECT_EQ(connector.registerClient(nullptr), 0);
    EXPECT_EQ(connector.registerClient(nullptr), 1);
    // Large enough to live on the heap: the last client takes that very buffer.
    const std::string payload(300, 'x');
    CByteArray b = block(payload);
    // The address is noted before sending and only compared later, so it does not matter who owns
    // the buffer by then.
    const std::uint8_t* heap = b.data();
    connector.sendToClient(-1, b);
    EXPECT_TRUE(b.empty()) << "the block itself went to the last client";
    CByteArray first, second;
    ASSERT_TRUE(connector.takeBlock(0, first));
    ASSERT_TRUE(connector.takeBlock(1, second));
    EXPECT_NE(first.data(), heap) << "client 0 got a copy";
    EXPECT_EQ(second.data(), heap) << "client 1 got the block without copying";
    EXPECT_EQ(std::string(first.begin(), first.end()), payload);
    EXPECT_EQ(std::string(second.begin(), second.end()), payload);

    CByteArray empty;
    connector.sendToClient(-1, empty);
    connector.sendToClient(0, empty);
    EXPECT_EQ(connector.queuedCount(0) + connector.queuedCount(1), 0u) << "an empty block is never queued";

    CByteArray stray = block("late");
    // The client leaves before the reply is sent, as when an editor closes with a request still
    // open.
    connector.unregisterClient(1);
    connector.sendToClient(1, stray);
    EXPECT_EQ(connector.queuedCount(1), 0u) << "a reply to an unregistered index is dropped";
    // Index 1 is free again, yet the next client gets 2, so a late reply for the old client cannot
    // reach a new one.
    EXPECT_EQ(connector.registerClient(nullptr), 2) << "indexes are not reused";
}

TEST(CParamInterfaceBaseConnectorUni, SecondEditorGetsIndexOneAndIdsFromIt)
{
    AudioSide audio;
    UiSide first(audio);
    UiSide second(audio);
    ASSERT_EQ(first.error, "");
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(first.client->getClientIndex(), 0);
    EXPECT_EQ(second.client->getClientIndex(), 1);
    audiotest::ProbeListener probe(audio.root());
    // The handler stays empty because only the id returned by listenRegistry is of interest.
    struct Registry : nrv::CParamInterfaceRegistryListener {
        void onRegistryConnected() override {}
    } registry;
    struct Case {
        const char* kind;
        std::int32_t firstId;
        std::int32_t secondId;
    };
    // The client index sits above the low 16 bits of an id: client 0 starts at 1 and client 1 at 1
    // * 65536 + 1 = 65537. The three kinds count separately, since each one starts at the same
    // number.
    const Case cases[] = {
        {"parameter listener", first.client->listenParam(nrv::CTextString("plugin.modMain.gains"), &probe),
         second.client->listenParam(nrv::CTextString("plugin.modMain.gains"), &probe)},
        {"undo data", first.client->createUndoData(nrv::CTextString("a"), false, 0),
         second.client->createUndoData(nrv::CTextString("b"), false, 0)},
        {"registry listener", first.client->listenRegistry(nrv::CTextString("param-registry"), &registry),
         second.client->listenRegistry(nrv::CTextString("param-registry"), &registry)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.firstId, 1);
        EXPECT_EQ(c.secondId, 65537);
    }
}

TEST(CParamInterfaceBaseConnectorUni, PollDeliversInQueueOrderAndStopsWhenEmpty)
{
    AudioSide audio;
    UiSide ui(audio);
    ASSERT_EQ(ui.error, "");
    // Start-up: the undo history, then the four engine requests, in order of sending.
    const auto startup = audiotest::drain(*audio.connector, 0);
    const std::vector<std::string> expected = {"update-undo-history", "update-internal-channel-count",
                                               "update-group-count", "update-io-channel-counts",
                                               "update-sample-rate"};
    EXPECT_EQ(startup.commands, expected);

    audio.base->sendGroupCount(0);
    audio.base->sendSampleRate(0);
    audio.base->sendInternalChannelCount(0);
    EXPECT_EQ(audio.connector->queuedCount(0), 3u);
    ui.poll();
    EXPECT_EQ(audio.connector->queuedCount(0), 0u);
    // The start-up messages were drained without reaching the client, so these values come from
    // the blocks just polled.
    EXPECT_EQ(ui.client->groupCount, 1);
    EXPECT_EQ(ui.client->internalChannelCount, 1);
}

TEST(CParamInterfaceBaseConnectorUni, ClientMessagesWithoutBaseOrClientFail)
{
    AudioSide audio;
    UiSide ui(audio);
    audiotest::drain(*audio.connector, 0);
    // The connector and the client both stay alive, so only the link to the base is missing.
    audio.base->unlistenAll(); // the base leaves its connector
    nrv::CParamInterfaceMessage message("request-group-count");
    message.writeInt(0);
    CByteArray bytes;
    message.detach(bytes);
    EXPECT_EQ(audiotest::message(audio.connector->processClientData(bytes)), "No base object defined.");
    // The same failure comes back as false on the editor's side, where processClientData gives an
    // error text.
    EXPECT_FALSE(ui.connector->sendToBase(bytes));

    // With the base back in place, the next failure can only come from the client having left.
    audio.connector->setBase(audio.base);
    ui.client->unlistenAll(); // the client leaves its connector
    audio.base->sendGroupCount(0);
    ui.poll(); // logged and dropped
    EXPECT_EQ(audio.connector->queuedCount(0), 0u);
    // The client keeps the 2 it had before any update. A delivered message would have set it to 1,
    // as in the poll test above.
    EXPECT_EQ(ui.client->groupCount, 2);
}
