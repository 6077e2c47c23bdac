// A simple slider in an editor window on a private Xvfb, its UI parameter
// bridged to the equalizer's core in process (the first gain, host
// parameter 1): an XTest drag of its thumb reaches the host as begin edit,
// automation rising with the pointer, and end edit after the release, in
// that order, and the core's gain follows.
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Core/CClassRecord.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "Plugin/ModuleStart.h"
#include "SorrelGeqResources.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowCreatorRows.h"
#include "UI/Controls/CSimpleSlider.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "ViewTreeSupport.h"
#include "WrapperFixture.h"

#include <NrvX11Editor.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

// The same 300 by 200 as the main view in the definition below, so the view and the host window
// agree in size.
constexpr std::int32_t kWidth = 300;
constexpr std::int32_t kHeight = 200;
constexpr std::int32_t kGain = 1; // the host index of the first gain

/// The equalizer's module with the window layer's rows, once per program.
void startModuleWithWindows()
{
    // The lambda runs on the first call only; later calls just test the stored result, so the
    // module is attached once however many cores a program builds. The rows, the table and the
    // identity are statics too, because the table is given a pointer into the rows and the
    // identity the table's entries.
    static const bool started = [] {
        nrv::prepareModuleUnload();
        static const std::vector<nrv::CCreatorTableEntry> rows = [] {
            std::vector<nrv::CCreatorTableEntry> all = {
                {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, &nrv::registerObjectClass},
                {"audio:modFilterFIR", &nrv::CModFilterFIRDef::create, &nrv::registerObjectClass},
            };
            // The call sets the count and returns the first row, so it has to come before the
            // insert that uses both. The window rows are copied in behind the two audio rows,
            // giving the table one continuous array.
            std::uint32_t count = 0;
            const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
            all.insert(all.end(), window, window + count);
            return all;
        }();
        static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()));
        static nrv::CProductIdentity identity{"Norvane",       "Sorrel GEQ",          "VST2", "Audio Plug-Ins", true,
                                              table.entries(), sorrelgeq::resources()};
        sorrelgeq::registerFactoryBank();
        // The embedded image sets, as the module's start-up enters them:
        // the shared definitions name one.
        nrvgfx::registerGraphicsResources();
        return nrv::attachModule(identity);
    }();
    // ASSERT_TRUE can only stand in a function returning void, so the result is tested here and
    // not in the lambda, which returns bool.
    ASSERT_TRUE(started);
}

// Detaches the module once, after the last test, when the core and the editor tree that a test
// holds as locals are already gone.
class ModuleEnvironment : public ::testing::Environment {
public:
    void TearDown() override { nrv::detachModule(); }
};
// Registered while the program's statics are set up, before the tests run. Googletest takes
// ownership of the object, and nothing reads the pointer, hence the attribute.
[[maybe_unused]] ::testing::Environment* const kModule = ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

/// "shared::pal.slider": the thumb's colour.
void ensureSliderPalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    // The shared root belongs to the application and not to one editor, so a second call finds the
    // palette of the first and adds nothing.
    if (shared->findObject(CTextString("pal.slider")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    // The parent may already exist with other palettes below it, so it is added only when the
    // lookup gives none.
    if (!pal) {
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    }
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("slider"), false)), "");
    auto* palette = new nrv::CPalette;
    nrv::buildLinearRamp(palette->obtainColor(CTextString("CSSliderBar")), 60, 120, 180);
    // The cast is not checked at run time; it relies on the tag "palette" above having created a
    // CPaletteObject.
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

