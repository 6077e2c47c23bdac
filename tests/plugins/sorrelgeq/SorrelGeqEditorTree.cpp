/*
 * Starts the plug-in module once per program, then builds a core and its whole editor for a test
 * to operate and read back. The constructor prepares the core first, picks the memory or the X11
 * back end, and has buildTree load the interface on the UI thread. Failures go into errors as
 * text, so a test looks there before anything else. On the memory back end nothing moves unless
 * the calling thread pumps the loop, which the input methods and runUntil do; the value readers go
 * straight to the core. The destructor takes the tree down before the core it is joined to.
 */
#include "SorrelGeqEditorTree.h"

#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CApplication.h"
#include "Core/CError.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Plugin/ModuleStart.h"
#include "PrivateConfigFolder.h"
#include "SorrelGeqCreators.h"
#include "SorrelGeqResources.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Ruler/CRuler.h"

#include <platform/gui/Keys.h>
#include <platform/gui/PngWriter.h>
#include <platform/gui/Window.h>
#include <platform/gui/x11/X11Backend.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace sorrelgeqtest {
namespace {

using nrv::CTextString;

// Takes over the error: its texts are copied out before it is deleted, so the caller's pointer is
// dead afterwards. Null gives an empty list, which is how success looks to the callers here.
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

std::string message(nrv::CError* error)
{
    const std::vector<std::string> all = entries(error);
    return all.empty() ? std::string() : all[0];
}

void startEqualizerModule()
{
    // The initialiser of this local static runs on the first call only. Later calls just test the
    // stored result again, so a failed attach is not retried for the next editor.
    static const bool started = [] {
        // As the module's first load-time step: the framework's singletons
        // made below go after the statics, before the allocator's chunks.
        nrv::prepareModuleUnload();
        // Settings, presets and scheme lists of this program only (the
        // folder goes after the module's environment).
        lmx::test::usePrivateConfigFolder("sorrelgeq-editor-config");
        ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);
        // Static, so the identity outlives the lambda that hands it to the module.
        static nrv::CProductIdentity identity{
            "Norvane", "Sorrel GEQ", "VST2", "Audio Plug-Ins", true, sorrelgeq::creators(), sorrelgeq::resources()};
        sorrelgeq::registerFactoryBank();
        nrvgfx::registerGraphicsResources();
        return nrv::attachModule(identity);
    }();
    ASSERT_TRUE(started);
}

// Does not throw on failure: it leaves texts in errors and returns early, with the members it has
// not reached still null. The destructor and the input methods test those members for that reason.
EqualizerEditor::EqualizerEditor(const EditorPlacement& placement)
{
    startEqualizerModule();
    core = new RecordingCore();
    errors = entries(core->init());
    if (!errors.empty()) {
        // The core names only what it missed: the shared definitions' own
        // errors, from a second load, say why.
        nrv::CObject* probe = new nrv::CObject();
        // The probe is a bare root of its own, so this second load touches nothing in the core;
        // destroyTree removes it with whatever it loaded.
        probe->initAsRoot(nullptr);
        const std::vector<std::string> more = entries(probe->loadXMLData(CTextString("SharedData.xml"), true));
        errors.insert(errors.end(), more.begin(), more.end());
        nrv::CObject::destroyTree(probe);
        return;
    }
    core->finishInit();
    core->setSampleRate(48000.0);
    core->setInputFormat(2, false, false, 0, false, false);
    core->setOutputFormat(2, false, false);
    core->resume();
    // As a host adapter's first resume leaves it: the latency reported, no
    // change waiting for the host (the editor opens without the notice).
    core->setLatencyChangeParam(0.0);
    instance = core->instanceRoot();

    if (placement.x11Parent == 0) {
        auto backend = std::make_unique<platform::gui::MemoryBackend>();
        // The raw pointer has to be taken before the move hands the back end over. From here on a
        // non-null memory also marks the mode: the other methods read null as X11.
        memory = backend.get();
        ui = platform::gui::UiThread::adoptCurrent(std::move(backend));
        if (!ui) {
            errors.push_back("no UI thread");
            return;
        }
        // The calling thread is itself the UI thread here, so the tree is built by a plain call,
        // and the pump then works off what the build queued.
        buildTree(placement);
        ui->pumpUntilIdle();
        return;
    }
    ui = platform::gui::UiThread::start("sorrelgeq-readback", []() -> std::unique_ptr<platform::gui::Backend> {
        std::string why;
        return platform::gui::X11Backend::open({}, why);
    });
    if (!ui) {
        errors.push_back("no X11 UI thread");
        return;
    }
    // The build runs on the new thread while this one waits, for at most 20 seconds. The message
    // is added after whatever buildTree itself reported.
    if (!ui->callFromHost([&] { buildTree(placement); }, std::chrono::seconds(20)))
        errors.push_back("the editor was not built on its UI thread");
}

