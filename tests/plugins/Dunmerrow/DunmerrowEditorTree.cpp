/*
 * Builds one plug-in core and its complete editor inside the test process, feeds the editor
 * simulated pointer input and reads back parameters, popups and pixels. Module start-up runs once
 * per process, while each ReverbEditor creates its own core, UI loop and object tree, in that
 * order, and takes them down from the tree back to the core. Gestures find the window a view
 * belongs to, turn the gesture into timed events and pass them to the memory back end, running the
 * loop until idle after each event. Construction problems collect in errors instead of being
 * thrown, so a test should look there before using the object.
 */
#include "DunmerrowEditorTree.h"

#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CApplication.h"
#include "Core/CError.h"
#include "DunmerrowCreators.h"
#include "DunmerrowResources.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/CAudioWrapperVSTEditor.h"
#include "Plugin/ModuleStart.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowCreatorRows.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/PngWriter.h>
#include <platform/gui/Window.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace dunmerrowtest {
namespace {

using nrv::CTextString;

// Takes ownership of the error and copies its texts out. Null gives an empty list, which the
// callers read as success.
std::vector<std::string> entries(nrv::CError* error)
{
    std::vector<std::string> out;
    if (!error)
        return out;
    for (std::uint32_t i = 0; i < error->count(); ++i)
        out.push_back(error->entry(i).toUtf8());
    delete error;
    return out;
}

// The module's detach at the end of the program, as a module's unload.
class ModuleEnvironment : public ::testing::Environment {
public:
    void TearDown() override { nrv::detachModule(); }
};

} // namespace

// The rows and the table are function-local statics, built on the first call, so the returned
// pointer stays usable until the statics are destroyed at program exit.
const nrv::CCreatorTableEntry* creators()
{
    static const std::vector<nrv::CCreatorTableEntry> rows = [] {
        std::uint32_t count = 0;
        const nrv::CCreatorTableEntry* own = nrv::dunmerrowCreatorRows(count);
        // Copied before the next call, because that call writes its own number into the same
        // count.
        std::vector<nrv::CCreatorTableEntry> all(own, own + count);
        const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
        all.insert(all.end(), window, window + count);
        return all;
    }();
    std::uint32_t omittedCount = 0;
    const char* const* omitted = nrv::dunmerrowOmittedSharedTags(omittedCount);
    static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()), omitted, omittedCount);
    return table.entries();
}

namespace {

// The static initialiser runs the set-up once per process, and later calls only assert the
// remembered result again. ASSERT_TRUE requires a function returning void, and on failure it
// leaves this function only, not its caller.
void startReverbModule()
{
    static const bool started = [] {
        // As the module's first load-time step: the framework's singletons
        // made below go after the statics, before the allocator's chunks.
        nrv::prepareModuleUnload();
        // Settings and preset stores of this program only.
        const std::filesystem::path config = std::filesystem::path(DUNMERROW_TEST_CONFIG) / "config";
        // Emptied first, so settings left by an earlier run can't affect this one.
        std::filesystem::remove_all(config);
        std::filesystem::create_directories(config);
        // The last argument replaces a value already in the environment. It is set before
        // attachModule() so that the module starts with the test's folder.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);
        static nrv::CProductIdentity identity{"Norvane",  "Dunmerrow",           "VST2", "Audio Plug-Ins", true,
                                              creators(), dunmerrow::resources()};
        dunmerrow::registerDataResources();
        nrvgfx::registerGraphicsResources();
        return nrv::attachModule(identity);
    }();
    ASSERT_TRUE(started);
}

} // namespace

// Later messages are dropped. An error without entries gives the same "" as a null one.
std::string message(nrv::CError* error)
{
    const std::vector<std::string> all = entries(error);
    return all.empty() ? std::string() : all[0];
}