/// The editor: the gains' converter, the interface client on the core's
/// base connector, a bridge on the gains and a slider on its first element.
void registerSliderEditor(const std::string& name)
{
    // The main view names the palette "slider", so the colour is entered before a tree can be
    // loaded from this definition.
    ensureSliderPalette();
    // A drag travels through these objects by name: the slider's controller writes to ui-param
    // (element 0), which goes through gains-bridge and interface-client to the connector, and from
    // there to the core's base connector. A renamed object has to be renamed in each path that
    // mentions it, and in the lookups of EditorTree. The slider's place depends on the pad above
    // it, so the test asks for its area and does not assume coordinates.
    viewtest::registerDefinition(name, R"(<user-interface>
        <audio:cvt-gain name="gaindb" label="dB" decimals="1"/>
        <ui:ui-event-bridge name="ui">
          <template name="core:timer" type="core:timer"/>
          <template name="ui:update-timer-group" type="ui:update-timer-group" timer-tag="core:timer"/>
          <core:object name="is"><imageset name="panel" file="../../../Gfx/Imagesets/panel.is"/></core:object>
          <other:param-interface-client-connector-uni name="interface-client-connector"
              base-connector="/plugin.interface-base-connector" timer-tag="core:timer"/>
          <audio:interface-client name="interface-client" client-connector="/ui.interface-client-connector"/>
          <ui:param-bridge name="gains-bridge" interface-client="ui.interface-client"
              param="plugin.modMain.modSorrelGEQ.gains"/>
          <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
          <ui:global-settings name="global-settings" drag-precision="0" shift-key-precision="0"
              mouse-wheel-precision="0"/>
          <ui:view name="main" is-root-view="true" width="300" height="200" palette="slider">
            <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
              <ui:update-timer name="render-timer" fps="40"/>
              <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                  update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
            <ui:view name="pad" placement="top" width="full" height="100"/>
            <ui:simple-slider name="slider" placement="top" width="260" height="40" image-set="ui.is.panel"
                image-set-range="Tile" is-intercepting="true">
              <ui:ui-param name="ui-param" bridge="ui.gains-bridge" element="0"/>
              <ui:ui-param-controller name="ui-param-controller" ui-param="^ui-param" is-vertical="false"
                  is-click-through="true" placement="inline" width="compact" height="compact"/>
            </ui:simple-slider>
          </ui:view>
        </ui:ui-event-bridge></user-interface>)");
}

/// What the host hears, in one sequence: "begin N", "automate N" and "end N".
class LoggingWrapper : public wrappertest::TestWrapper {
public:
    // Each override calls the base first, so the base's own records stay filled: the test takes
    // the values from automated, while heard gives the order between automation and the edit
    // calls.
    void onExtParamChanged(std::int32_t hostIndex, double value) override
    {
        TestWrapper::onExtParamChanged(hostIndex, value);
        heard.push_back("automate " + std::to_string(hostIndex));
    }
    void beginHostEdit(std::int32_t index) override
    {
        TestWrapper::beginHostEdit(index);
        heard.push_back("begin " + std::to_string(index));
    }
    void endHostEdit(std::int32_t index) override
    {
        TestWrapper::endHostEdit(index);
        heard.push_back("end " + std::to_string(index));
    }
    // There is no lock on this list. The test reads and clears it only inside callFromHost, on the
    // thread that also runs the core's blocks.
    std::vector<std::string> heard;
};

/// A core after init, 48 kHz, stereo, resumed (the module started first).
struct Core {
    Core()
    {
        startModuleWithWindows();
        wrapper = new LoggingWrapper();
        error = nrvtest::message(wrapper->init());
        // After a failed init the rest of the set-up is skipped and the test stops on the text.
        // The wrapper is still held, and the destructor deletes it.
        if (!error.empty())
            return;
        wrapper->finishInit();
        wrapper->setSampleRate(48000.0);
        wrapper->setInputFormat(2, false, false, 0, false, false);
        wrapper->setOutputFormat(2, false, false);
        wrapper->resume();
    }
    ~Core() { delete wrapper; }
    /// Blocks of silence, as the host's audio thread would run them.
    void run(int blocks)
    {
        // The buffers are float because the formats above were set with the 64-bit flag false.
        // Both inputs can share one silent buffer, as they hold the same zeros; each output has
        // its own.
        std::vector<float> silence(512, 0.0f), left(512), right(512);
        for (int i = 0; i < blocks; ++i) {
            void* in[2] = {silence.data(), silence.data()};
            void* out[2] = {left.data(), right.data()};
            wrapper->process(in, out, 512);
        }
    }
    LoggingWrapper* wrapper = nullptr;
    std::string error;
};

