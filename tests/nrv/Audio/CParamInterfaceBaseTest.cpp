/*
 * Drives the parameter interface base through a real client in the same process and checks the
 * stored values, the edit hooks and what the client is told. A client request runs on the base at
 * once, so a value can be read straight after the call. Answers go the other way more slowly: they
 * wait in the connector's queue for that client until a poll delivers them or a drain takes them
 * out as raw blocks. Checks on queue counts therefore need the answers of earlier steps drained
 * first.
 */
#include "Audio/Interface/CParamInterfaceBase.h"

#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "AudioTestSupport.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using audiotest::AudioSide;
using audiotest::ProbeListener;
using audiotest::realChange;
using audiotest::S;
using audiotest::UiSide;
using nrv::CTextString;

namespace {

const CTextString kGains("plugin.modMain.gains");

/// Records the edit hooks that reach the data provider.
class Provider : public nrv::CAudioInterfaceDataProvider {
public:
    std::int32_t getInternalChannelCount() override { return 4; }
    std::int32_t getGroupCount() override { return 3; }
    std::int32_t getInputCount() override { return 6; }
    std::int32_t getOutputCount() override { return 5; }
    std::int32_t getSideChainInputCount() override { return 1; }
    double getSampleRate() override { return rate; }
    // The parameter pointer is dropped, so a record holds group and element only; the test that
    // reads these lists edits a single parameter.
    void beginParamEdit(nrv::CAudioParam*, std::int32_t g, std::int32_t e) override { begins.push_back({g, e}); }
    void endParamEdit(nrv::CAudioParam*, std::int32_t g, std::int32_t e) override { ends.push_back({g, e}); }
    void importChannelLabels(nrv::CAttrMap&) override { ++imports; }
    double rate = 48000.0;
    std::vector<std::pair<int, int>> begins, ends;
    int imports = 0;
};

// Keeps plain copies and counts of what each callback delivers, in order of arrival, so that the
// checks can run after the callback's arguments are gone.
class RegistryProbe : public nrv::CParamInterfaceRegistryListener {
public:
    void onRegistryConnected() override { ++connected; }
    void onRegistryUpdate(bool factory, const CTextString& id, const nrv::CTextStringArray& names,
                          std::int32_t current) override
    {
        updates.push_back({factory, S(id), names.count(), current});
    }
    nrv::CError* onBankData(std::int32_t tag, const nrv::CAudioPresetBank& bank) override
    {
        banks.push_back({tag, bank.count()});
        return nullptr;
    }
    nrv::CError* onPresetData(std::int32_t tag, const nrv::CAudioPreset& preset) override
    {
        presets.push_back({tag, S(preset.name)});
        return nullptr;
    }
    struct Update {
        bool factory;
        std::string id;
        std::uint32_t count;
        // Index of the current program; -1 when the update names none, as in the factory form.
        std::int32_t current;
    };
    int connected = 0;
    std::vector<Update> updates;
    std::vector<std::pair<int, int>> banks;
    std::vector<std::pair<int, std::string>> presets;
};

// An audio side with one client attached and nothing queued. The members are built in the order of
// declaration, so audio must stay before ui, which takes a reference to it. The constructor body
// runs after both and discards the start-up answers queued for client 0.
struct Linked {
    Linked() { audiotest::drain(*audio.connector, 0); }
    AudioSide audio;
    UiSide ui{audio};
};

} // namespace

