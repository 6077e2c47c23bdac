/*
 * Exercises a master CAudioParamRegistry as the keeper of programs: it loads a factory bank,
 * switches and renames programs, takes in and gives out presets and banks, swaps a shadow state
 * and resets. Most tests change the gains parameter, call the registry and read the gains back, so
 * that states can be told apart by plain numbers. What the resource table and the application data
 * hold while the tree is built decides the first programs, so they must be filled before that.
 * Both outlive a single test, and what a test puts there has to be taken out or emptied again.
 */
#include "Audio/Params/CAudioParamRegistry.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Params/CAudioParamUndo.h"
#include "Audio/Process/CAudioRoutingInfoProvider.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "Core/CResourceTable.h"
#include "Core/CSharedAttribute.h"
#include "nrv_interface_fixture_embedded.h"
#include "RegistryFixture.h"

#include <gtest/gtest.h>

using audiotest::Attrs;
using audiotest::ConverterTree;
using audiotest::S;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamRegistry;
using nrv::CTextString;
using nrv::CTextStringArray;
using registrytest::MasterTree;
using registrytest::RegistryTree;
using registrytest::bankBytes;
using registrytest::masterAttrs;

TEST(CAudioParamPrograms, SetUpWithoutFactoryResource)
{
    MasterTree t(Attrs{{"file", "Missing.cbf"}});
    // The count is that of the session's programs. A factory bank without presets still leaves one
    // program to work with, named "Default" behind the registry's id.
    EXPECT_EQ(t.master->getProgramCount(), 1);
    EXPECT_EQ(t.master->getFactoryBank()->count(), 0);
    CTextString name;
    t.master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:Default");
    EXPECT_EQ(S(t.master->getFactoryBank()->name), "Factory ROM");
    EXPECT_EQ(S(t.master->getSessionBank()->name), "Session Bank");
    EXPECT_EQ(t.gain(0), 0.0); // program 0 applied: the definition defaults
}

TEST(CAudioParamPrograms, FactoryBankFromAnEmbeddedResourceAndProgramSwitches)
{
    std::vector<std::uint8_t> resource;
    {
        // The source tree lives only in this block. The bytes are all that is left of it, so the
        // values seen later come from the resource.
        MasterTree source;
        source.set("plugin.modMain.gains", {1, 1, 1});
        nrv::CAudioPresetBank bank;
        bank.name = "Bank";
        for (int i = 0; i < 3; ++i) {
            source.set("plugin.modMain.gains", {double(i), double(i), double(i)});
            nrv::CAudioPreset* p = bank.addPreset();
            source.master->storeValues(*p, -1);
            // The name is set after storeValues(), because storing also puts the program's name on
            // the preset and would replace one given earlier.
            p->name = ("168a:P" + std::to_string(i)).c_str();
        }
        audiotest::VectorWriter record;
        ASSERT_EQ(audiotest::message(bank.save(record)), "");
        nrv::CByteArray bytes;
        bytes.assign(record.bytes.data(), std::uint32_t(record.bytes.size()));
        audiotest::VectorWriter block;
        // A factory resource is the saved bank wrapped as a compressed block with the id "abnk".
        ASSERT_EQ(audiotest::message(block.writeCompressedData(bytes, nrv::fourCC("abnk"))), "");
        resource = block.bytes;
    }
    // Must come before the tree is built, since the master looks up its file attribute during
    // set-up.
    nrv::CResourceTable::instance().registerBytes(CTextString("TestFactory.cbf"), resource.data(), std::int32_t(resource.size()));
    MasterTree t(Attrs{{"file", "TestFactory.cbf"}});
    // Each of the three factory presets has become a session program.
    EXPECT_EQ(t.master->getProgramCount(), 3);
    EXPECT_EQ(t.gain(1), 0.0); // program 0
    t.master->setCurrentProgram(1, nullptr);
    EXPECT_EQ(t.gain(1), 1.0);
    // The parameter shows the name without its id: program "168a:P1" appears as "P1".
    EXPECT_EQ(S(t.param("plugin.modMain.preset-name")->getStringValue(0, 0)), "P1");
    // Written while program 1 is current. Leaving it for program 2 must save the 50, because
    // coming back would otherwise bring the factory value 1.
    t.set("plugin.modMain.gains", {50, 50, 50});
    t.master->setCurrentProgram(2, nullptr);
    EXPECT_EQ(t.gain(0), 2.0);
    t.master->setCurrentProgram(1, nullptr);
    EXPECT_EQ(t.gain(0), 50.0); // the edit stayed with its program
    // There are only programs 0 to 2, so the call is ignored and program 1 stays current.
    t.master->setCurrentProgram(7, nullptr);
    EXPECT_EQ(t.master->getCurrentProgram(), 1);
    // The factory bank kept its own values: preset 2 still has gain 2, whatever was edited in the
    // session.
    t.master->activateFactoryPreset(2);
    EXPECT_EQ(t.gain(0), 2.0);
    // The name is passed without an id, and the registry puts its own in front.
    t.master->renamePreset(0, CTextString("Renamed"), nullptr);
    CTextString name;
    t.master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:Renamed");
    nrv::CResourceTable::instance().unregister(CTextString("TestFactory.cbf"));
}

