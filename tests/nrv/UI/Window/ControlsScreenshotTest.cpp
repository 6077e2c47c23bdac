// The screenshot saver in a main window on the memory back end: the picture
// put on the clipboard as image/png, decoded to the window's size with the
// pixels the window presents (across sector edges), the caption text with
// and without a stored colour-scheme name, and the notification: shown,
// replaced by a second screenshot, gone at its timer's tick. The PNG is kept
// as build/<tree>/screenshots/nrv-screenshot-saver.png.
#include "GoldenCrop.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include "Core/CAppData.h"
#include "Core/CWriteSeqBuffer.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Controls/CScreenshotSaver.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>
#include <platform/gui/memory/MemoryClipboard.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

// The two fill views, 170 and 130 wide, span the 300 of the window, which crosses the sector edges
// at 256 and 128. The right one is only 150 high, so the strip below it shows what the window
// presents where no fill view lies. The saver sits in "left" but names ui.main as the
// notification's parent, which is why the test counts children there.
void registerScreenshotTree(const std::string& name)
{
    viewtest::registerDefinition(
        name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                  R"(<template name="test:notification" type="ui:view" placement="bottom" width="120" height="20">
              <ui:interval-timer name="timer" interval="2.0" update-timer="ui.main.window-renderer.render-timer"/>
            </template>
            <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:view name="main" is-root-view="true" width="300" height="180">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <test:fill-view name="left" placement="left" width="170" height="full" level="60">
                <ui:screenshot-saver name="screenshot-saver" title="Sorrel GEQ" notification-parent="ui.main"
                                     notification-tag="test:notification"/></test:fill-view>
              <test:fill-view name="right" placement="left" width="130" height="150" level="200"/>
            </ui:view></ui:ui-event-bridge></user-interface>)");
}

// The name is stored in serialised form, as written by the sequence buffer, under the key and
// block id the saver's caption depends on. A failed ASSERT leaves only this helper; the calling
// test goes on.
void storeName(nrv::CAppData& store, const char* name)
{
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(out.writeString(CTextString(name)), nullptr);
    nrv::CByteArray bytes;
    out.detachData(bytes);
    ASSERT_TRUE(store.writeData(CTextString("uicolor-name"), bytes, nullptr, nrv::blockId("dstr")));
}

// The marker keeps a clipboard without text apart from one that holds an empty text.
std::string textOn(gui::Clipboard& clip)
{
    std::vector<std::uint8_t> bytes;
    if (!clip.get(gui::clipformat::kUtf8Text, bytes))
        return "(none)";
    return std::string(bytes.begin(), bytes.end());
}

// Matches by prefix, since rfind from position 0 can only succeed at the start of the name. A
// second notification with something appended to its name would therefore be counted too.
int notificationsUnder(nrv::CObject* parent)
{
    int n = 0;
    for (std::uint32_t i = 0; i < parent->childCount(); ++i)
        n += parent->getChild(i)->getShortName().toUtf8().rfind("screenshot-saver-notification", 0) == 0;
    return n;
}

} // namespace