// Loads a registered definition into a tree whose window sits in the host's window, and keeps the
// objects the test steers. The root has to know the core, the scale and the parent window before
// the definition is loaded. The test builds and destroys it on the UI thread.
struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent, nrv::CObject* instance) : instance(instance)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Slider Host VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        // Without a root there is nothing to load into: the pointers stay null, the errors tell
        // why, and the destructor has nothing to undo.
        if (!root)
            return;
        // The parameter hides the member of the same name. The member's address is passed because
        // it lives as long as this tree, while the parameter ends with the constructor.
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &this->instance);
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                     CTextString(std::to_string(parent).c_str()), true)),
                  "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        // A missing object and one of another type both end as null here, since dynamic_cast
        // passes null through. The test asserts each pointer before using it.
        slider = dynamic_cast<nrv::CSimpleSlider*>(root->findObject(CTextString("ui.main.slider")));
        param = dynamic_cast<nrv::CUIParam*>(root->findObject(CTextString("ui.main.slider.ui-param")));
        bridge = dynamic_cast<nrv::CParamBridge*>(root->findObject(CTextString("ui.gains-bridge")));
        connector = dynamic_cast<nrv::CParamInterfaceClientConnectorUni*>(
            root->findObject(CTextString("ui.interface-client-connector")));
    }
    ~EditorTree()
    {
        if (!root)
            return;
        // The link to the core is cleared first, because the call needs the root that the next
        // line destroys.
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
        nrv::CObject::destroyTree(root);
    }
    nrv::CObject* instance; ///< the core's root, which the base connector path names
    nrv::CObject* root = nullptr;
    nrv::CSimpleSlider* slider = nullptr;
    nrv::CUIParam* param = nullptr;
    nrv::CParamBridge* bridge = nullptr;
    nrv::CParamInterfaceClientConnectorUni* connector = nullptr;
    std::vector<std::string> errors;
};

} // namespace

