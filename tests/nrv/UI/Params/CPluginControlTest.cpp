/*
 * Runs the control's copy, A/B and reset events against the audio side's real preset registry and
 * a preset store in a temporary folder. Controlled installs the store before open() creates the
 * control, since the default preset is read at creation; later reads are triggered by
 * default-preset-update. Events go through run(), which polls afterwards so that their effect on
 * the gains can be read. The last test covers a store write from another thread, whose reload
 * waits in the event bridge.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CWriteSeqBuffer.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CPluginControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

using nrv::CPluginControl;
using nrv::CTextString;
using uiparamtest::Editor;

namespace {

void registerTags()
{
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:plugin-control", &CPluginControl::create, &CPluginControl::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

/// An editor with a plug-in control on the master registry; the default
/// preset in a store of the test's own.
struct Controlled {
    Controlled() : store(CTextString("plugin-control-tests"))
    {
        registerTags();
        // The process id keeps parallel test runs apart, and the counter separates several
        // fixtures within one process.
        folder = (std::filesystem::temp_directory_path() /
                  ("lmx-plugin-control-" + std::to_string(::getpid()) + "-" + std::to_string(++count)))
                     .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store.setRootFolders(CTextString((folder + "/").c_str()), CTextString(""));
        // The setter is static, so the store applies to every control in the process and a later
        // Controlled replaces it.
        CPluginControl::setPresetStore(&store);
        t.poll();
    }
    ~Controlled()
    {
        // Cleared first, so the static setting does not keep pointing at a store that is about to
        // be destroyed.
        CPluginControl::setPresetStore(nullptr);
        std::filesystem::remove_all(folder);
    }
    CPluginControl* open(const char* registry = "param-registry")
    {
        control = dynamic_cast<CPluginControl*>(
            t.add(t.ui.root, "ui:plugin-control", "plugin-control",
                  {{"interface-client", "ui.interface-client"}, {"param-registry", registry}}));
        return control;
    }
    void gains(double v)
    {
        t.audio.set("plugin.modMain.gains", {v, v, v});
        t.poll();
    }
    double gain() { return t.audio.value("plugin.modMain.gains", 0, 0); }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void run(const char* event)
    {
        ASSERT_EQ(audiotest::message(control->runEvent(CTextString(event))), "") << event;
        t.poll();
    }
    /// Stores the current state (or junk) as the default preset.
    void storeDefault(bool junk = false)
    {
        nrv::CByteArray bytes;
        // Nine bytes that form no preset, stored under the same item and block id as a real one,
        // so the control finds them and has to reject them itself.
        if (junk) {
            const std::uint8_t b[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            bytes.assign(b, sizeof b);
        } else {
            nrv::CWriteSeqBuffer out;
            ASSERT_EQ(audiotest::message(t.audio.master->acquirePreset(false, -1, -1, out)), "");
            out.detachData(bytes);
        }
        ASSERT_TRUE(
            store.writeData(CTextString(CPluginControl::kDefaultPresetItem), bytes, nullptr, nrv::blockId("aprs")));
    }
    static inline int count = 0;
    // Declared before t and so destroyed after it: the store outlives the editor and the control
    // in it.
    nrv::CAppDataLocal store;
    std::string folder;
    Editor t;
    CPluginControl* control = nullptr;
};

TEST(CPluginControl, ABAndCopyExchangeWithTheShadowState)
{
    Controlled c;
    ASSERT_NE(c.open(), nullptr);
    EXPECT_NE(c.control->registryListenerId, -1);
    c.gains(5);
    // Copy puts 5 into the shadow state. The first A/B then swaps 7 for 5, and the second swaps
    // them back, which shows that the 7 was kept and not overwritten.
    c.run("on-copy");
    c.gains(7);
    c.run("on-ab");
    EXPECT_EQ(c.gain(), 5.0);
    c.run("on-ab");
    EXPECT_EQ(c.gain(), 7.0);
}

TEST(CPluginControl, ResetActivatesTheStoredDefaultPreset)
{
    Controlled c;
    c.gains(3);
    // Stored before open(), so the control finds the preset when it is created.
    c.storeDefault();
    ASSERT_NE(c.open(), nullptr);
    EXPECT_TRUE(c.control->hasDefaultPreset) << "read at init and handed over";
    c.gains(9);
    c.run("on-reset");
    EXPECT_EQ(c.gain(), 3.0);

    // A new item arrives; a damaged one after it keeps the last good preset.
    c.gains(-4);
    c.storeDefault();
    c.run("default-preset-update");
    c.storeDefault(true);
    // The damaged item must not make the event fail, as run() checks for an empty message. The
    // reset below then gives -4, the last good preset, and not 3, the one read at creation.
    c.run("default-preset-update");
    EXPECT_TRUE(c.control->hasDefaultPreset);
    c.gains(8);
    c.run("on-reset");
    EXPECT_EQ(c.gain(), -4.0);
}

TEST(CPluginControl, WithoutAStoredPresetOrARegistry)
{
    Controlled plain;
    ASSERT_NE(plain.open(), nullptr);
    plain.run("default-preset-update");
    EXPECT_FALSE(plain.control->hasDefaultPreset) << "nothing stored: nothing to send";

    Controlled none;
    ASSERT_NE(none.open(""), nullptr);
    EXPECT_EQ(none.control->registryListenerId, -1);
    none.gains(5);
    // With a working registry this copy and the A/B below would bring back 5.
    none.run("on-copy");
    none.gains(7);
    none.run("on-ab");
    EXPECT_EQ(none.gain(), 7.0) << "no registry: the events do nothing";
}

} // namespace

TEST(CPluginControl, AStoreWriteOnAnotherThreadReloadsThroughTheEventBridge)
{
    Controlled c;
    uiparamtest::QueuedEventBridge& bridge = c.t.useEventBridge();
    c.gains(2);
    c.storeDefault();
    ASSERT_NE(c.open(), nullptr);
    // Empties the queue, so the single pending event counted below can only come from the writer
    // thread.
    ASSERT_EQ(bridge.deliver(), "");
    c.gains(6);
    // The thread stores the state with gain 6. It is joined before anything is checked, so c and
    // the queue are not used from two threads at once.
    std::thread writer([&c] { c.storeDefault(); });
    writer.join();
    // Nothing reloads on the writer's thread; the posted event waits.
    ASSERT_EQ(bridge.pending(), 1u);
    // Moves the gain away from both presets, so the reset shows which one the control holds: 2
    // before the delivery, 6 after it.
    c.gains(0);
    c.run("on-reset");
    EXPECT_EQ(c.gain(), 2.0) << "still the preset read at init";
    ASSERT_EQ(bridge.deliver(), "");
    c.t.poll();
    c.gains(0);
    c.run("on-reset");
    EXPECT_EQ(c.gain(), 6.0) << "the preset the other thread stored";
}