TEST(ScreenshotSaver, PutsTheWindowsPictureAndCaptionOnTheClipboard)
{
    // The process id keeps test runs going on at the same time out of each other's folders; a
    // folder left under the same id is emptied first, so no stored colour name can leak into the
    // first caption.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nrv-screenshot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    nrv::CAppDataLocal store(CTextString("screenshot-tests"));
    store.setRootFolders(CTextString((folder.string() + "/").c_str()), CTextString(""));
    gui::MemoryClipboard clip;
    nrv::CScreenshotSaver::setClipboardForTests(&clip);
    nrv::CScreenshotSaver::setStoreForTests(&store);
    // Declared after clip and store, so it is destroyed before them: the saver's overrides are
    // reset while the objects they point to still exist, also when an ASSERT returns early.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup()
        {
            nrv::CScreenshotSaver::setClipboardForTests(nullptr);
            nrv::CScreenshotSaver::setStoreForTests(nullptr);
            std::filesystem::remove_all(path);
        }
    } cleanup{folder};

    auto backend = std::make_unique<gui::MemoryBackend>();
    // Kept because the unique_ptr is moved into the UI thread below; use it only while ui lives.
    gui::MemoryBackend* memory = backend.get();
    auto ui = gui::UiThread::adoptCurrent(std::move(backend));
    const std::string name = "ScreenshotSaver.xml";
    registerScreenshotTree(name);
    ASSERT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Screenshot VST2 "))), "");
    nrv::CObject* root = nullptr;
    auto errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
    ASSERT_NE(root, nullptr);
    // Set before the tree is loaded, so that the 300 x 180 of the definition can be checked as
    // pixels.
    EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
    errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
    auto* saver = dynamic_cast<nrv::CScreenshotSaver*>(root->findObject(CTextString("ui.main.left.screenshot-saver")));
    nrv::CObject* main = root->findObject(CTextString("ui.main"));
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(saver, nullptr);
    ui->pumpUntilIdle();
    ASSERT_NE(renderer->window(), nullptr);
    // Read before the screenshot is taken, because the notification then added to ui.main would
    // change what the window presents.
    const gui::SharedImage presented = memory->readback(renderer->window()->handle());
    ASSERT_EQ(presented.width(), 300);
    ASSERT_EQ(presented.height(), 180);

    ASSERT_EQ(nrvtest::message(saver->runEvent(CTextString("take-screenshot"))), "");
    // Nothing is stored yet, so the caption falls back to "Gray" after the title.
    EXPECT_EQ(textOn(clip), "Sorrel GEQ Screenshot Gray");
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(clip.get(gui::clipformat::kPng, png));
    // The result is ignored, as the folder may already exist; a folder that cannot be written to
    // shows up when the PNG is read back.
    mkdir(LMX_SCREENSHOT_DIR, 0755);
    const std::string path = std::string(LMX_SCREENSHOT_DIR) + "/nrv-screenshot-saver.png";
    {
        // The enclosing block closes the stream, so all bytes are in the file before it is decoded
        // from the same path.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    const auto decoded = lmx::test::readPngCrop(path);
    ASSERT_EQ(decoded.width, 300);
    ASSERT_EQ(decoded.height, 180);
    // Counting gives one failure with sample pixels instead of up to 54000. The mask leaves the
    // top eight bits out of the comparison.
    int differing = 0;
    for (std::int32_t y = 0; y < 180; ++y)
        for (std::int32_t x = 0; x < 300; ++x)
            differing += (decoded.at(x, y) & 0xffffff) != (presented.pixel(x, y) & 0xffffff);
    EXPECT_EQ(differing, 0) << std::hex << decoded.at(10, 10) << " " << presented.pixel(10, 10) << " "
                            << decoded.at(200, 170) << " " << presented.pixel(200, 170);
    // Both greys, on both sides of the sector edges at x 256 and y 128.
    EXPECT_NE(decoded.at(10, 10) & 0xffffff, decoded.at(290, 10) & 0xffffff);
    // Both points lie in the right view but diagonally across the two sector edges, so a sector
    // put in the wrong place or left out would break the equality.
    EXPECT_EQ(decoded.at(255, 127), decoded.at(257, 130));

    // One notification under the parent; a second screenshot replaces it.
    ASSERT_NE(saver->notification(), nullptr);
    EXPECT_EQ(notificationsUnder(main), 1);
    // Stored between the two shots: the changed caption proves that the name is looked up at every
    // screenshot, not once.
    storeName(store, "Dark Blue");
    ASSERT_EQ(nrvtest::message(saver->runEvent(CTextString("take-screenshot"))), "");
    EXPECT_EQ(textOn(clip), "Sorrel GEQ Screenshot Dark Blue");
    ui->pumpUntilIdle();
    EXPECT_EQ(notificationsUnder(main), 1);
    // The timer's tick takes it away.
    ASSERT_EQ(nrvtest::message(saver->runEvent(CTextString("notification-timeout"))), "");
    // The event is run directly, so the test need not wait for the 2.0 interval. The saver must
    // drop its pointer at once, while the child count is checked only after pumping.
    EXPECT_EQ(saver->notification(), nullptr);
    ui->pumpUntilIdle();
    EXPECT_EQ(notificationsUnder(main), 0);
    // The tree goes while ui still exists, and the last pump handles what its removal queued. The
    // renderer, saver and main pointers must not be used from here on.
    nrv::CObject::destroyTree(root);
    ui->pumpUntilIdle();
}
