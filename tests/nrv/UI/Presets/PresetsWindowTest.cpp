// Under a private Xvfb: the preset manager's "preset-save" opens the GUI
// platform's drawn file dialog on the X11 back end; injected keys edit the
// proposed name and confirm; the file is written, and a second instance
// (an audio side of its own) loads it into its current program with the
// same parameter values. The dialog is kept as
// build/<tree>/screenshots/nrv-presets-file-dialog.png.
#include "PresetManagerFixture.h"

#include "Core/CWriteSeqBuffer.h"
#include "UI/Window/CFileDialog.h"
#include "UI/Text/CTextView.h"

#include <NrvX11Editor.h>
#include <platform/gui/Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace gui = platform::gui;
using nrv::CTextString;
using std::chrono::milliseconds;

namespace {

bool waitUntil(const std::function<bool()>& pred, milliseconds limit = milliseconds(10000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return pred();
}

void remember(nrv::CAppData& store, const std::string& folder)
{
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(out.writeString(CTextString(folder.c_str())), nullptr);
    nrv::CByteArray bytes;
    out.detachData(bytes);
    ASSERT_TRUE(store.writeData(CTextString("defpath-preset"), bytes, nullptr, nrv::blockId("adat")));
}

} // namespace

TEST(PresetsWindow, APresetSavedThroughTheDrawnDialogLoadsInASecondInstance)
{
    std::string error;
    auto session = nrvtest::X11EditorHost::start({64, 64, "nrv presets", "nrv-presets"}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    gui::X11Backend* const backend = session->backend();
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("lmx-presets-x11-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const milliseconds limit(10000);

    // The first instance: an empty user bank.
    std::unique_ptr<presettest::Fixture> first;
    nrv::CPresetManager* m = nullptr;
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            first = std::make_unique<presettest::Fixture>();
            nrv::CPresetManager::setFileDialogOpener(nullptr);
            nrv::CFileDialog::setStoreOverride(&first->store);
            remember(first->store, folder);
            first->storeBanks({{"Mine", {}}});
            m = first->open("pm");
            ASSERT_NE(m, nullptr);
            // A preset at gains 3, 4 and 5 captured from the live state.
            first->t.audio.set("plugin.modMain.gains", {3, 4, 5});
            first->selectBank(*m, 2);
            ASSERT_EQ(first->run(*m, "preset-add"), "");
            first->selectPreset(*m, 0);
            ASSERT_EQ(audiotest::message(m->runEvent(CTextString("preset-save"))), "");
        },
        limit));
    ASSERT_NE(m, nullptr);

    // The dialog opens from the loop a moment later.
    std::uint64_t native = 0;
    ASSERT_TRUE(waitUntil([&] {
        ui->callFromHost(
            [&] {
                for (gui::Window* w : ui->tree().roots())
                    if (w->className() == "LmxFileDialog")
                        native = backend->nativeWindow(w->handle());
            },
            limit);
        return native != 0;
    }));
    const std::string shown = audiotest::S(m->presetList()->editor()->paragraphText(0));
    // Keys go to the window under the pointer (no window manager).
    host->moveTo(native, 40, 12);
    std::this_thread::sleep_for(milliseconds(200));
    host->key("End");
    for (std::size_t i = 0; i < shown.size(); ++i)
        host->key("BackSpace");
    for (const char* k : {"t", "w", "o"})
        host->key(k);
    const std::string path = folder + "Sorrel_two.cpf";
    platform::vst2::host::Capture shot;
    ASSERT_TRUE(waitUntil([&] {
        host->pump();
        return host->capture(native, shot) && shot.width > 0;
    }));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(host->capture(native, shot));
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                           "/nrv-presets-file-dialog.png"));
    host->key("Return");
    EXPECT_TRUE(waitUntil([&] {
        ui->callFromHost([&] { first->settle(); }, limit);
        return std::filesystem::exists(path);
    })) << "the dialog saved "
        << path;
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            nrv::CFileDialog::setStoreOverride(nullptr);
            first.reset();
        },
        limit));

    // The second instance loads it into its current program.
    double before = 0, values[3] = {0, 0, 0};
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            presettest::Fixture second;
            before = second.t.audio.value("plugin.modMain.gains", 0, 0);
            nrv::CPresetManager* other = second.open("pm");
            ASSERT_NE(other, nullptr);
            second.selectBank(*other, 0);
            ASSERT_EQ(second.run(*other, "on-preset-load", {{"path", folder}, {"filename", "Sorrel_two.cpf"}}), "");
            EXPECT_EQ(second.lastError(*other), "");
            for (int i = 0; i < 3; ++i)
                values[i] = second.t.audio.value("plugin.modMain.gains", 0, i);
        },
        limit));
    EXPECT_NE(before, 3.0);
    EXPECT_EQ(values[0], 3.0);
    EXPECT_EQ(values[1], 4.0);
    EXPECT_EQ(values[2], 5.0);
    session->stop();
    std::filesystem::remove_all(folder);
}