TEST(CAudioParamPrograms, BanksPresetsAndCompatibility)
{
    MasterTree t;
    // A bank of three: the session of one program takes the first only.
    t.set("plugin.modMain.gains", {9, 9, 9});
    // The bank is made from the master's present values, hence the 9 set before. The gains are
    // then zeroed, so that reading 9 again proves that the bank was loaded.
    auto bytes = bankBytes({"168a:A", "168a:B", "XXXX:C"}, t.master);
    t.set("plugin.modMain.gains", {0, 0, 0});
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(audiotest::message(t.master->activateBank(r, true)), "");
    EXPECT_EQ(t.gain(0), 9.0);
    CTextString name;
    t.master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:A");
    // A foreign id on the only preset makes the whole bank incompatible, whereas the bank above
    // was accepted with a foreign preset in third place. The refusal leaves the program as it was.
    auto foreign = bankBytes({"XXXX:A"}, t.master);
    nrv::CMemoryReader f(foreign.data(), std::int32_t(foreign.size()));
    EXPECT_EQ(audiotest::message(t.master->activateBank(f, true)), "Incompatible bank.");
    t.master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:A");

    // Presets: the state out and back in; a foreign one is refused.
    audiotest::VectorWriter out;
    // Captures the live state, with the 9 from the bank. The 1 set next must be overwritten when
    // the preset is read back.
    ASSERT_EQ(audiotest::message(t.master->acquirePreset(false, -1, -1, out)), "");
    t.set("plugin.modMain.gains", {1, 1, 1});
    nrv::CMemoryReader in(out.bytes.data(), std::int32_t(out.bytes.size()));
    ASSERT_EQ(audiotest::message(t.master->activatePreset(in, true, -1)), "");
    EXPECT_EQ(t.gain(2), 9.0);
    nrv::CAudioPreset other;
    other.name = "NRIO:Stereo";
    audiotest::VectorWriter otherBytes;
    ASSERT_EQ(audiotest::message(other.save(otherBytes)), "");
    nrv::CMemoryReader o(otherBytes.bytes.data(), std::int32_t(otherBytes.bytes.size()));
    EXPECT_EQ(audiotest::message(t.master->activatePreset(o, true, -1)), "Incompatible preset.");
    audiotest::VectorWriter ignored;
    // Index 0 is already out of range here, and the error quotes the index that was asked for.
    EXPECT_EQ(audiotest::message(t.master->acquirePreset(true, 0, -1, ignored)), "Invalid preset index 0 specified.");
    EXPECT_EQ(audiotest::message(t.master->acquireBank(false, ignored)), "");
    // A truncated bank changes nothing.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 5);
    nrv::CMemoryReader c(cut.data(), std::int32_t(cut.size()));
    EXPECT_NE(audiotest::message(t.master->activateBank(c, true)), "");
    EXPECT_EQ(t.gain(2), 9.0);
}

TEST(CAudioParamPrograms, ShadowExchangeAndMasterReset)
{
    MasterTree t;
    t.set("plugin.modMain.gains", {5, 5, 5});
    // Copies the live state, gain 5, into the shadow. The first exchange then makes 5 live and
    // keeps 7 in the shadow, and the second one brings the 7 back.
    t.master->updateShadowPreset();
    t.set("plugin.modMain.gains", {7, 7, 7});
    t.master->exchangeShadowPreset();
    EXPECT_EQ(t.gain(0), 5.0);
    t.master->exchangeShadowPreset();
    EXPECT_EQ(t.gain(0), 7.0);
    // The reference state is program 0 as loaded (the defaults here).
    t.master->masterReset();
    EXPECT_EQ(t.gain(0), 0.0);
    // A default preset becomes the reset state.
    t.set("plugin.modMain.gains", {3, 3, 3});
    audiotest::VectorWriter preset;
    ASSERT_EQ(audiotest::message(t.master->acquirePreset(false, -1, -1, preset)), "");
    nrv::CMemoryReader r(preset.bytes.data(), std::int32_t(preset.bytes.size()));
    t.master->setDefaultPreset(r);
    // The 8 differs from both the preset's 3 and the earlier reset value 0, so the check tells
    // which state the reset has used.
    t.set("plugin.modMain.gains", {8, 8, 8});
    t.master->masterReset();
    EXPECT_EQ(t.gain(1), 3.0);
}

