// The controls under the window's input dispatch: the window drag moves its
// window while the left button is held and asks it to stay on the screen at
// every release (and does neither in a window that may not be dragged, nor
// for a press-drag on a control inside it), a button click toggles its
// activity parameter, the A/B switch swaps on a click; the error window's
// root copies its message; then the same clicks and a drag given by XTest
// to a real window on a private Xvfb.
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include "Core/CClipboard.h"
#include "NrvTagRegistration.h"
#include "UI/Controls/CButton.h"
#include "UI/Controls/CButtonAB.h"
#include "UI/Views/CWinDrag.h"
#include "UI/Views/CWinErrorMessage.h"
#include "UI/Params/CPluginControl.h"
#include "UI/Params/CUIParam.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>
#include <NrvX11Editor.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gui = platform::gui;
using nrv::CAttrMap;
using nrv::CError;
using nrv::CTextString;

namespace {

std::mutex gLogLock;
std::vector<std::string> gLog;

/// "ping" recorded as its "e" argument.
class CDragLog : public nrv::CObject {
public:
    static nrv::CObject* create() { return new CDragLog; }
    static void registerClass(nrv::CClassRecord& record)
    {
        nrv::registerObjectClass(record);
        record.addArgEvent("ping", [](nrv::CObject*, CAttrMap& args) {
            std::lock_guard<std::mutex> hold(gLogLock);
            gLog.push_back(args.obtain(CTextString("e"))->value.getText().toUtf8());
            return static_cast<CError*>(nullptr);
        });
    }
};

/// A plug-in control counting its "on-ab" runs.
class CAbCounter : public nrv::CPluginControl {
public:
    static nrv::CObject* create() { return new CAbCounter; }
    static void registerClass(nrv::CClassRecord& record)
    {
        nrv::CPluginControl::registerClass(record);
        record.addEvent("on-ab", [](nrv::CObject* o) {
            ++static_cast<CAbCounter*>(o)->runs;
            return static_cast<CError*>(nullptr);
        });
    }
    int runs = 0;
};

void registerTestTags()
{
    static const std::string refused =
        nrvtest::registerTags({{"test:drag-log", &CDragLog::create, &CDragLog::registerClass},
                               {"test:ab-counter", &CAbCounter::create, &CAbCounter::registerClass}});
    ASSERT_EQ(refused, "");
}

std::vector<std::string> takeLog()
{
    std::lock_guard<std::mutex> hold(gLogLock);
    std::vector<std::string> out;
    out.swap(gLog);
    return out;
}

std::string pings(const char* event)
{
    return std::string("<ui:view-command on-event=\"") + event +
           "\" run-event=\"ping\" run-event-target=\"ui.log\" run-event-params=\"^p-" + event +
           "\"/><core:object name=\"p-" + event + "\"><ui:param-data attr=\"e\" value=\"" + event +
           "\"/></core:object>";
}

/// A 300 × 120 main window: the window drag "drag" over the whole of it,
/// holding the button "b" (its activity a simple parameter 0 … 1, toggled
/// on release) at (20, 20) and the A/B switch "ab" at (120, 20), each
/// 60 × 30.
std::string sceneXml(bool draggable)
{
    return std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
           R"(<test:drag-log name="log"/><test:ab-counter name="plugin-control"/>
            <ui:global-settings name="global-settings"/>
            <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:view name="main" is-root-view="true" width="300" height="120" is-window-draggable=")" +
           (draggable ? "true" : "false") + R"(">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <ui:window-drag name="drag" placement="full" width="full" height="full">)" +
           pings("mouse-press") + pings("mouse-move") + pings("mouse-release") +
           R"(<ui:view name="gap" placement="top" width="full" height="20"/>
                <ui:view name="row" placement="top" width="full" height="30">
                <ui:view name="g1" placement="left" width="20" height="full"/>
                <ui:button-base name="b" placement="left" width="60" height="full">
                  <ui:ui-param name="ui-param-activity" is-simple-attr="true" simple-min-value="0"
                      simple-max-value="1"/>
                  <ui:view-command on-event="mouse-release" toggle-attr="is-active"/></ui:button-base>
                <ui:view name="g2" placement="left" width="40" height="full"/>
                <ui:button-ab name="ab" placement="left" width="60" height="full">
                  <ui:view name="labels" width="full" height="full"><ui:view name="a" width="50%" height="full"/>
                    <ui:view name="b" width="50%" height="full"/></ui:view></ui:button-ab></ui:view>
              </ui:window-drag></ui:view></ui:ui-event-bridge></user-interface>)";
}

