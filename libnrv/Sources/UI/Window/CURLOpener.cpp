/*
 * Turns an "open-url" event into a launched helper process with the filtered address as its
 * argument. The handler first clears out finished launchers, then passes the "url" attribute
 * through safeUrl, and only a non-empty result reaches the process start. Started processes are
 * kept in mLaunchers until a later request finds them ended or the destructor waits for them.
 * Refusals and start failures end in the log, not in a returned error.
 */
#include "UI/Window/CURLOpener.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"

#include <cctype>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Window/CURLOpener.h",
                                                          CURLOpener::kURLOpenerHandlersLine + 1 + Offset};

// Only s is lowered, so prefix must be given in lower case. A text shorter than the prefix fails
// at the size test before s[i] is read.
bool startsWithNoCase(const std::string& s, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

/// Characters a URL may carry as they are (RFC 3986 unreserved, reserved
/// and '%' of existing escapes).
bool keeps(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case '%':
        return true;
    default:
        return false;
    }
}

} // namespace

CURLOpener::~CURLOpener()
{
    waitForLaunchers();
}

std::string& CURLOpener::launcher()
{
    // Allocated once and not deleted, so the reference stays valid during static destruction. It
    // is mutable: an assignment changes the program for later requests of every opener.
    static auto* program = new std::string("xdg-open");
    return *program;
}

std::string CURLOpener::safeUrl(const CTextString& url)
{
    const std::string text = url.toUtf8();
    // Holds the length of the matched scheme, with 0 meaning refused. It is compared with the
    // output size below, which works because every scheme character passes keeps unchanged.
    const std::size_t scheme = startsWithNoCase(text, "https://")  ? 8
                               : startsWithNoCase(text, "http://") ? 7
                               : startsWithNoCase(text, "mailto:") ? 7
                                                                   : 0;
    if (scheme == 0)
        return std::string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: a negative char would make c >> 4 a negative index. A blank
    // (0x20) becomes %20, and the two UTF-8 bytes of 0xE9 become %C3%A9.
    for (unsigned char c : text) {
        if (keeps(c)) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // Nothing but the scheme is no address.
    if (out.size() <= scheme)
        return std::string();
    return out;
}

void CURLOpener::reapFinished()
{
    // The index moves on only when nothing was erased, since erasing slides the next launcher into
    // slot i.
    for (std::size_t i = 0; i < mLaunchers.size();) {
        platform::os::ExitStatus status;
        if (mLaunchers[i]->tryWait(status))
            mLaunchers.erase(mLaunchers.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// Blocks until each launcher has ended, so one that hangs also holds up the destructor.
void CURLOpener::waitForLaunchers()
{
    for (auto& process : mLaunchers)
        process->wait();
    mLaunchers.clear();
}

CError* CURLOpener::onOpenUrl()
{
    reapFinished();
    const CTextString url = getAttrText(CTextString("url"));
    const std::string safe = safeUrl(url);
    if (safe.empty()) {
        // An empty address is ignored without a log line; only a real one that was refused is
        // reported.
        if (!url.empty()) {
            const std::string line =
                "URL refused (only http, https and mailto open): " + url.toUtf8() + " // " + getFullName().toUtf8();
            logText(line.c_str(), true);
        }
        return nullptr;
    }
    // The launcher hands the address to the browser and ends; it is reaped
    // at the next request or when this object goes.
    auto process = std::make_unique<platform::os::Process>();
    platform::os::ProcessOptions options;
    options.argv = {launcher(), safe};
    if (const int error = process->start(options)) {
        const std::string line =
            "Unable to start " + launcher() + " (error " + std::to_string(error) + ") // " + getFullName().toUtf8();
        logText(line.c_str(), true);
        return nullptr;
    }
    // Stored only after a successful start, so the list holds nothing that was never running.
    mLaunchers.push_back(std::move(process));
    return nullptr;
}

CObject* CURLOpener::create()
{
    return new CURLOpener();
}

void CURLOpener::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("open-url", &plainHandlerThunk<CURLOpener, &CURLOpener::onOpenUrl, kHandlerSite<0>>);
}

} // namespace nrv
