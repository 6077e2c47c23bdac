// Framework errors in the platform's message box: the request an error
// makes, a box posted to the reporting UI thread and shown once its loop
// runs, errors of other threads posted to the source's UI thread, and the
// calling thread's service when there is no UI thread or dialogs are off.
#include "Core/CError.h"
#include "Core/CSystem.h"
#include "UI/Window/CErrorMessageBox.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/dialogs/DialogService.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace dialogs = platform::gui::dialogs;
using nrv::CErrorMessageBox;
using nrv::CTextString;

namespace {

platform::gui::UiThread* gTarget = nullptr;

platform::gui::UiThread* target()
{
    return gTarget;
}

/// The scripted service and the presenter for one test; both go after it.
struct Scripted {
    explicit Scripted(CErrorMessageBox::ThreadSource source)
    {
        previous = dialogs::setDialogService(&service);
        CErrorMessageBox::install(source);
    }
    ~Scripted()
    {
        CErrorMessageBox::uninstall();
        dialogs::setDialogService(previous);
        gTarget = nullptr;
    }
    dialogs::ScriptedDialogService service;
    dialogs::DialogService* previous = nullptr;
};

void report(const char* message)
{
    nrv::CSystem::showError(
        nrv::addError(nullptr, "libnrv/Sources/Test", 7, CTextString("ui.test"), CTextString(message)));
}

void expectBox(const dialogs::ScriptedDialogService::Record& r, const std::string& message)
{
    EXPECT_EQ(r.kind, dialogs::ScriptedDialogService::Kind::Message);
    EXPECT_EQ(r.message.caption, "Norvane Application Message");
    EXPECT_EQ(r.message.icon, dialogs::MessageIcon::Error);
    EXPECT_EQ(r.message.buttons, dialogs::MessageButtons::Ok);
    EXPECT_EQ(r.message.text.rfind("An issue has happened when executing Norvane application.\n\n", 0), 0u);
    EXPECT_NE(r.message.text.find(message), std::string::npos) << r.message.text;
    EXPECT_EQ(r.message.text.find('\r'), std::string::npos);
}

} // namespace

TEST(CErrorMessageBox, RequestOfAnError)
{
    const dialogs::MessageRequest r =
        CErrorMessageBox::requestFor(CTextString("Caption"), CTextString("One\r\nTwo"), CTextString("Three\r\n"));
    EXPECT_EQ(r.caption, "Caption");
    EXPECT_EQ(r.text, "One\nTwo\n\nThree\n");
    EXPECT_EQ(r.icon, dialogs::MessageIcon::Error);
    EXPECT_EQ(r.buttons, dialogs::MessageButtons::Ok);
    EXPECT_EQ(dialogs::buttonsOf(r).size(), 1u);
}

TEST(CErrorMessageBox, ShownOnTheUiThreadAfterTheReportingCall)
{
    auto ui = platform::gui::UiThread::adoptCurrent(std::make_unique<platform::gui::MemoryBackend>());
    ASSERT_TRUE(ui);
    {
        Scripted scripted(nullptr);
        report("Failure on the UI thread");
        EXPECT_TRUE(scripted.service.records().empty()); // posted, not run inside the call
        ui->pumpUntilIdle();
        ASSERT_EQ(scripted.service.records().size(), 1u);
        expectBox(scripted.service.records()[0], "Failure on the UI thread");
    }
    {
        // Another thread's error goes to the source's UI thread.
        Scripted scripted(&target);
        gTarget = ui.get();
        std::thread([] { report("Failure on a host thread"); }).join();
        EXPECT_TRUE(scripted.service.records().empty());
        ui->pumpUntilIdle();
        ASSERT_EQ(scripted.service.records().size(), 1u);
        expectBox(scripted.service.records()[0], "Failure on a host thread");
    }
    {
        // Dialogs off: the service answers on the calling thread at once.
        Scripted scripted(nullptr);
        setenv("LMX_NO_DIALOGS", "1", 1);
        report("Failure with dialogs off");
        unsetenv("LMX_NO_DIALOGS");
        ASSERT_EQ(scripted.service.records().size(), 1u);
        expectBox(scripted.service.records()[0], "Failure with dialogs off");
    }
}

TEST(CErrorMessageBox, WithoutAUiThreadTheCallingThreadsService)
{
    Scripted scripted(&target); // a source that names no thread
    std::thread([] { report("Failure with no UI thread"); }).join();
    ASSERT_EQ(scripted.service.records().size(), 1u);
    expectBox(scripted.service.records()[0], "Failure with no UI thread");
}