TEST(CAudioParamPrograms, RoutingCompatibility)
{
    // Builds the bytes of one preset entry: a parameter name followed by a saved storage. The
    // values go into the format group, so this is the group the routing check has to read.
    auto block = [](std::vector<double> values) {
        nrv::CAudioParamStorage s;
        nrv::CAudioParamChange c;
        c.group = CAudioParamChange::kFormatGroup;
        c.count = int(values.size());
        c.values = values.data();
        s.apply(c);
        audiotest::VectorWriter w;
        w.writeString(CTextString("audio.modMain.io-params.x"));
        EXPECT_EQ(audiotest::message(s.save(w, -1)), "");
        return w.bytes;
    };
    struct Case {
        const char* name;
        std::vector<double> msPairs, sidechain, mute;
        bool midSide, sideChainAvailable, compatible;
    };
    // Any pair other than 0 needs mid/side. Without a side-chain the routing must map each index
    // to itself and each mute must be 0; with one, both may differ. Values are rounded first: 0,
    // 0.6 becomes 0, 1 and passes, while 1.5 at index 1 becomes 2 and does not. In "pairs without
    // mid/side" the available side-chain does not help, as the two conditions are separate.
    const Case cases[] = {
        {"identity, no pairs", {0, 0}, {0, 1, 2}, {0, 0}, false, false, true},
        {"pairs without mid/side", {0, 1}, {0, 1}, {0}, false, true, false},
        {"pairs with mid/side", {0, 1}, {0, 1}, {0}, true, false, true},
        {"routing needs side-chain", {0}, {1, 0}, {0}, true, false, false},
        {"mute needs side-chain", {0}, {0, 1}, {0, 1}, true, false, false},
        {"side-chain available", {0}, {1, 0}, {1}, false, true, true},
        {"near values round to the identity", {0.4}, {0, 0.6}, {-0.4}, false, false, true},
        {"half rounds away", {0}, {0, 1.5}, {0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::CAudioPreset p;
        auto a = block(c.msPairs), b = block(c.sidechain), m = block(c.mute);
        p.setEntry(CTextString("ms-pairs"), a.data(), std::int32_t(a.size()));
        p.setEntry(CTextString("sidechain"), b.data(), std::int32_t(b.size()));
        p.setEntry(CTextString("sidechain-mute"), m.data(), std::int32_t(m.size()));
        EXPECT_EQ(CAudioParamRegistry::isRoutingCompatible(p, c.midSide, c.sideChainAvailable), c.compatible);
    }
    nrv::CAudioPreset broken;
    // One byte is too short to be an entry. Data that can't be read is no reason to call the
    // preset incompatible, and neither are the two entries that are absent.
    broken.setEntry(CTextString("ms-pairs"), "\x01", 1);
    EXPECT_TRUE(CAudioParamRegistry::isRoutingCompatible(broken, false, false));
}

TEST(CAudioParamPrograms, GeneratedFactoryBankLoadsFromItsResource)
{
    nrv::CResourceTable::instance().registerBytes(CTextString("FactoryROM.cbf"), audiotestdata::TestFactoryROM,
                                                  std::int32_t(audiotestdata::TestFactoryROM_size));
    MasterTree t(Attrs{{"file", "FactoryROM.cbf"}});
    EXPECT_EQ(t.master->getProgramCount(), 3);
    CTextStringArray names;
    std::int32_t current = 0;
    t.master->getPresetNames(true, names, current);
    ASSERT_EQ(names.count(), 3u);
    EXPECT_EQ(S(names[2]), "168a:Lo-Fi");
    // The variable was 0 before, so the -1 is written by the call: no preset of this list is the
    // current one.
    EXPECT_EQ(current, -1);
    t.master->setCurrentProgram(1, nullptr);
    EXPECT_EQ(t.gain(2), 9.0);
    // "Lo-Fi" carries an entry without any definition: it is skipped.
    t.master->setCurrentProgram(2, nullptr);
    EXPECT_EQ(t.gain(0), -6.0);
    // obtainParam() returns an object even for a name that has no definition; the null info is
    // what marks it as undefined.
    EXPECT_EQ(t.collector->obtainParam(CTextString("plugin.modMain.modOutGain.phaseinvert"))->getInfo(), nullptr);
    nrv::CResourceTable::instance().unregister(CTextString("FactoryROM.cbf"));
}

namespace {

/// Counts the updates of a registry's notifier.
struct CountingListener : nrv::CUpdateListener {
    void onUpdate(const nrv::CUpdateRecord&) override { ++count; }
    int count = 0;
};

} // namespace

TEST(CAudioParamPrograms, PresetNameChangesRenameTheCurrentProgram)
{
    MasterTree t;
    CountingListener updates;
    updates.listen(t.master, 0);
    CAudioParam* name = t.param("plugin.modMain.preset-name");
    struct Case {
        const char* text;
        nrv::CObject* source; // the registry's own changes do not come back
        const char* program;
        int updates;
    };
    // The rows run in order on one tree, and the update counts add up. "Warm" comes from the
    // registry itself, so the program keeps the name "Bright" and the count stays at 1. "Air"
    // comes from another object and is taken over, which makes 2.
    const Case cases[] = {
        {"Bright", nullptr, "168a:Bright", 1},
        {"Warm", t.master, "168a:Bright", 1},
        {"Air", t.env, "168a:Air", 2},
    };
    for (const Case& c : cases) {
        name->setStringValue(0, 0, CTextString(c.text), c.source, nullptr, nullptr);
        CTextString program;
        t.master->getProgramName(program, 0);
        EXPECT_EQ(S(program), c.program) << c.text;
        EXPECT_EQ(updates.count, c.updates) << c.text;
    }
    updates.listen(nullptr, 0);
}

TEST(CAudioParamPrograms, DefaultPresetItemBecomesProgramZeroAndTheResetState)
{
    std::vector<std::uint8_t> record;
    {
        MasterTree source;
        source.set("plugin.modMain.gains", {4, 4, 4});
        nrv::CAudioPreset preset;
        source.master->storeValues(preset, -1);
        preset.name = "168a:Mine";
        audiotest::VectorWriter w;
        ASSERT_EQ(audiotest::message(preset.save(w)), "");
        record = w.bytes;
    }
    struct Case {
        std::vector<std::uint8_t> item;
        const char* program;
        double gain;
    };
    std::vector<std::uint8_t> truncated(record.begin(), record.begin() + std::ptrdiff_t(record.size() / 2));
    // The empty item comes last on purpose of order: the local store outlives the test, and this
    // row leaves no preset there for trees built later.
    const Case cases[] = {
        {record, "168a:Mine", 4.0},
        {truncated, "168a:Default", 0.0}, // a preset that fails to load is dropped
        {{}, "168a:Default", 0.0},
    };
    const CTextString item("default-preset");
    for (const Case& c : cases) {
        nrv::CByteArray bytes;
        bytes.assign(c.item.data(), std::uint32_t(c.item.size()));
        // The item has to be in place before the tree is built, as it is read while program 0 is
        // being set up.
        nrv::appDataLocal().writeData(item, bytes, nullptr, nrv::blockId("aprs"));
        MasterTree t(Attrs{{"file", "Missing.cbf"}});
        CTextString program;
        t.master->getProgramName(program, 0);
        EXPECT_EQ(S(program), c.program);
        EXPECT_EQ(t.gain(2), c.gain);
        // Moves the gains away from the loaded state, so the reset has something to undo. It must
        // return to the same state program 0 started with: 4 for the intact preset, 0 otherwise.
        t.set("plugin.modMain.gains", {9, 9, 9});
        t.master->masterReset();
        EXPECT_EQ(t.gain(0), c.gain) << c.program;
    }
}


TEST(CAudioParamPrograms, ShadowExchangeCarriesTheUndoHistory)
{
    RegistryTree t;
    std::string error;
    auto* undo = dynamic_cast<nrv::CAudioParamUndo*>(t.tree.addObject(t.tree.root(), "test:param-undo", "undo", {}, &error));
    ASSERT_NE(undo, nullptr);
    undo->setCollector(t.collector);
    Attrs attrs = masterAttrs();
    attrs.push_back({"is-master", "true"});
    // Names the undo object by its path in the tree. This link is what lets a shadow exchange swap
    // the history together with the values.
    attrs.push_back({"param-undo", "/undo"});
    CAudioParamRegistry* master = t.addRegistry("master", attrs, &error);
    ASSERT_EQ(error, "");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    // Makes one undoable step. The context leads applyChange() to the undo data, so the change
    // must be applied before the data is submitted. After submitUndoData() the data belongs to the
    // undo object and is not deleted here.
    auto edit = [&](const char* step, double v) {
        auto* data = new nrv::CAudioParamUndoData(CTextString(step), false, -1);
        nrv::CAudioParamChangeContext context;
        context.undoData = data;
        std::vector<double> values{v, v, v};
        CAudioParamChange c;
        c.count = 3;
        c.values = values.data();
        t.param("plugin.modMain.gains")->applyChange(c, nullptr, &context);
        undo->submitUndoData(data);
    };
    enum Action { kEditA, kEditB, kUpdate, kExchange, kUndoAll };
    struct Step {
        Action action;
        double gain;
        std::vector<std::string> names;
        std::int32_t position;
    };
    // Each step builds on the one before. After the update the shadow holds gain 5 with history A
    // at position 1. B makes the live gain 7, and the exchange swaps the two states. Undoing A
    // gives 0 in the copy alone, so the next exchange still finds 7 with A and B at position 2,
    // and the last one returns to 0 with A undone.
    const Step steps[] = {
        {kEditA, 5, {"Undo history start", "A"}, 1},
        {kUpdate, 5, {"Undo history start", "A"}, 1},
        {kEditB, 7, {"Undo history start", "A", "B"}, 2},
        {kExchange, 5, {"Undo history start", "A"}, 1},  // the copy taken with the shadow
        {kUndoAll, 0, {"Undo history start", "A"}, 0},   // the copied step holds its own values
        {kExchange, 7, {"Undo history start", "A", "B"}, 2},
        {kExchange, 0, {"Undo history start", "A"}, 0},  // two exchanges return to the first state
    };
    int n = 0;
    for (const Step& s : steps) {
        switch (s.action) {
        case kEditA: edit("A", 5); break;
        case kEditB: edit("B", 7); break;
        case kUpdate: master->updateShadowPreset(); break;
        case kExchange: master->exchangeShadowPreset(); break;
        // Position 0 lies before the first step, so this takes back all steps without removing
        // them from the history.
        case kUndoAll: undo->setHistoryPos(0, false); break;
        }
        CTextStringArray names;
        std::int32_t position = -1;
        undo->getHistory(names, position);
        std::vector<std::string> got;
        for (std::uint32_t i = 0; i < names.count(); ++i)
            got.push_back(S(names[i]));
        EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 1, -1), s.gain) << "step " << n;
        EXPECT_EQ(got, s.names) << "step " << n;
        EXPECT_EQ(position, s.position) << "step " << n;
        ++n;
    }
}

