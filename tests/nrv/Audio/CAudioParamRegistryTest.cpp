#include "Audio/Params/CAudioParamRegistry.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamUndo.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "Core/CResourceTable.h"
#include "Core/CSharedAttribute.h"
#include "nrv_audio_tests_embedded.h"

#include <gtest/gtest.h>

using audiotest::Attrs;
using audiotest::ConverterTree;
using audiotest::S;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamRegistry;
using nrv::CTextString;
using nrv::CTextStringArray;

namespace {

/// root: env, param-collector, audio.modMain.{gains, bypass, preset-name, io-params.routing}
struct RegistryTree {
    RegistryTree()
    {
        std::string error;
        env = tree.addObject(tree.root(), "audio:audio-env", "env", {}, &error);
        collector = dynamic_cast<nrv::CAudioParamCollector*>(
            tree.addObject(tree.root(), "audio:param-collector", "param-collector", {{"env", "/env"}}, &error));
        EXPECT_EQ(error, "");
        nrv::CObject* audio = tree.addObject(tree.root(), "core:object", "audio", {}, &error, false);
        nrv::CObject* modMain = tree.addObject(audio, "core:object", "modMain", {}, &error, false);
        nrv::CObject* io = tree.addObject(modMain, "core:object", "io-params", {}, &error, false);
        const Attrs real = {{"element-size", "1"}, {"converter", "/real"}, {"min-values", "-100"}, {"max-values", "100"}};
        auto with = [](Attrs a, std::initializer_list<std::pair<const char*, std::string>> more) {
            for (const auto& m : more)
                a.push_back(m);
            return a;
        };
        tree.addObject(modMain, "audio:param", "gains", with(real, {{"def-values", "0,0,0"}, {"is-storable", "true"}}), &error);
        EXPECT_EQ(error, "");
        tree.addObject(modMain, "audio:param", "bypass", with(real, {{"def-values", "0"}, {"is-persistent", "true"}}), &error);
        tree.addObject(modMain, "audio:param", "meter", with(real, {{"def-values", "5"}}), &error);
        tree.addObject(modMain, "audio:param", "preset-name",
                       {{"element-size", "1"}, {"data-type", "string"}, {"converter", "/text"}, {"def-values", "Default"}},
                       &error);
        tree.addObject(io, "audio:param", "routing", with(real, {{"def-values", "1,2"}, {"is-storable", "true"}}), &error);
        EXPECT_EQ(error, "");
    }
    CAudioParamRegistry* addRegistry(const char* name, Attrs attrs, std::string* error)
    {
        attrs.push_back({"param-collector", "/param-collector"});
        return dynamic_cast<CAudioParamRegistry*>(tree.addObject(tree.root(), "audio:param-registry", name, attrs, error));
    }
    CAudioParam* param(const char* name) { return collector->obtainParam(CTextString(name)); }
    void set(const char* name, std::vector<double> v)
    {
        CAudioParamChange c;
        c.count = int(v.size());
        c.truncate = true;
        c.values = v.data();
        param(name)->applyChange(c, nullptr, nullptr);
    }
    ~RegistryTree()
    {
        for (std::uint32_t i = 0; i < tree.root()->childCount(); ++i)
            tree.root()->getChild(i)->unlistenAll();
    }
    ConverterTree tree;
    nrv::CObject* env = nullptr;
    nrv::CAudioParamCollector* collector = nullptr;
};

Attrs masterAttrs()
{
    return {{"id", "168a"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"},
            {"preset-name-param", "plugin.modMain.preset-name"}};
}

} // namespace

TEST(CAudioParamRegistry, RemapAndCollectorAttributes)
{
    RegistryTree t;
    struct Case {
        Attrs attrs;
        const char* message;
        std::uint32_t pairs;
    };
    const Case cases[] = {
        {{{"def-name-remap", "plugin=audio"}}, "", 1},
        {{{"def-name-remap", "plugin=audio  x=y"}}, "", 2},
        {{{"def-name-remap", "a=b=c"}}, "Invalid remapping string 'a=b=c' defined.", 0},
        {{{"def-name-remap", "ab"}}, "Invalid remapping string 'ab' defined.", 0},
        {{{"def-name-remap", "a = b"}}, "Invalid remapping string 'a = b' defined.", 0},
        {{{"def-name-remap", "a==b"}}, "Invalid remapping string 'a==b' defined.", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        auto* r = t.addRegistry(("r" + std::to_string(n++)).c_str(), c.attrs, &error);
        EXPECT_EQ(error, c.message);
        if (!*c.message) {
            EXPECT_EQ(r->remapCount(), c.pairs);
        }
    }
    std::string error;
    t.tree.addObject(t.tree.root(), "audio:param-registry", "noCollector", {}, &error);
    EXPECT_EQ(error, "Object name attribute 'param-collector' cannot be empty.");
    t.tree.addObject(t.tree.root(), "audio:param-registry", "wrongCollector", {{"param-collector", "/env"}}, &error);
    EXPECT_EQ(error.rfind("Name attribute 'param-collector' refers to object '/env' (", 0), 0u) << error;
}

TEST(CAudioParamRegistry, MembershipAndLongestPrefixOffers)
{
    RegistryTree t;
    std::string error;
    auto* master = t.addRegistry("master", masterAttrs(), &error);
    ASSERT_EQ(error, "");
    auto* io = t.addRegistry("io", {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}}, &error);
    auto* enumerated = t.addRegistry("enum", {{"id", "E"}, {"hierarchy", "plugin.modMain.io-params"}, {"is-enumerated", "true"}}, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(t.collector->findRegistry(master->getFullName()), master);
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    t.param("plugin.modMain.io-params.routing"); // after binding: offered at once
    t.param("plugin.modMain");
    t.param("plugin.modMainX.y");
    EXPECT_NE(master->findMapped(CTextString("gains")), nullptr);
    EXPECT_NE(master->findMapped(CTextString("preset-name")), nullptr);
    EXPECT_EQ(master->findMapped(CTextString("")), nullptr);
    EXPECT_EQ(master->findMapped(CTextString("Xy")), nullptr);
    // The enumerated registry with the longer prefix takes routing alone.
    EXPECT_NE(enumerated->findMapped(CTextString("routing")), nullptr);
    EXPECT_EQ(io->findMapped(CTextString("routing")), nullptr);
    EXPECT_EQ(master->findMapped(CTextString("io-params.routing")), nullptr);
    EXPECT_TRUE(master->isPresetCompatible(CTextString("168a:Mids Boost")));
    EXPECT_FALSE(master->isPresetCompatible(CTextString("168A:Mids Boost")));
}

TEST(CAudioParamRegistry, StoreAndApplyPresets)
{
    RegistryTree t;
    std::string error;
    auto* master = t.addRegistry("master", masterAttrs(), &error);
    ASSERT_EQ(error, "");
    t.collector->bindRegistries();
    for (const char* n : {"plugin.modMain.gains", "plugin.modMain.bypass", "plugin.modMain.meter"})
        t.param(n);
    // Definitions come through the remap pairs on first use.
    nrv::CAudioPreset empty;
    empty.name = "168a:Init";
    ASSERT_EQ(audiotest::message(master->applyValues(empty, false, true, nullptr, -1, -1, false)), "");
    ASSERT_NE(t.param("plugin.modMain.gains")->getInfo(), nullptr);
    t.set("plugin.modMain.gains", {1, 2, 3});
    t.set("plugin.modMain.bypass", {1});
    t.set("plugin.modMain.meter", {9});
    nrv::CAudioPreset saved;
    master->storeValues(saved, -1);
    EXPECT_EQ(S(saved.name), "168a:Default");
    EXPECT_NE(saved.findEntry(CTextString("gains")), nullptr);
    EXPECT_NE(saved.findEntry(CTextString("bypass")), nullptr); // captured with the state
    EXPECT_EQ(saved.findEntry(CTextString("meter")), nullptr);  // neither storable nor persistent

    t.set("plugin.modMain.gains", {7});
    t.set("plugin.modMain.bypass", {0});
    ASSERT_EQ(audiotest::message(master->applyValues(saved, false, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 2, -1), 3.0);
    EXPECT_EQ(t.param("plugin.modMain.bypass")->getValue(0, 0, -1), 0.0); // persistent: left alone
    ASSERT_EQ(audiotest::message(master->applyValues(saved, false, true, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.bypass")->getValue(0, 0, -1), 1.0);

    // A preset lacking gains: defaults with R false, untouched with R true.
    nrv::CAudioPreset partial;
    partial.name = "168a:Partial";
    ASSERT_EQ(audiotest::message(master->applyValues(partial, true, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 2, -1), 3.0);
    ASSERT_EQ(audiotest::message(master->applyValues(partial, false, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 2, -1), 0.0);
    // An entry without any definition is skipped.
    partial.setEntry(CTextString("modOutGain.phaseinvert"), "xx", 2);
    EXPECT_EQ(audiotest::message(master->applyValues(partial, false, false, nullptr, -1, -1, false)), "");

    // The audio side receives one application in one batch.
    nrv::CAudioParamPendingList list;
    t.collector->takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    EXPECT_EQ(t.param("plugin.modMain.gains")->audioValues().getValue(0, 2, -1), 0.0);
}

TEST(CAudioParamRegistry, FailedEntryKeepsBothSidesInStep)
{
    RegistryTree t;
    std::string error;
    auto* master = t.addRegistry("master", masterAttrs(), &error);
    t.param("plugin.modMain.bypass");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    nrv::CAudioPreset init;
    ASSERT_EQ(audiotest::message(master->applyValues(init, false, true, nullptr, -1, -1, false)), "");
    t.set("plugin.modMain.bypass", {1});
    nrv::CAudioPreset preset;
    master->storeValues(preset, -1);
    preset.setEntry(CTextString("gains"), "\x01\x00\x00\x00x\x05\x00\x00\x00", 9); // a broken block
    nrv::CAudioParamPendingList drained;
    t.collector->takePendingList(drained);
    nrv::CAudioParamCollector::applyPendingChanges(drained);
    t.set("plugin.modMain.bypass", {0});
    EXPECT_NE(audiotest::message(master->applyValues(preset, false, true, nullptr, -1, -1, false)), "");
    // "bypass" (before "gains" in name order) was applied; the audio side has it too.
    EXPECT_EQ(t.param("plugin.modMain.bypass")->getValue(0, 0, -1), 1.0);
    nrv::CAudioParamPendingList list;
    t.collector->takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    EXPECT_EQ(t.param("plugin.modMain.bypass")->audioValues().getValue(0, 0, -1), 1.0);
}

TEST(CAudioParamRegistry, EditsMarkTheCurrentPresetUserOnce)
{
    RegistryTree t;
    std::string error;
    auto* io = t.addRegistry("io", {{"id", "NRIO"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"},
                                    {"preset-name-param", "plugin.modMain.preset-name"}},
                             &error);
    ASSERT_EQ(error, "");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    nrv::CAudioPreset init;
    ASSERT_EQ(audiotest::message(io->applyValues(init, false, true, nullptr, -1, -1, false)), "");
    CAudioParam* name = t.param("plugin.modMain.preset-name");
    ASSERT_TRUE(name->bindDefinition([] {
        CTextStringArray pairs;
        pairs.add(CTextString("plugin"));
        pairs.add(CTextString("audio"));
        return pairs;
    }(), nullptr, nullptr));
    EXPECT_EQ(S(name->getStringValue(0, 0)), "Default");
    CAudioParam* gains = t.param("plugin.modMain.gains");
    EXPECT_EQ(gains->registryCount(), 1u);
    EXPECT_EQ(name->registryCount(), 0u);
    struct Counter : nrv::CUpdateListener {
        void onUpdate(const nrv::CUpdateRecord&) override { ++count; }
        int count = 0;
    } counter;
    counter.listen(t.collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(name)));
    gains->markUserPreset(nullptr, 0, nullptr);
    gains->markUserPreset(nullptr, 0, nullptr);
    EXPECT_EQ(S(name->getStringValue(0, 0)), "User");
    EXPECT_EQ(counter.count, 1);
    counter.listen(nullptr, 0);
}

namespace {

std::vector<std::uint8_t> bankBytes(const std::vector<std::string>& names, CAudioParamRegistry* source)
{
    nrv::CAudioPresetBank bank;
    bank.name = "Bank";
    for (const std::string& n : names) {
        nrv::CAudioPreset* p = bank.addPreset();
        source->storeValues(*p, -1);
        p->name = n.c_str();
    }
    audiotest::VectorWriter w;
    EXPECT_EQ(audiotest::message(bank.save(w)), "");
    return w.bytes;
}

struct MasterTree : RegistryTree {
    explicit MasterTree(Attrs extra = {})
    {
        Attrs attrs = masterAttrs();
        attrs.push_back({"is-master", "true"});
        attrs.push_back({"preset-naming", "Master preset"});
        for (const auto& a : extra)
            attrs.push_back(a);
        std::string error;
        master = addRegistry("master", attrs, &error);
        EXPECT_EQ(error, "");
        param("plugin.modMain.gains");
        param("plugin.modMain.bypass");
        collector->bindRegistries();
    }
    double gain(int e) { return param("plugin.modMain.gains")->getValue(0, e, -1); }
    CAudioParamRegistry* master = nullptr;
};

} // namespace

TEST(CAudioParamPrograms, SetUpWithoutFactoryResource)
{
    MasterTree t(Attrs{{"file", "Missing.cbf"}});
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
        MasterTree source;
        source.set("plugin.modMain.gains", {1, 1, 1});
        nrv::CAudioPresetBank bank;
        bank.name = "Bank";
        for (int i = 0; i < 3; ++i) {
            source.set("plugin.modMain.gains", {double(i), double(i), double(i)});
            nrv::CAudioPreset* p = bank.addPreset();
            source.master->storeValues(*p, -1);
            p->name = ("168a:P" + std::to_string(i)).c_str();
        }
        audiotest::VectorWriter record;
        ASSERT_EQ(audiotest::message(bank.save(record)), "");
        nrv::CByteArray bytes;
        bytes.assign(record.bytes.data(), std::uint32_t(record.bytes.size()));
        audiotest::VectorWriter block;
        ASSERT_EQ(audiotest::message(block.writeCompressedData(bytes, nrv::fourCC("abnk"))), "");
        resource = block.bytes;
    }
    nrv::CResourceTable::instance().registerBytes(CTextString("TestFactory.cbf"), resource.data(), std::int32_t(resource.size()));
    MasterTree t(Attrs{{"file", "TestFactory.cbf"}});
    EXPECT_EQ(t.master->getProgramCount(), 3);
    EXPECT_EQ(t.gain(1), 0.0); // program 0
    t.master->setCurrentProgram(1, nullptr);
    EXPECT_EQ(t.gain(1), 1.0);
    EXPECT_EQ(S(t.param("plugin.modMain.preset-name")->getStringValue(0, 0)), "P1");
    t.set("plugin.modMain.gains", {50, 50, 50});
    t.master->setCurrentProgram(2, nullptr);
    EXPECT_EQ(t.gain(0), 2.0);
    t.master->setCurrentProgram(1, nullptr);
    EXPECT_EQ(t.gain(0), 50.0); // the edit stayed with its program
    t.master->setCurrentProgram(7, nullptr);
    EXPECT_EQ(t.master->getCurrentProgram(), 1);
    t.master->activateFactoryPreset(2);
    EXPECT_EQ(t.gain(0), 2.0);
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
    auto bytes = bankBytes({"168a:A", "168a:B", "XXXX:C"}, t.master);
    t.set("plugin.modMain.gains", {0, 0, 0});
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(audiotest::message(t.master->activateBank(r, true)), "");
    EXPECT_EQ(t.gain(0), 9.0);
    CTextString name;
    t.master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:A");
    auto foreign = bankBytes({"XXXX:A"}, t.master);
    nrv::CMemoryReader f(foreign.data(), std::int32_t(foreign.size()));
    EXPECT_EQ(audiotest::message(t.master->activateBank(f, true)), "Incompatible bank.");
    t.master->getProgramName(name, 0);
    EXPECT_EQ(S(name), "168a:A");

    // Presets: the state out and back in; a foreign one is refused.
    audiotest::VectorWriter out;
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
    t.set("plugin.modMain.gains", {8, 8, 8});
    t.master->masterReset();
    EXPECT_EQ(t.gain(1), 3.0);
}

TEST(CAudioParamPrograms, RoutingCompatibility)
{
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
    EXPECT_EQ(current, -1);
    t.master->setCurrentProgram(1, nullptr);
    EXPECT_EQ(t.gain(2), 9.0);
    // "Lo-Fi" carries an entry without any definition: it is skipped.
    t.master->setCurrentProgram(2, nullptr);
    EXPECT_EQ(t.gain(0), -6.0);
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
    const Case cases[] = {
        {record, "168a:Mine", 4.0},
        {truncated, "168a:Default", 0.0}, // a preset that fails to load is dropped
        {{}, "168a:Default", 0.0},
    };
    const CTextString item("default-preset");
    for (const Case& c : cases) {
        nrv::CByteArray bytes;
        bytes.assign(c.item.data(), std::uint32_t(c.item.size()));
        nrv::appDataLocal().writeData(item, bytes, nullptr, nrv::blockId("aprs"));
        MasterTree t(Attrs{{"file", "Missing.cbf"}});
        CTextString program;
        t.master->getProgramName(program, 0);
        EXPECT_EQ(S(program), c.program);
        EXPECT_EQ(t.gain(2), c.gain);
        t.set("plugin.modMain.gains", {9, 9, 9});
        t.master->masterReset();
        EXPECT_EQ(t.gain(0), c.gain) << c.program;
    }
}

namespace {

/// An "alst" item: u32 bank count, then one bank of routing presets whose
/// routing values are {10 i, 10 i + 1} (i = 1 … count).
std::vector<std::uint8_t> selectorItem(int presets)
{
    RegistryTree source;
    std::string error;
    CAudioParamRegistry* io = source.addRegistry(
        "io", {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}, {"def-name-remap", "plugin=audio"}}, &error);
    EXPECT_EQ(error, "");
    source.param("plugin.modMain.io-params.routing");
    source.collector->bindRegistries();
    io->resetValues(nullptr, -1, -1, false); // binds the definitions
    nrv::CAudioPresetBank bank;
    bank.name = "Routing";
    for (int i = 1; i <= presets; ++i) {
        source.set("plugin.modMain.io-params.routing", {10.0 * i, 10.0 * i + 1});
        nrv::CAudioPreset* p = bank.addPreset();
        io->storeValues(*p, -1);
    }
    audiotest::VectorWriter w;
    const std::uint32_t banks = 1;
    EXPECT_EQ(audiotest::message(w.write(&banks, 4)), "");
    EXPECT_EQ(audiotest::message(bank.save(w)), "");
    return w.bytes;
}

void writeLocalItem(const char* name, const std::vector<std::uint8_t>& bytes, const char (&id)[5])
{
    nrv::CByteArray data;
    data.assign(bytes.data(), std::uint32_t(bytes.size()));
    nrv::appDataLocal().writeData(CTextString(name), data, nullptr, nrv::blockId(id));
}

struct SelectorTree : RegistryTree {
    SelectorTree(bool elementEnum, const char* storeName)
    {
        std::string error;
        selector = addRegistry("sel",
                               {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}, {"def-name-remap", "plugin=audio"},
                                {"is-enumerated", "true"}, {"is-element-enum", elementEnum ? "true" : "false"},
                                {"store-name", storeName}},
                               &error);
        initError = error;
        param("plugin.modMain.io-params.routing");
        collector->bindRegistries();
        selector->resetValues(nullptr, -1, -1, false); // binds the definitions
        auto* def = tree.addDef("routing-select", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-10"},
                                                   {"max-values", "10"}, {"def-values", "-1"}, {"param-registry", "/sel"}},
                                &error);
        EXPECT_EQ(error, "");
        param("select")->setInfo(&def->getInfo(), nullptr, nullptr);
    }
    std::vector<double> routing()
    {
        CAudioParam* p = param("plugin.modMain.io-params.routing");
        return {p->getValue(0, 0, -1), p->getValue(0, 1, -1)};
    }
    void select(std::int32_t first, std::vector<double> values, bool truncate)
    {
        CAudioParamChange c;
        c.first = first;
        c.count = int(values.size());
        c.truncate = truncate;
        c.values = values.data();
        param("select")->applyChange(c, nullptr, nullptr);
    }
    CAudioParamRegistry* selector = nullptr;
    std::string initError;
};

} // namespace

TEST(CAudioParamRegistry, SelectorListPicksPresetsPerGroup)
{
    writeLocalItem("test-routing-list", selectorItem(4), "alst");
    SelectorTree t(false, "test-routing-list");
    ASSERT_EQ(t.initError, "");
    ASSERT_NE(t.selector->getSelectorList(), nullptr);
    EXPECT_EQ(t.selector->getSelectorList()->count(), 4);
    EXPECT_EQ(t.param("select")->getSelectorRegistry(), t.selector);
    EXPECT_EQ(t.routing(), (std::vector<double>{1, 2})); // -1 from the definition: the defaults
    struct Case {
        std::int32_t first;
        std::vector<double> values;
        std::vector<double> routing;
    };
    const Case cases[] = {
        {0, {2.5}, {40, 41}},  // halves away from zero: preset 3
        {0, {-0.5}, {1, 2}},   // -1: reset to the defaults
        {0, {1.4}, {20, 21}},
        {1, {0}, {20, 21}},    // a change beyond element 0 does nothing
        {0, {4}, {1, 2}},      // outside the list: reset
        {0, {0, 3}, {10, 11}}, // the first value picks
    };
    for (const Case& c : cases) {
        t.select(c.first, c.values, true);
        EXPECT_EQ(t.routing(), c.routing) << c.values[0];
    }
}

TEST(CAudioParamRegistry, ElementEnumeratedSelectorPicksPerElement)
{
    writeLocalItem("test-routing-list-e", selectorItem(3), "alst");
    SelectorTree t(true, "test-routing-list-e");
    ASSERT_EQ(t.initError, "");
    t.select(0, {1, 2}, false);
    EXPECT_EQ(t.routing(), (std::vector<double>{20, 30})); // each element takes its preset's first value
    t.select(1, {-1}, false);
    EXPECT_EQ(t.routing(), (std::vector<double>{20, 2})); // outside the list: that element's default
    t.select(0, {0}, false);
    EXPECT_EQ(t.routing(), (std::vector<double>{10, 2}));
}

TEST(CAudioParamRegistry, SelectorListItems)
{
    const std::vector<std::uint8_t> good = selectorItem(2);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> item;
        bool hasList;
        bool fails;
    };
    const Case cases[] = {
        {"sel-good", good, true, false},
        {"sel-empty", {}, false, false},
        {"sel-zero", {0, 0, 0, 0}, false, false},
        {"sel-short", {1, 0}, false, true},
        {"sel-truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 5), true, true},
        {"sel-huge-count", {1, 0, 0, 0, 4, 0, 0, 0, 'B', 'a', 'n', 'k', 0xff, 0xff, 0xff, 0x7f}, true, true},
    };
    for (const Case& c : cases) {
        writeLocalItem(c.name, c.item, "alst");
        SelectorTree t(false, c.name);
        EXPECT_EQ(!t.initError.empty(), c.fails) << c.name << ": " << t.initError;
        EXPECT_EQ(t.selector->getSelectorList() != nullptr, c.hasList) << c.name;
        if (!c.fails && !c.hasList) {
            t.select(0, {1}, true); // no list: the selector changes nothing
            EXPECT_EQ(t.routing(), (std::vector<double>{1, 2})) << c.name;
        }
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
    attrs.push_back({"param-undo", "/undo"});
    CAudioParamRegistry* master = t.addRegistry("master", attrs, &error);
    ASSERT_EQ(error, "");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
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
