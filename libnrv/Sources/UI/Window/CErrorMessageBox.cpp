#include "UI/Window/CErrorMessageBox.h"

#include "Core/CSystem.h"

#include <atomic>

namespace nrv {
namespace {

std::atomic<CErrorMessageBox::ThreadSource> gSource{nullptr};

std::string lineEnds(std::string text)
{
    // The framework's texts end lines with CR LF; the box breaks at LF.
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out.push_back(c);
    return out;
}

} // namespace

void CErrorMessageBox::install(ThreadSource source)
{
    gSource.store(source);
    CSystem::setPresenter(&CErrorMessageBox::present);
}

void CErrorMessageBox::uninstall()
{
    CSystem::setPresenter(nullptr);
    gSource.store(nullptr);
}

platform::gui::dialogs::MessageRequest
CErrorMessageBox::requestFor(const CTextString& caption, const CTextString& introduction, const CTextString& details)
{
    platform::gui::dialogs::MessageRequest request;
    request.caption = caption.toUtf8();
    request.text = lineEnds(introduction.toUtf8() + "\n\n" + details.toUtf8());
    request.icon = platform::gui::dialogs::MessageIcon::Error;
    request.buttons = platform::gui::dialogs::MessageButtons::Ok;
    return request;
}

void CErrorMessageBox::present(const CTextString& caption, const CTextString& introduction, const CTextString& details)
{
    using platform::gui::UiThread;
    const platform::gui::dialogs::MessageRequest request = requestFor(caption, introduction, details);
    UiThread* thread = UiThread::current();
    if (!thread)
        if (const ThreadSource source = gSource.load())
            thread = source();
    // Posted, never run here: the reporting call may be a host call the
    // host waits on, and the box's loop would hold it.
    if (thread && !platform::gui::dialogs::dialogsDisabled() &&
        thread->post([request] { platform::gui::dialogs::dialogService().showMessage(request); }))
        return;
    platform::gui::dialogs::dialogService().showMessage(request);
}

} // namespace nrv