// Works in stages and returns at the first one that fails, leaving the later members null. Up to
// the creation of the root, errors is assigned anew at each stage, which loses nothing because a
// non-empty list has already ended the constructor. After that, messages are appended and
// construction carries on.
ReverbEditor::ReverbEditor(Scale scale)
{
    startReverbModule();
    core = new HeadlessCore();
    errors = entries(core->init());
    if (!errors.empty())
        return;
    core->finishInit();
    core->setSampleRate(48000.0);
    core->setInputFormat(2, false, false, 0, false, false);
    core->setOutputFormat(2, false, false);
    core->resume();
    instance = core->instanceRoot();

    auto backend = std::make_unique<platform::gui::MemoryBackend>();
    // Taken before the move below, which leaves backend null. The back end then belongs to the UI
    // thread object, and memory only refers to it.
    memory = backend.get();
    ui = platform::gui::UiThread::adoptCurrent(std::move(backend));
    if (!ui) {
        errors.push_back("no UI thread");
        return;
    }
    errors = entries(nrv::CWindowClass::instance().init(CTextString("Dunmerrow VST2 ")));
    if (!errors.empty())
        return;
    errors = entries(nrv::CApplication::initRootObject(root, CTextString()));
    if (!root || !errors.empty())
        return;
    // Passes the address of the member, not the object it points to, so instance has to be set by
    // now and this editor must stay where it is in memory.
    nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &instance);
    // Both setters run while the list is built, before the loop body, so one failing doesn't keep
    // the other from being applied. They come before the XML is loaded, so the tree is built with
    // these attributes in place.
    for (auto* e : {root->setAttrText(CTextString("BaseConnectorRootPtr"), CTextString("1"), true),
                    root->setAttrDouble(CTextString("VisualScale"), scale == Scale::Stored ? 0.0 : 1.0)}) {
        const std::vector<std::string> more = entries(e);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    const std::vector<std::string> loaded = entries(root->loadXMLData(CTextString("UserInterface.xml"), true));
    errors.insert(errors.end(), loaded.begin(), loaded.end());
    renderer = dynamic_cast<nrv::CWindowRenderer*>(find("ui.main-window.window-renderer"));
    if (!renderer)
        errors.push_back("no window renderer");
    ui->pumpUntilIdle();
}

// The tree goes first, while the UI loop and the core it is joined to still exist. The loop is
// then run dry and stopped, and the core goes last. Each step copes with a constructor that ended
// early.
ReverbEditor::~ReverbEditor()
{
    if (root) {
        nrv::CObject::destroyTree(root);
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
    }
    if (ui) {
        ui->pumpUntilIdle();
        ui->stop();
    }
    delete core;
}

bool ReverbEditor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        if (!ui || !ui->iterate(std::chrono::milliseconds(10)))
            break;
    }
    // Asked once more, since the last iteration may have met the condition just as the time ran
    // out. With a zero limit or no UI thread this is the call that decides.
    return done();
}

namespace {

/// The window renderer a view is drawn in: the one whose root view is the
/// view's root.
nrv::CWindowRenderer* windowOf(nrv::CObject* root, nrv::CView* view)
{
    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(root->findObject(CTextString("ui.window-shared-data")));
    const nrv::CView* viewRoot = view->rootCView();
    // A missing shared-data object ends the loop at once, giving null like a view that no window
    // draws.
    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
        if (nrv::CWindowRenderer* r = shared->window(w); r && r->rootView() == viewRoot)
            return r;
    return nullptr;
}

} // namespace

bool ReverbEditor::inject(nrv::CWindowRenderer* window, platform::gui::InputKind kind, int x, int y,
                          std::uint32_t button, std::uint32_t modifiers)
{
    platform::gui::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = modifiers;
    // A simulated clock, independent of real time, that moves on by 100 for each event. From
    // 10000, a click() has its move at 11100, press at 11200 and release at 11300; the next
    // click() presses at 12500.
    time += 100;
    e.time = time;
    if (!memory->inject(window->window()->handle(), e, time))
        return false;
    ui->pumpUntilIdle();
    return true;
}

bool ReverbEditor::click(nrv::CObject* object)
{
    auto* view = dynamic_cast<nrv::CView*>(object);
    nrv::CWindowRenderer* window = view && view->area() && root ? windowOf(root, view) : nullptr;
    if (!window || !window->window())
        return false;
    const nrv::CRealRect& r = view->area()->totalRect();
    // The middle is cut to whole pixels: x 10 with width 25 gives 22.5, so 22.
    const int x = int(r.x + r.width / 2.0), y = int(r.y + r.height / 2.0);
    using platform::gui::InputKind;
    // A second apart: two gestures never make a double click.
    time += 1000;
    return inject(window, InputKind::PointerMove, x, y, 0) && inject(window, InputKind::ButtonDown, x, y, 1) &&
           inject(window, InputKind::ButtonUp, x, y, 1);
}

// Adds no extra pause, unlike click(): two calls in a row press only 300 apart on the simulated
// clock. The move carries button 0, as no button is changing.
bool ReverbEditor::clickAt(nrv::CWindowRenderer* window, int x, int y, int button)
{
    if (!window || !window->window())
        return false;
    for (const platform::gui::InputKind kind :
         {platform::gui::InputKind::PointerMove, platform::gui::InputKind::ButtonDown,
          platform::gui::InputKind::ButtonUp})
        if (!inject(window, kind, x, y, kind == platform::gui::InputKind::PointerMove ? 0u : std::uint32_t(button)))
            return false;
    return true;
}

bool ReverbEditor::wheelAt(nrv::CWindowRenderer* window, int x, int y, int notches)
{
    if (!window || !window->window() || !inject(window, platform::gui::InputKind::PointerMove, x, y, 0))
        return false;
    // Built here because inject() has no parameter for the wheel delta. A notch counts 120, so -2
    // notches give -240.
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::Wheel;
    e.x = x;
    e.y = y;
    e.delta = 120 * notches;
    time += 100;
    e.time = time;
    if (!memory->inject(window->window()->handle(), e, time))
        return false;
    ui->pumpUntilIdle();
    return true;
}