struct Tree {
    Tree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Drag VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        if (parent != 0) {
            EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                         CTextString(std::to_string(parent).c_str()), true)),
                      "");
        }
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        button = dynamic_cast<nrv::CButton*>(root->findObject(CTextString("ui.main.drag.row.b")));
        ab = dynamic_cast<nrv::CButtonAB*>(root->findObject(CTextString("ui.main.drag.row.ab")));
        counter = dynamic_cast<CAbCounter*>(root->findObject(CTextString("ui.plugin-control")));
        param = dynamic_cast<nrv::CUIParam*>(root->findObject(CTextString("ui.main.drag.row.b.ui-param-activity")));
    }
    ~Tree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    gui::WindowHandle handle() const { return renderer && renderer->window() ? renderer->window()->handle() : 0; }
    gui::Rect bounds() const { return renderer && renderer->window() ? renderer->window()->bounds() : gui::Rect{}; }
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    nrv::CButton* button = nullptr;
    nrv::CButtonAB* ab = nullptr;
    CAbCounter* counter = nullptr;
    nrv::CUIParam* param = nullptr;
    std::vector<std::string> errors;
};

gui::InputEvent pointer(gui::InputKind kind, int x, int y)
{
    gui::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = 1;
    return e;
}

/// The scene on the memory back end, the window at screen (300, 200) on a
/// monitor of 1000 × 800.
struct MemoryScene {
    explicit MemoryScene(bool draggable)
    {
        registerTestTags();
        gui::Monitors::setFake({{gui::Rect::ofSize(0, 0, 1000, 800), gui::Rect::ofSize(0, 0, 1000, 800), true}});
        auto backend = std::make_unique<gui::MemoryBackend>();
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        const std::string name = "DragScene" + std::to_string(++count) + ".xml";
        viewtest::registerDefinition(name, sceneXml(draggable));
        tree = std::make_unique<Tree>(name, 0);
        ui->pumpUntilIdle();
        if (tree->renderer)
            tree->renderer->moveWindowTo(300, 200);
        ui->pumpUntilIdle();
        takeLog();
    }
    ~MemoryScene()
    {
        tree.reset();
        ui->pumpUntilIdle();
        gui::Monitors::setFake({});
    }
    /// One event at a screen point (the window's client point is sent).
    void at(gui::InputKind kind, int sx, int sy)
    {
        const gui::Rect b = tree->bounds();
        time += 1000;
        gui::InputEvent e = pointer(kind, sx - b.left, sy - b.top);
        e.time = time;
        ASSERT_TRUE(memory->inject(tree->handle(), e, time));
        ui->pumpUntilIdle();
    }
    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    std::unique_ptr<Tree> tree;
    std::uint32_t time = 10000;
    static inline int count = 0;
};

} // namespace