// Runs on the UI thread of either back end. The order matters: the root must exist before it can
// be joined to the core or given attributes, and the renderer can be found only after the
// definition is loaded.
void EqualizerEditor::buildTree(const EditorPlacement& placement)
{
    // Plain assignment loses nothing here, since the constructor gets this far only with errors
    // empty.
    errors = entries(nrv::CWindowClass::instance().init(CTextString("Sorrel GEQ VST2 ")));
    if (!errors.empty())
        return;
    errors = entries(nrv::CApplication::initRootObject(root, CTextString()));
    if (!root || !errors.empty())
        return;
    // Passes the address of the member, not the pointer it holds, so instance must stay in place
    // and set for as long as the tree is joined to it.
    nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &instance);
    // Each setter returns an error object that has to be consumed. They are gathered first and
    // drained below, so one failing attribute does not hide the next one's message.
    std::vector<nrv::CError*> attributes = {
        root->setAttrText(CTextString("BaseConnectorRootPtr"), CTextString("1"), true),
        root->setAttrDouble(CTextString("VisualScale"), placement.visualScale)};
    if (placement.x11Parent != 0)
        attributes.push_back(root->setAttrText(CTextString("ParentWindow"),
                                               CTextString(std::to_string(placement.x11Parent).c_str()), true));
    for (auto* e : attributes) {
        const std::vector<std::string> more = entries(e);
        errors.insert(errors.end(), more.begin(), more.end());
    }
    const std::vector<std::string> loaded = entries(root->loadXMLData(CTextString("UserInterface.xml"), true));
    errors.insert(errors.end(), loaded.begin(), loaded.end());
    // find gives null for a missing object and the cast gives null for one of another type, so
    // both end in the same message. Load errors do not stop the search, and errors can hold both
    // kinds.
    renderer = dynamic_cast<nrv::CWindowRenderer*>(find("ui.main-window.window-renderer"));
    if (!renderer) {
        errors.push_back("no window renderer");
        return;
    }
    // Set only now because the attribute belongs to the renderer, which the loaded definition
    // creates.
    if (placement.retina) {
        const std::vector<std::string> more =
            entries(renderer->setAttrText(CTextString("is-retina-mode"), CTextString("true"), true));
        errors.insert(errors.end(), more.begin(), more.end());
    }
}

// Also runs after a constructor that stopped early, so root and ui may each be null.
EqualizerEditor::~EqualizerEditor()
{
    const auto destroy = [this] {
        if (root) {
            nrv::CObject::destroyTree(root);
            nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
        }
    };
    // An X11 tree is destroyed on the thread that built it, and that thread is stopped only
    // afterwards.
    if (ui && !memory) {
        ui->callFromHost(destroy, std::chrono::seconds(20));
        ui->stop();
    } else {
        destroy();
        if (ui) {
            // Works off what the destruction queued before the loop stops.
            ui->pumpUntilIdle();
            ui->stop();
        }
    }
    // Last, because the tree is joined to the instance root obtained from this core.
    delete core;
}

// On the memory back end body runs directly on the caller, followed by a pump, so its effects are
// settled on return. On X11 it is handed over with a 20 second limit, and the result of that call
// is passed on.
bool EqualizerEditor::onUiThread(const std::function<void()>& body)
{
    if (!ui)
        return false;
    if (memory) {
        body();
        ui->pumpUntilIdle();
        return true;
    }
    return ui->callFromHost(body, std::chrono::seconds(20));
}

platform::gui::SharedImage EqualizerEditor::presented() const
{
    return pictureOf(renderer);
}

platform::gui::SharedImage EqualizerEditor::pictureOf(const nrv::CWindowRenderer* window) const
{
    // The empty image returned here has no width or height, which lightPixels and writePng take as
    // "no picture".
    if (!memory || !window || !window->window())
        return platform::gui::SharedImage();
    return memory->readback(window->window()->handle());
}

// Tests done before every step. A done that always returns false turns this into a wait of about
// the limit, which drag uses for its 30 ms between moves.
bool EqualizerEditor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        if (!ui)
            break;
        // The X11 thread runs by itself, so sleeping between polls is enough. In memory mode the
        // loop advances only through iterate, and sleeping instead would freeze timers and paints.
        if (!memory)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        else if (!ui->iterate(std::chrono::milliseconds(10)))
            break;
    }
    // One more test, so a condition met during the last step, or with a limit of zero, still
    // counts.
    return done();
}