bool ReverbEditor::pointAt(nrv::CWindowRenderer* window, int x, int y)
{
    return window && window->window() && inject(window, platform::gui::InputKind::PointerMove, x, y, 0);
}

bool ReverbEditor::drag(nrv::CObject* object, int dx, int dy)
{
    return drag(object, dx, dy, 0, {});
}

bool ReverbEditor::drag(nrv::CObject* object, int dx, int dy, std::uint32_t modifiers,
                        const std::function<void()>& whileHeld)
{
    auto* view = dynamic_cast<nrv::CView*>(object);
    nrv::CWindowRenderer* window = view && view->area() && root ? windowOf(root, view) : nullptr;
    if (!window || !window->window())
        return false;
    const nrv::CRealRect& r = view->area()->totalRect();
    const int x = int(r.x + r.width / 2.0), y = int(r.y + r.height / 2.0);
    using platform::gui::InputKind;
    time += 1000;
    if (!inject(window, InputKind::PointerMove, x, y, 0, modifiers) ||
        !inject(window, InputKind::ButtonDown, x, y, 1, modifiers))
        return false;
    // Multiplying before dividing keeps the steps even in integers and ends exactly on the target:
    // dx 25 gives 2, 5, 7 and so on up to 25.
    for (int step = 1; step <= 10; ++step)
        if (!inject(window, InputKind::PointerMove, x + dx * step / 10, y + dy * step / 10, 0, modifiers))
            return false;
    // The shorter overload passes an empty function, and calling that would throw.
    if (whileHeld)
        whileHeld();
    return inject(window, InputKind::ButtonUp, x + dx, y + dy, 1, modifiers);
}

platform::gui::SharedImage ReverbEditor::mainPicture() const
{
    return pictureOf(renderer);
}

platform::gui::SharedImage ReverbEditor::pictureOf(const nrv::CWindowRenderer* window) const
{
    if (!window || !window->window() || !memory)
        return {};
    return memory->readback(window->window()->handle());
}

std::vector<nrv::CWindowRenderer*> ReverbEditor::popups(const char* tag) const
{
    std::vector<nrv::CWindowRenderer*> found;
    auto* shared =
        root ? dynamic_cast<nrv::CWindowSharedData*>(root->findObject(CTextString("ui.window-shared-data"))) : nullptr;
    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
        if (nrv::CWindowRenderer* r = shared->window(w); r && r->isPopupWindow() && r->rootView()) {
            // Windows whose root view has no template source are skipped, so they match no tag.
            const nrv::CObject* source = r->rootView()->getTemplateSource();
            if (source && source->getShortName().toUtf8() == tag)
                found.push_back(r);
        }
    return found;
}

nrv::CObject* ReverbEditor::find(const char* path) const
{
    return root ? root->findObject(CTextString(path)) : nullptr;
}

// Returns -1e300 when the parameter doesn't exist, and passes the same number as the fallback for
// the element, so a test can tell a missing value from a real 0.
double ReverbEditor::value(const char* param, std::int32_t element) const
{
    nrv::CAudioParam* p = core->collector()->findParam(CTextString(param));
    if (!p)
        return -1e300;
    // Held until the function returns, so the value is read within it.
    nrv::CAudioParam::Section section(*p, nullptr);
    return p->currentValues().getValue(0, element, -1e300);
}

std::string ReverbEditor::text(const char* param) const
{
    nrv::CAudioParam* p = core->collector()->findParam(CTextString(param));
    if (!p)
        return {};
    nrv::CAudioParam::Section section(*p, nullptr);
    const nrv::CAudioParamStorage& s = p->currentValues();
    // The parameter's number is an index into its string data: a stored 3.0 selects string 3. With
    // no number stored, the fallback 0.0 selects string 0.
    return s.getData().getString(std::int32_t(s.getValue(0, 0, 0.0))).toUtf8();
}

// Copies the pixels row by row with the top byte set, so 0x00336699 becomes 0xff336699 and the
// colour is unchanged. The result is that of the PNG writer; a folder that can't be made throws
// instead.
bool writeOpaquePng(const platform::gui::SharedImage& image, const std::string& path)
{
    std::vector<std::uint32_t> opaque;
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            opaque.push_back(image.pixel(x, y) | 0xff000000u);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Only points into opaque, which must outlive the write. The last value is the row length in
    // bytes, four per pixel with no padding.
    const platform::gui::PixelView view{opaque.data(), image.width(), image.height(), image.width() * 4};
    return platform::gui::writePngFile(view, path);
}

} // namespace dunmerrowtest
