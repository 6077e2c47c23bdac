/*
 * Checks the client's connector on its own: the timer that fetches queued answers, the lookup of
 * the base connector by path during init, and how both ends treat commands they do not know. Audio
 * and client sides live in one process, so each test can look at the queue on one side and the
 * client's state on the other.
 */
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"

#include "AudioTestSupport.h"
#include "Core/CDebugLog.h"
#include "Core/CTimer.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using audiotest::AudioSide;
using audiotest::UiSide;
using nrv::CTextString;

TEST(CParamInterfaceClientConnectorUni, PollTimerDeliversAndFollowsTheRate)
{
    // Declared first, so that it is destroyed last and outlives the connector whose timer runs on
    // it.
    platform::os::MessageQueue queue; // the user-interface thread's loop
    AudioSide audio;
    UiSide ui(audio, "200");
    ASSERT_EQ(ui.error, "");
    auto* timer = dynamic_cast<nrv::CTimer*>(ui.connector->getTimer());
    ASSERT_NE(timer, nullptr);
    // The rate is in frames per second and the interval in seconds: 1 / 200 = 0.005, and after the
    // change below 1 / 40 = 0.025.
    EXPECT_DOUBLE_EQ(timer->interval(), 0.005);
    // The start-up answers arrive on a tick, without a manual poll.
    for (int i = 0; i < 400 && audio.connector->queuedCount(0) > 0; ++i)
        queue.pump(std::chrono::milliseconds(5));
    EXPECT_EQ(audio.connector->queuedCount(0), 0u);
    EXPECT_EQ(ui.client->groupCount, 1);

    // What the binding to the global frames-per-second setting does.
    nrv::CAttrValue rate;
    rate.setText(CTextString("40"));
    ASSERT_EQ(audiotest::message(ui.connector->attrFps(&rate)), "");
    EXPECT_EQ(ui.connector->getTimer(), timer) << "a new rate retunes the one timer";
    EXPECT_DOUBLE_EQ(timer->interval(), 0.025);
}

TEST(CParamInterfaceClientConnectorUni, BaseConnectorLookupErrors)
{
    AudioSide audio;
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"/nowhere", "Unable to find object '/nowhere' ('"},
        {"/param-collector", "Incompatible type of object '/param-collector' ('"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        nrv::CParamInterfaceClientConnectorUni connector;
        connector.initAsRoot(nullptr);
        // The path is only stored at this point; the lookup, and with it the error, comes from
        // init, so attribute and root pointer must be set before that call.
        ASSERT_EQ(audiotest::message(connector.setAttrText(CTextString("base-connector"), CTextString(c.path), false)), "");
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(&connector, &audio.rootVariable);
        const std::string error = audiotest::message(connector.init());
        // Takes the pointer into audio back out as soon as init has used it.
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(&connector, nullptr);
        // Finding the text at position 0 makes this a prefix test; what follows the opening quote
        // is left open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(CParamInterfaceClientConnectorUni, UnknownCommandsAreLoggedAndIgnoredOnBothEnds)
{
    struct Capture : nrv::CLogSink {
        void receive(const char* text) override { lines += text; }
        std::string lines;
    } capture;
    AudioSide audio;
    UiSide ui(audio);
    ui.poll();
    nrv::setLogSink(&capture);
    nrv::CParamInterfaceMessage toBase("explode");
    toBase.writeInt(1);
    const bool ran = ui.client->send(toBase);
    nrv::CParamInterfaceMessage toClient("implode");
    nrv::CByteArray block;
    toClient.detach(block);
    ui.connector->receiveBaseData(block);
    // The sink is a local object, so it is unhooked before the checks and before it goes out of
    // scope.
    nrv::setLogSink(nullptr);
    EXPECT_FALSE(ran);
    EXPECT_NE(capture.lines.find("Unknown event 'explode'."), std::string::npos) << capture.lines;
    EXPECT_NE(capture.lines.find("Unknown event 'implode'."), std::string::npos) << capture.lines;
    // Both ends go on working.
    audio.base->sendGroupCount(0);
    ui.poll();
    EXPECT_EQ(ui.client->groupCount, 1);
}