bool EqualizerEditor::click(nrv::CObject* object, std::uint32_t button)
{
    auto* view = dynamic_cast<nrv::CView*>(object);
    if (!memory || !view || !view->area() || !renderer || !renderer->window())
        return false;
    const nrv::CRealRect& r = view->area()->totalRect();
    // The move comes first so that the pointer is already over the view when the button goes down.
    // Each event is pumped before the next is sent.
    for (const platform::gui::InputKind kind :
         {platform::gui::InputKind::PointerMove, platform::gui::InputKind::ButtonDown,
          platform::gui::InputKind::ButtonUp}) {
        platform::gui::InputEvent e;
        e.kind = kind;
        // The middle is cut to whole pixels: x 10 and width 25 give 22.5, sent as 22.
        e.x = std::int32_t(r.x + r.width / 2.0);
        e.y = std::int32_t(r.y + r.height / 2.0);
        e.button = kind == platform::gui::InputKind::PointerMove ? 0 : button;
        // One counter serves all input methods, so event times keep rising across calls. From
        // 10000 a first click is stamped 10100, 10200 and 10300, and the press of a second one
        // 10500.
        time += 100;
        e.time = time;
        if (!memory->inject(renderer->window()->handle(), e, time))
            return false;
        ui->pumpUntilIdle();
    }
    return true;
}

bool EqualizerEditor::pointAt(int x, int y)
{
    if (!memory || !renderer || !renderer->window())
        return false;
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::PointerMove;
    e.x = x;
    e.y = y;
    time += 100;
    e.time = time;
    if (!memory->inject(renderer->window()->handle(), e, time))
        return false;
    ui->pumpUntilIdle();
    return true;
}

// Each dy counts from the press point, not from the previous move: with y 100, the steps -4 and
// -12 go to 96 and 88. x stays fixed throughout.
bool EqualizerEditor::drag(int x, int y, const std::vector<int>& dys, bool hold)
{
    if (!memory || !renderer || !renderer->window())
        return false;
    const auto send = [&](platform::gui::InputKind kind, int dy) {
        platform::gui::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y + dy;
        e.button = kind == platform::gui::InputKind::PointerMove ? 0 : 1;
        time += 25;
        e.time = time;
        if (!memory->inject(renderer->window()->handle(), e, time))
            return false;
        ui->pumpUntilIdle();
        return true;
    };
    if (!send(platform::gui::InputKind::PointerMove, 0) || !send(platform::gui::InputKind::ButtonDown, 0))
        return false;
    for (const int dy : dys) {
        if (!send(platform::gui::InputKind::PointerMove, dy))
            return false;
        // A frame between the steps, as the render timer gives a real drag.
        runUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    // The release lands where the last move ended, so it adds no movement of its own. With no
    // steps it falls on the press point, making the call a plain press and release.
    return hold || send(platform::gui::InputKind::ButtonUp, dys.empty() ? 0 : dys.back());
}

bool EqualizerEditor::type(const std::string& text, std::uint32_t finish)
{
    if (!memory || !renderer || !renderer->window())
        return false;
    const auto send = [&](platform::gui::InputKind kind, std::uint32_t key, char32_t character) {
        platform::gui::InputEvent e;
        e.kind = kind;
        e.vk = key;
        // Only the press carries a character; the release repeats the key code with 0.
        e.character = kind == platform::gui::InputKind::KeyDown ? character : 0;
        // A typist's pace: a click after the last key is no double click.
        time += 80;
        e.time = time;
        if (!memory->inject(renderer->window()->handle(), e, time))
            return false;
        ui->pumpUntilIdle();
        return true;
    };
    for (const char ch : text) {
        // The inner cast keeps toupper defined for bytes above 127, where char may be negative.
        const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(ch)));
        // Letters use their upper-case code as key while the character keeps its case: 'a' is sent
        // as key 65 with character 'a'. Others, such as '.', go out with key 0 and are told apart
        // by the character alone.
        const std::uint32_t key = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ? u : 0;
        if (!send(platform::gui::InputKind::KeyDown, key, char32_t(static_cast<unsigned char>(ch))) ||
            !send(platform::gui::InputKind::KeyUp, key, 0))
            return false;
    }
    // With finish 0 the typed text is left pending. Return also carries a carriage return as its
    // character; other finishing keys carry none.
    return finish == 0 ||
           (send(platform::gui::InputKind::KeyDown, finish, finish == platform::gui::vk::kReturn ? U'\r' : 0) &&
            send(platform::gui::InputKind::KeyUp, finish, 0));
}