TEST(ControlsInput, AWindowDragFollowsTheMouseAndStaysOnTheScreen)
{
    struct Step {
        gui::InputKind kind;
        int sx, sy;
        int left, top; // the window afterwards
    };
    using K = gui::InputKind;
    struct Case {
        bool draggable;
        std::vector<Step> steps;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        // Pressed at (250, 210) of a window at (300, 200): the window keeps
        // the press's offset to the mouse.
        {true,
         {{K::ButtonDown, 310, 260, 300, 200},
          {K::PointerMove, 360, 250, 350, 190},
          {K::PointerMove, 370, 255, 360, 195},
          {K::ButtonUp, 370, 255, 360, 195}},
         {"mouse-press", "mouse-move", "mouse-move", "mouse-release"}},
        // Dragged off the top left (in small steps, so that every move
        // still lands in the window it moves): the release brings it back.
        {true, {{K::ButtonDown, 310, 260, 300, 200}}, {"mouse-press"}},
        // Not draggable: press and release run their commands, nothing moves
        // and the move commands do not run.
        {false,
         {{K::ButtonDown, 310, 260, 300, 200}, {K::PointerMove, 360, 250, 300, 200}, {K::ButtonUp, 360, 250, 300, 200}},
         {"mouse-press", "mouse-release"}},
        // A press-drag on the button inside it is the button's: the window
        // stays where it was and the drag's commands do not run.
        {true,
         {{K::ButtonDown, 350, 235, 300, 200}, {K::PointerMove, 380, 205, 300, 200}, {K::ButtonUp, 380, 205, 300, 200}},
         {}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int i = 1; i <= 45; ++i) {
        all[1].steps.push_back({K::PointerMove, 310 - 8 * i, 260 - 5 * i, 300 - 8 * i, 200 - 5 * i});
        all[1].commands.push_back("mouse-move");
    }
    all[1].steps.push_back({K::ButtonUp, -50, 35, 0, 0});
    all[1].commands.push_back("mouse-release");
    int n = 0;
    for (const Case& c : all) {
        SCOPED_TRACE("case " + std::to_string(n++));
        MemoryScene scene(c.draggable);
        ASSERT_TRUE(scene.tree->errors.empty()) << scene.tree->errors[0];
        ASSERT_NE(scene.tree->handle(), 0u);
        auto* drag = dynamic_cast<nrv::CWinDrag*>(scene.tree->root->findObject(CTextString("ui.main.drag")));
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->isEnabled(), c.draggable);
        for (const Step& s : c.steps) {
            scene.at(s.kind, s.sx, s.sy);
            EXPECT_EQ(scene.tree->bounds().left, s.left) << s.sx << "," << s.sy;
            EXPECT_EQ(scene.tree->bounds().top, s.top) << s.sx << "," << s.sy;
        }
        EXPECT_FALSE(drag->isDragging());
        EXPECT_EQ(takeLog(), c.commands);
        // A release without a press (the window's dispatch never sends one)
        // still constrains a draggable window, and only that.
        scene.tree->renderer->moveWindowTo(-100, -50);
        nrv::CAttrMap args;
        ASSERT_EQ(nrvtest::message(drag->runEvent(CTextString("mouse-release"), args)), "");
        EXPECT_EQ(scene.tree->bounds().left, c.draggable ? 0 : -100);
        EXPECT_EQ(scene.tree->bounds().top, c.draggable ? 0 : -50);
    }
}