TEST(CAudioParamPrograms, CapturedStatesOfAMasterCarryItsProgramName)
{
    // A master without a preset-name parameter: the program's name is the
    // only name there is, so a captured state must not lose it.
    RegistryTree t;
    std::string error;
    CAudioParamRegistry* master = t.addRegistry(
        "master",
        {{"id", "168a"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"}, {"is-master", "true"}},
        &error);
    ASSERT_EQ(error, "");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    master->renamePreset(0, CTextString("Warm"), nullptr);
    nrv::CAudioPreset captured;
    master->storeValues(captured, -1);
    EXPECT_EQ(S(captured.name), "168a:Warm");
    // Nothing changes between taking the shadow and exchanging it, so both states are equal and
    // the name must come through the swap.
    master->updateShadowPreset();
    master->exchangeShadowPreset();
    CTextString name;
    master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:Warm");
}

TEST(CAudioParamPrograms, MasterResetLetsTheRoutingProviderFitItsBatch)
{
    // The reset may bring a default routing layout back, as a preset may.
    struct Provider : nrv::CAudioRoutingInfoProvider {
        void updateRoutingInfo(nrv::CAudioParamUndoData*, nrv::CAudioParamPendingList* batchList) override
        {
            ++calls;
            // A null list is noted as -1, so the check for at least 1 fails for a missing batch as
            // well as for an empty one.
            changesInBatch = batchList ? std::int32_t(batchList->count()) : -1;
        }
        int calls = 0;
        std::int32_t changesInBatch = -1;
    } provider;
    MasterTree t;
    t.master->setRoutingInfoProvider(&provider);
    // The gains must differ from the reset state, or the batch might have no change to count.
    t.set("plugin.modMain.gains", {3, 3, 3});
    t.master->masterReset();
    EXPECT_EQ(t.gain(0), 0.0);
    EXPECT_EQ(provider.calls, 1);
    EXPECT_GE(provider.changesInBatch, 1); // the reset's own batch, with its changes
    // The provider is a local object that the registry only points to, so it is taken off before
    // the test ends.
    t.master->setRoutingInfoProvider(nullptr);
}