TEST(CParamInterfaceBase, ListenSendsTheSnapshotOnceBeforeLaterUpdates)
{
    Linked t;
    // Group 1 is written before the listen, so it has to arrive as part of the snapshot; the write
    // to group 0 further down comes after the listen and has to arrive last.
    t.audio.set("plugin.modMain.gains", {1, 2, 3}, 1);
    ProbeListener probe(t.audio.root());
    const std::int32_t id = t.ui.client->listenParam(kGains, &probe);
    EXPECT_EQ(id, 1);
    t.audio.set("plugin.modMain.gains", {4}, 0);
    // The drain hands over the blocks without delivering them, so the order on the queue can be
    // checked before the probe sees anything.
    auto queued = audiotest::drain(*t.audio.connector, 0);
    // Information with the default group, every stored group, then the later change.
    const std::vector<std::string> expected = {"update-param-info", "update-param", "update-param", "update-param"};
    EXPECT_EQ(queued.commands, expected);
    for (auto& b : queued.blocks)
        t.ui.connector->receiveBaseData(b);
    ASSERT_NE(probe.info, nullptr);
    EXPECT_EQ(probe.info->elementSize, 1);
    // Four blocks also make four probe updates, because the information block brings the default
    // values with it: update 0 belongs to block 0, update 2 to block 2 (group 1) and update 3 to
    // the later change.
    ASSERT_EQ(probe.updates.size(), 4u);
    // The default values are reported under the group number 9999, apart from the stored groups.
    EXPECT_EQ(probe.updates[0].group, 9999);
    EXPECT_EQ(probe.updates[0].values, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(probe.updates[2].group, 1);
    EXPECT_EQ(probe.updates[2].values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(probe.updates[3].values, (std::vector<double>{4}));

    // A second listen under the same id sends nothing.
    nrv::CParamInterfaceMessage again("listen-param");
    // The client's listenParam hands out the id itself, so repeating id 1 takes a message written
    // by hand, with the name first and the id after it. The send still succeeds; the repeat is
    // dropped without an error.
    again.writeString(kGains).writeInt(id);
    ASSERT_TRUE(t.ui.client->send(again));
    EXPECT_EQ(t.audio.connector->queuedCount(0), 0u);
}

TEST(CParamInterfaceBase, ListenToAnUnknownNameCreatesItWithoutInformation)
{
    Linked t;
    const std::uint32_t before = t.audio.collector->paramCount();
    ProbeListener probe(t.audio.root());
    t.ui.client->listenParam(CTextString("plugin.nowhere"), &probe);
    EXPECT_EQ(t.audio.collector->paramCount(), before + 1);
    t.ui.poll();
    // The listener is called once with null information, so a listener has to accept null here.
    EXPECT_EQ(probe.infoCalls, 1);
    EXPECT_EQ(probe.info, nullptr);
    EXPECT_TRUE(probe.updates.empty());
}

TEST(CParamInterfaceBase, EditHooksFireOncePerElementOfAnUndoGesture)
{
    Linked t;
    Provider provider;
    t.audio.base->setDataProvider(&provider);
    ProbeListener probe(t.audio.root());
    const std::int32_t id = t.ui.client->listenParam(kGains, &probe);
    const std::int32_t undo = t.ui.client->createUndoData(CTextString("Drag"), false, 0);
    // The two edits overlap: a at offset 0 covers elements 0 and 1, b at offset 1 covers 1 and 2.
    // Element 1 is moved twice, yet it may appear only once among the begin hooks.
    std::vector<double> a = {1, 2}, b = {3, 4};
    t.ui.client->changeParam(id, realChange(0, 0, a), undo);
    t.ui.client->changeParam(id, realChange(0, 1, b), undo);
    t.ui.client->changeParam(id, realChange(0, 0, a), 0); // no gesture: no hooks
    EXPECT_EQ(provider.begins, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_TRUE(provider.ends.empty());
    // The end hooks wait for the submit, because until then the gesture can still grow. Submitting
    // also takes the gesture off the pending list.
    t.ui.client->submitUndoData(undo, CTextString(""));
    EXPECT_EQ(provider.ends, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(t.audio.base->pendingUndoCount(), 0u);
    // The names and the position on the client are copies filled by queued answers, so they are
    // current only after a poll.
    t.ui.poll();
    ASSERT_EQ(t.ui.client->getUndoNames().count(), 2u);
    EXPECT_EQ(S(t.ui.client->getUndoNames()[1]), "Drag") << "an empty name keeps the name of creation";
    EXPECT_EQ(t.ui.client->getUndoPosition(), 1);
    // Undo through the interface restores the values before the gesture.
    EXPECT_EQ(t.audio.value("plugin.modMain.gains", 0, 2), 4.0);
    // Undo and redo bracket each element the gesture moved, as the gesture did.
    for (const int position : {0, 1}) {
        SCOPED_TRACE(position);
        // Cleared on each pass, so that the lists show one history move: position 0 undoes the
        // gesture, position 1 redoes it.
        provider.begins.clear();
        provider.ends.clear();
        t.ui.client->setUndoHistoryPos(position);
        EXPECT_EQ(provider.begins, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
        EXPECT_EQ(provider.ends, provider.begins);
    }
    // The gesture left element 1 at 3, and the edit without a gesture then wrote 2 over it. Redo
    // has to bring back the gesture's own 3, not that 2.
    EXPECT_EQ(t.audio.value("plugin.modMain.gains", 0, 1), 3.0);
    t.ui.client->setUndoHistoryPos(0);
    EXPECT_EQ(t.audio.value("plugin.modMain.gains", 0, 1), 0.0);
    // provider is declared after t and is therefore destroyed first; without this the base would
    // be left with a dangling pointer while t is torn down.
    t.audio.base->setDataProvider(nullptr);
}

TEST(CParamInterfaceBase, ChangesThatDoNotFitAreIgnored)
{
    Linked t;
    ProbeListener probe(t.audio.root());
    const std::int32_t id = t.ui.client->listenParam(kGains, &probe);
    std::vector<double> v = {5};
    struct Case {
        const char* name;
        nrv::CAudioParamChange change;
        std::int32_t listener;
    };
    // The parameter has element size 1, so a change of element size 2 does not match its format. A
    // change holds a bare pointer to its numbers: one element of size 2 needs two doubles behind
    // it, and the vectors must live until the loop has run.
    nrv::CAudioParamChange wide = realChange(0, 0, v);
    wide.format.elementSize = 2;
    std::vector<double> two = {5, 5};
    wide.values = two.data();
    const Case cases[] = {
        {"unknown listener", realChange(0, 0, v), id + 1},
        {"other format", wide, id},
        {"group beyond the change mask", realChange(40, 0, v), id},
        {"group 300 collides in touched keys", realChange(300, 0, v), id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.client->changeParam(c.listener, c.change, 0);
        // Element 0 of group 0 starts at 0 and each change carries 5, so a change that landed
        // there would show at once.
        EXPECT_EQ(t.audio.value("plugin.modMain.gains", 0, 0), 0.0);
    }
}

TEST(CParamInterfaceBase, UndoHistoryOfAnEmptyBaseIsItsStartEntry)
{
    // The two sides are built directly here, because Linked would throw away the start-up answers,
    // and the history's first entry comes to the client with them.
    AudioSide audio;
    UiSide ui(audio);
    ui.poll();
    ASSERT_EQ(ui.client->getUndoNames().count(), 1u);
    EXPECT_EQ(S(ui.client->getUndoNames()[0]), "Undo history start");
    EXPECT_EQ(ui.client->getUndoPosition(), 0);
}

TEST(CParamInterfaceBase, BadMessagesChangeNothing)
{
    Linked t;
    ProbeListener probe(t.audio.root());
    const std::int32_t id = t.ui.client->listenParam(kGains, &probe);
    // Removes the answers to the listen, so that the queue count of 0 in the loop speaks for the
    // bad messages alone.
    audiotest::drain(*t.audio.connector, 0);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // Writes a block by hand: the command name as a string, then the integers as 32-bit words.
    // Nothing is checked here, so a block can stop anywhere, as the change with only five integers
    // does.
    auto command = [](const char* name, std::vector<std::int32_t> ints) {
        audiotest::Bytes b;
        b.str(name);
        for (std::int32_t i : ints)
            b.u32(std::uint32_t(i));
        return b.v;
    };
    const Case cases[] = {
        {"unknown command", command("explode", {1}), "Unknown event 'explode'."},
        {"change cut short", command("change-param", {id, 0, 0, 0, 1}), nullptr},
        {"no command at all", {1, 2}, nullptr},
        {"string longer than the block", command("change-param", {}) , nullptr},
        {"listen without id", command("listen-param", {}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::CByteArray bytes;
        bytes.assign(c.bytes.data(), std::uint32_t(c.bytes.size()));
        // A block opens with the 4-byte length of the command name. With 200 in its first byte the
        // name claims at least 200 characters, while the whole block has 4 + 12 = 16 bytes.
        if (std::string(c.name) == "string longer than the block")
            bytes[0] = 200;
        // The block goes to the connector directly, because the client's send returns only a bool
        // and the error text would be lost. A case with a null error accepts any text but the
        // empty one, which stands for success.
        const std::string error = audiotest::message(t.audio.connector->processClientData(bytes));
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_NE(error, "");
        EXPECT_EQ(t.audio.value("plugin.modMain.gains", 0, 0), 0.0);
        EXPECT_EQ(t.audio.connector->queuedCount(0), 0u);
    }
}

TEST(CParamInterfaceBase, RegistryListenGivesSessionThenFactory)
{
    Linked t;
    RegistryProbe master, io, none;
    const std::int32_t id = t.ui.client->listenRegistry(CTextString("param-registry"), &master);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(master.connected, 1);
    t.ui.client->listenRegistry(CTextString("io-registry"), &io);
    // A name that matches no registry still uses up an id: the three listens get 1, 2 and 3, and
    // the 3 returns in the error text at the end.
    const std::int32_t noneId = t.ui.client->listenRegistry(CTextString("missing"), &none);
    t.ui.poll();
    ASSERT_EQ(master.updates.size(), 2u);
    EXPECT_FALSE(master.updates[0].factory);
    EXPECT_EQ(master.updates[0].id, "168a");
    EXPECT_EQ(master.updates[0].current, 0);
    EXPECT_EQ(master.updates[0].count, 3u);
    EXPECT_TRUE(master.updates[1].factory);
    EXPECT_EQ(master.updates[1].current, -1);
    EXPECT_EQ(master.updates[1].count, 3u);
    ASSERT_EQ(io.updates.size(), 1u) << "a registry that is not a master sends the session form only";
    EXPECT_EQ(io.updates[0].count, 0u);
    EXPECT_EQ(io.updates[0].current, -1);
    EXPECT_TRUE(none.updates.empty());

    // A program switch reaches the listener as a session update.
    t.ui.client->setCurrentProgram(id, 1);
    t.ui.poll();
    // A minimum is enough here, since only the newest update is checked for the new program.
    ASSERT_GE(master.updates.size(), 3u);
    EXPECT_EQ(master.updates.back().current, 1);
    EXPECT_EQ(t.audio.master->getCurrentProgram(), 1);

    nrv::CParamInterfaceMessage message("activate-default-preset");
    message.writeInt(noneId);
    nrv::CByteArray bytes;
    message.detach(bytes);
    EXPECT_EQ(audiotest::message(t.audio.connector->processClientData(bytes)), "Param registry object '3' is NULL.");
}

TEST(CParamInterfaceBase, PresetAndBankRequests)
{
    Linked t;
    RegistryProbe master, io;
    const std::int32_t id = t.ui.client->listenRegistry(CTextString("param-registry"), &master);
    const std::int32_t ioId = t.ui.client->listenRegistry(CTextString("io-registry"), &io);
    t.ui.poll();
    t.audio.set("plugin.modMain.gains", {7, 7, 7});
    // The tag, 11 here and 12 for the bank, comes back with the answer; that is how a listener
    // matches answers to its requests.
    t.ui.client->requestPreset(id, 11, false, -1, -1);
    t.ui.client->requestBank(id, 12, true);
    t.ui.poll();
    ASSERT_EQ(master.presets.size(), 1u);
    EXPECT_EQ(master.presets[0].first, 11);
    EXPECT_EQ(master.banks, (std::vector<std::pair<int, int>>{{12, 3}}));

    // A bank request on a registry that is not a master: the reply is cut
    // short and the client's read of it fails (logged), so nothing arrives.
    t.ui.client->requestBank(ioId, 13, false);
    const auto reply = audiotest::drain(*t.audio.connector, 0);
    ASSERT_EQ(reply.commands, std::vector<std::string>{"registry-data"});
    // The sum is the 4-byte length, the 13 characters of "registry-data" and three 4-byte
    // integers, 29 bytes in all, with no bank after them.
    EXPECT_EQ(reply.blocks[0].size(), 4u + 13u + 12u) << "command, id, tag and kind only";
    nrv::CByteArray block = reply.blocks[0];
    t.ui.connector->receiveBaseData(block);
    EXPECT_TRUE(io.banks.empty());
}

TEST(CParamInterfaceBase, NoIdAddressesEveryClient)
{
    Linked t;
    UiSide second(t.audio);
    // The second client has a queue of its own, index 1, and its start-up answers must be gone
    // before the counts below mean anything.
    audiotest::drain(*t.audio.connector, 1);
    // Upper 16 bits all set: read signed, the index would be -1 (a broadcast).
    nrv::CParamInterfaceMessage message("listen-param");
    message.writeString(kGains).writeInt(std::int32_t(0xFFFF0001u));
    // The upper half of an id selects the client: id 1 belongs to client 0, while 0xFFFF read
    // unsigned is index 65535, which neither of the two clients has. The message is accepted and
    // no queue gets an answer.
    ASSERT_TRUE(t.ui.client->send(message));
    EXPECT_EQ(t.audio.connector->queuedCount(0), 0u);
    EXPECT_EQ(t.audio.connector->queuedCount(1), 0u);
}