TEST(ControlsInput, ClicksToggleTheActivityParameterAndSwapAB)
{
    MemoryScene scene(true);
    ASSERT_TRUE(scene.tree->errors.empty()) << scene.tree->errors[0];
    ASSERT_NE(scene.tree->param, nullptr);
    ASSERT_NE(scene.tree->ab, nullptr);
    struct Step {
        int x, y; // window point clicked
        double activity;
        bool isA;
        int abRuns;
    };
    const Step steps[] = {
        {50, 35, 1.0, true, 0},
        {50, 35, 0.0, true, 0},
        {150, 35, 0.0, false, 1},
        {150, 35, 0.0, true, 2},
        // A press released outside the button is cancelled: nothing changes.
        {-1, -1, 0.0, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        const gui::Rect b = scene.tree->bounds();
        if (s.x < 0) {
            scene.at(gui::InputKind::ButtonDown, b.left + 50, b.top + 35);
            scene.at(gui::InputKind::ButtonUp, b.left + 250, b.top + 100);
        } else {
            scene.at(gui::InputKind::ButtonDown, b.left + s.x, b.top + s.y);
            scene.at(gui::InputKind::ButtonUp, b.left + s.x, b.top + s.y);
        }
        EXPECT_EQ(scene.tree->param->getValues(0).v[0], s.activity);
        EXPECT_EQ(scene.tree->button->isActive(), s.activity == 1.0);
        EXPECT_EQ(scene.tree->ab->isA(), s.isA);
        EXPECT_EQ(scene.tree->counter->runs, s.abRuns);
    }
}

TEST(ControlsInput, TheErrorWindowCopiesItsMessage)
{
    for (const char* message : {"Line 1\nLine 2 with \xc3\xbc", "", "x"}) {
        viewtest::ViewTree tree("ErrorCopy.xml",
                                std::string("<ui:win-error-message name=\"root\" is-root-view=\"true\" width=\"200\" "
                                            "height=\"100\" title-message=\"") +
                                    message + "\"/>",
                                "ui:window-shared-data");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        nrv::CClipboard::service().setText(CTextString("before"));
        ASSERT_EQ(nrvtest::message(tree.find("ui.root")->runEvent(CTextString("copy-to-clipboard"))), "");
        CTextString text;
        ASSERT_TRUE(nrv::CClipboard::service().getText(text));
        EXPECT_EQ(text.toUtf8(), message);
    }
}

TEST(ControlsInput, XTestClicksAndADragOnARealWindow)
{
    registerTestTags();
    std::string error;
    // The host window only gives the XTest pointer its coordinates.
    auto session = nrvtest::X11EditorHost::start({100, 100, "nrv drag", "nrv-drag"}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "XDragScene.xml";
    viewtest::registerDefinition(name, sceneXml(true));
    std::unique_ptr<Tree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<Tree>(name, 0); }, std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    unsigned long window = 0;
    // A main window without a host's window is a top-level one, shown here
    // as a host would show its editor.
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            if (auto* x11 = dynamic_cast<gui::X11Backend*>(&ui->backend()))
                window = static_cast<unsigned long>(x11->nativeWindow(tree->handle()));
            if (tree->renderer->window())
                tree->renderer->window()->show(true);
        },
        std::chrono::milliseconds(10000)));
    ASSERT_NE(window, 0u);
    platform::vst2::host::WindowGeometry g;
    const auto placed = [&](int x, int y) {
        for (int i = 0; i < 300; ++i) {
            host->pump();
            if (host->geometry(window, g) && g.mapped && g.x == x && g.y == y)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    for (int i = 0; i < 300 && !(host->geometry(window, g) && g.mapped); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(g.mapped);
    ASSERT_TRUE(ui->callFromHost([&] { tree->renderer->moveWindowTo(200, 150); }, std::chrono::milliseconds(10000)));
    ASSERT_TRUE(placed(200, 150)) << g.x << "," << g.y;
    const auto read = [&](auto what) {
        decltype(what()) out{};
        EXPECT_TRUE(ui->callFromHost([&] { out = what(); }, std::chrono::milliseconds(10000)));
        return out;
    };
    const auto waitFor = [&](auto condition) {
        for (int i = 0; i < 300; ++i) {
            if (read(condition))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    takeLog();
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); };
    // A click on the button writes 1 to its parameter.
    host->moveTo(window, 50, 35);
    host->click(1);
    EXPECT_TRUE(waitFor([&] { return tree->param->getValues(0).v[0] == 1.0; }));
    settle();
    // A click on the A/B switch swaps to B and runs "on-ab" once.
    host->moveTo(window, 150, 35);
    host->click(1);
    EXPECT_TRUE(waitFor([&] { return !tree->ab->isA() && tree->counter->runs == 1; }));
    settle();
    // A drag on the free part of the window moves it by the mouse's way.
    // The pointer's way is given in the host window's coordinates, and each
    // step waits for the window to arrive: pointer events carry window
    // points, which the window layer turns into screen points with the
    // window's position as it knows it.
    platform::vst2::host::WindowGeometry h;
    ASSERT_TRUE(host->geometry(host->windowId(), h));
    host->moveTo(host->windowId(), 450 - h.x, 250 - h.y);
    host->press(1);
    for (int step = 1; step <= 4; ++step) {
        host->moveTo(host->windowId(), 450 + 10 * step - h.x, 250 - 8 * step - h.y);
        EXPECT_TRUE(placed(200 + 10 * step, 150 - 8 * step)) << step << ": " << g.x << "," << g.y;
    }
    host->release(1);
    EXPECT_TRUE(waitFor([&] {
        return !dynamic_cast<nrv::CWinDrag*>(tree->root->findObject(CTextString("ui.main.drag")))->isDragging();
    }));
    const std::vector<std::string> log = takeLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "mouse-press");
    EXPECT_EQ(log.back(), "mouse-release");
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}