// right and bottom are exclusive, and the rectangle is clipped to the picture. A result of 0 means
// a picture without light pixels, unlike -1.
int EqualizerEditor::lightPixels(int left, int top, int right, int bottom, int level) const
{
    const platform::gui::SharedImage image = presented();
    if (image.width() <= 0 || image.height() <= 0)
        return -1;
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, int(image.height())); ++y)
        for (int x = std::max(left, 0); x < std::min(right, int(image.width())); ++x) {
            const std::uint32_t p = image.pixel(x, y);
            // Strictly above the level in all three channels: at level 192, (193, 193, 193) counts
            // and (255, 255, 192) does not.
            count += int((p >> 16) & 0xff) > level && int((p >> 8) & 0xff) > level && int(p & 0xff) > level;
        }
    return count;
}

bool EqualizerEditor::writePng(const std::string& path) const
{
    return writePng(presented(), path);
}

bool EqualizerEditor::writePng(const platform::gui::SharedImage& image, const std::string& path)
{
    if (image.width() <= 0 || image.height() <= 0)
        return false;
    // The window's pixels carry no alpha: the picture is kept opaque.
    std::vector<std::uint32_t> opaque;
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            opaque.push_back(image.pixel(x, y) | 0xff000000u);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The view only points into opaque, which must live until the file is written. Its rows are
    // packed, so the stride is width times 4 bytes: 2560 for a width of 640.
    const platform::gui::PixelView view{opaque.data(), image.width(), image.height(), image.width() * 4};
    return platform::gui::writePngFile(view, path);
}

nrv::CObject* EqualizerEditor::find(const char* path) const
{
    return root ? root->findObject(CTextString(path)) : nullptr;
}

// A path that is missing or names no ruler gives an empty list, so a test can poll this while the
// editor is still settling.
std::vector<RulerLabel> EqualizerEditor::labelsOf(const char* rulerPath) const
{
    std::vector<RulerLabel> out;
    auto* ruler = dynamic_cast<nrv::CRuler*>(find(rulerPath));
    if (!ruler)
        return out;
    const bool vertical = ruler->isRulerVertical();
    for (nrv::CView* view : ruler->labelViews) {
        if (!view || view->opacity() <= 0.0 || !view->area())
            continue;
        const nrv::CRealRect& r = view->area()->totalRect();
        out.push_back(
            {view->getAttrText(CTextString("title")).toUtf8(), vertical ? r.y + r.height / 2.0 : r.x + r.width / 2.0});
    }
    // Sorted by position because the order of labelViews need not be the order on screen.
    std::sort(out.begin(), out.end(), [](const RulerLabel& a, const RulerLabel& b) { return a.centre < b.centre; });
    return out;
}

// -1e300 stands both for an unknown parameter and for a group or element without a value, so it
// cannot pass for a real reading.
double EqualizerEditor::value(const char* param, std::int32_t group, std::int32_t element) const
{
    nrv::CAudioParam* p = core->collector()->findParam(CTextString(param));
    if (!p)
        return -1e300;
    nrv::CAudioParam::Section section(*p, nullptr);
    return p->currentValues().getValue(group, element, -1e300);
}

std::string EqualizerEditor::text(const char* param) const
{
    nrv::CAudioParam* p = core->collector()->findParam(CTextString(param));
    if (!p)
        return {};
    nrv::CAudioParam::Section section(*p, nullptr);
    const nrv::CAudioParamStorage& s = p->currentValues();
    // The parameter's number is an index into its own data: a value of 3.0 selects string 3.
    // Without a value the index falls back to 0.
    return s.getData().getString(std::int32_t(s.getValue(0, 0, 0.0))).toUtf8();
}

std::vector<std::uint8_t> EqualizerEditor::raw(const char* param) const
{
    nrv::CAudioParam* p = core->collector()->findParam(CTextString(param));
    if (!p)
        return {};
    nrv::CAudioParam::Section section(*p, nullptr);
    const nrv::CAudioParamStorage& s = p->currentValues();
    const nrv::CByteArray& bytes = s.getData().getRaw(std::int32_t(s.getValue(0, 0, 0.0)));
    // Copies the bytes while the section is still held, so a caller can keep one reading and
    // compare it with a later one.
    return std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

} // namespace sorrelgeqtest