TEST(SliderHostX11, AnXTestDragReachesTheHostBetweenBeginAndEndEdit)
{
    // Declared before the session and the tree, so it is destroyed after them; the tree points at
    // the core's root.
    Core core;
    ASSERT_EQ(core.error, "");
    nrvgfx::registerGraphicsResources();
    std::string error;
    auto session = nrvtest::X11EditorHost::start({kWidth, kHeight, "nrv slider host", "nrv-slider-host"}, error);
    ASSERT_TRUE(session) << error;
    // Both pointers are borrowed from the session and are not used after it stops.
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "SliderHostX11.xml";
    registerSliderEditor(name);
    const auto limit = std::chrono::milliseconds(10000);
    std::unique_ptr<EditorTree> tree;
    // The core runs on the UI thread too: the host's records are read
    // there, between its blocks.
    ASSERT_TRUE(ui->callFromHost(
        [&] { tree = std::make_unique<EditorTree>(name, host->windowId(), core.wrapper->instanceRoot()); }, limit));
    // The message is built only when the assertion fails, so the first entry is never read from an
    // empty list.
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    ASSERT_NE(tree->slider, nullptr);
    ASSERT_NE(tree->param, nullptr);
    ASSERT_NE(tree->bridge, nullptr);
    ASSERT_NE(tree->connector, nullptr);
    // A copy of the state taken on the UI thread, so the conditions below can examine it on the
    // test's thread without touching live objects. A value of -1 lies outside the normalized range
    // and means that no parameter information has arrived yet.
    struct Seen {
        std::vector<std::string> heard;
        std::vector<std::pair<std::int32_t, double>> automated;
        double value = -1;
        bool ready = false;
        bool dragging = false;
    };
    // Looking also moves things on: each call runs one block of 512 samples (about 10.7 ms at 48
    // kHz) and one poll before it copies the state, all in a single call on the UI thread.
    const auto see = [&] {
        Seen s;
        ui->callFromHost(
            [&] {
                // A host block, then the editor's poll of the core, as
                // the editor's idle runs it.
                core.run(1);
                tree->connector->poll();
                s.heard = core.wrapper->heard;
                s.automated = core.wrapper->automated;
                s.ready = tree->bridge->hasParamInfo();
                s.value = s.ready ? tree->param->getNormalizedValues(0).v[0] : -1.0;
                s.dragging = tree->slider->controller() && tree->slider->controller()->isDragActive();
            },
            limit);
        return s;
    };
    // Repeats the look until the condition holds or the time is up, pumping the host window's
    // events in between. It returns the last look in either case, so callers have to test the
    // result themselves.
    const auto waitFor = [&](const std::function<bool(const Seen&)>& done, int seconds = 10) {
        Seen s = see();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done(s) && std::chrono::steady_clock::now() < end) {
            host->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s = see();
        }
        return s;
    };
    unsigned long editor = 0;
    // The condition also stores the window id that the pointer moves need later. It holds once the
    // host window has exactly one child and the bridge knows its parameter.
    ASSERT_TRUE(waitFor([&](const Seen& s) {
                    const std::vector<unsigned long> children = host->children();
                    editor = children.size() == 1 ? children[0] : 0;
                    return editor != 0 && s.ready;
                }).ready)
        << "the slider's parameter never took its information from the core";
    nrv::CRealRect area;
    double travel = 0;
    ui->callFromHost(
        [&] {
            area = tree->slider->area()->totalRect();
            travel = tree->slider->travel();
        },
        limit);
    ASSERT_GT(travel, 100.0);
    // Drops what was heard during start-up, so that the lists checked at the end begin with the
    // drag.
    ui->callFromHost(
        [&] {
            core.wrapper->heard.clear();
            core.wrapper->automated.clear();
        },
        limit);

    // Grab the thumb where the value puts it and drag it right in steps.
    const double start = see().value;
    // A start below 0.8 leaves more than a fifth of the travel to the right: with a travel of 200
    // pixels that is over 40, the length of the drag.
    ASSERT_LT(start, 0.8);
    // The travel is centred in the area, with half of the remaining width on each side. With x 0,
    // width 260, travel 220 and start 0.5 this gives 0 + 20 + 110 = 130.
    const int grabX = int(area.x + (area.width - travel) / 2 + start * travel);
    const int grabY = int(area.y + area.height / 2);
    ASSERT_TRUE(host->moveTo(editor, grabX, grabY));
    // The condition is never true, so this spends the full second polling and pumping.
    waitFor([](const Seen&) { return false; }, 1); // the move arrives, the thumb is hovered
    host->press(1);
    // The moves wait for the drag to be active, so the first step already belongs to it.
    ASSERT_TRUE(waitFor([](const Seen& s) { return s.dragging; }).dragging);
    double last = start;
    // Five steps, at 8, 16, 24, 32 and 40 pixels from the grab point. Each waits for the value to
    // pass the previous one by more than 1e-6, so rounding noise does not count as movement.
    for (int dx = 8; dx <= 40; dx += 8) {
        ASSERT_TRUE(host->moveTo(editor, grabX + dx, grabY));
        const Seen s = waitFor([&](const Seen& v) { return v.value > last + 1e-6; });
        EXPECT_GT(s.value, last) << dx;
        last = s.value;
    }
    host->release(1);
    const std::string begin = "begin " + std::to_string(kGain), end = "end " + std::to_string(kGain);
    // Waits for both signs of the end, as the slider may leave its drag before the host has heard
    // the end edit.
    const Seen after =
        waitFor([&](const Seen& s) { return !s.dragging && std::count(s.heard.begin(), s.heard.end(), end) > 0; });

    // One gesture: begin, the gain's automation (rising), end, in that
    // order, and nothing of the gain outside it.
    std::vector<std::string> gain;
    for (const std::string& h : after.heard)
        if (h == begin || h == end || h == "automate " + std::to_string(kGain))
            gain.push_back(h);
    // Four is the least that shows a rise: begin, two automations and end.
    ASSERT_GE(gain.size(), 4u) << ::testing::PrintToString(after.heard);
    EXPECT_EQ(gain.front(), begin) << ::testing::PrintToString(gain);
    EXPECT_EQ(gain.back(), end) << ::testing::PrintToString(gain);
    // With begin first, end last and each present once, all entries between them are automations
    // and none lies outside the bracket.
    EXPECT_EQ(std::count(gain.begin(), gain.end(), begin), 1) << ::testing::PrintToString(gain);
    EXPECT_EQ(std::count(gain.begin(), gain.end(), end), 1) << ::testing::PrintToString(gain);
    std::vector<double> values;
    for (const auto& [index, value] : after.automated)
        if (index == kGain)
            values.push_back(value);
    ASSERT_GE(values.size(), 2u);
    // Sorted order allows equal neighbours, so a constant sequence would pass; the next check asks
    // for a real rise.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << ::testing::PrintToString(values);
    EXPECT_GT(values.back(), values.front());
    // The tree goes on the UI thread that built it, and before the session stops.
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, limit));
    session->stop();
}
