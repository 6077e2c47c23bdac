/*
 * Moves text between the platform clipboard's UTF-8 bytes and the framework's 16-bit strings, and
 * decides when that service is the installed one. Reads go through fromUtf8 and writes through
 * toUtf8, so both directions share the same surrogate rules. One process-wide record holds the
 * service, the clipboard it wraps and the window count, and calls of attach and detach must
 * balance for the count to reach zero.
 */
#include "UI/Window/CSystemClipboard.h"

#include "Core/UTF8.h"

#include <platform/gui/Clipboard.h>

#include <algorithm>
#include <memory>

namespace nrv {

namespace {

struct Installed {
    std::unique_ptr<CSystemClipboard> service;
    platform::gui::Clipboard* clipboard = nullptr;
    int windows = 0;
};

Installed& installed()
{
    static Installed state;
    return state;
}

// Expects a code point that is no surrogate; the callers filter those out. The top bits go into
// the lead byte and six bits into each following one: 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

CTextString CSystemClipboard::fromUtf8(const std::uint8_t* bytes, std::size_t size)
{
    CTextString text;
    text.widen();
    const std::uint8_t* cursor = bytes;
    // The decoder counts in 32 bits; the platform caps a format far below.
    std::int32_t remaining = std::int32_t(std::min<std::size_t>(size, 0x7FFFFFFF));
    while (remaining > 0) {
        const std::uint32_t code = decodeUTF8Char(cursor, remaining);
        if (code == 0)
            break;
        // A code beyond 16 bits is split in two: 0x1F600 leaves v = 0xF600, which gives 0xD83D and
        // 0xDE00.
        if (code >= 0x10000 && code <= 0x10FFFF) {
            const std::uint32_t v = code - 0x10000;
            text.appendChar(0xD800 + (v >> 10));
            text.appendChar(0xDC00 + (v & 0x3FF));
        } else if (code < 0x10000 && !(code >= 0xD800 && code <= 0xDFFF)) {
            text.appendChar(code);
        }
    }
    return text;
}

std::string CSystemClipboard::toUtf8(const CTextString& text)
{
    std::string out;
    out.reserve(text.length());
    for (std::uint32_t i = 0; i < text.length(); ++i) {
        const std::uint32_t unit = text.at(i);
        // The bound on i + 1 keeps a high half at the very end from reading past the text. 0xD83D
        // followed by 0xDE00 joins to 0x1F600 again, and the extra ++i skips the low half already
        // used.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.length()) {
            const std::uint32_t low = text.at(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        appendUtf8(out, unit);
    }
    return out;
}

bool CSystemClipboard::getText(CTextString& out)
{
    std::vector<std::uint8_t> bytes;
    // On failure out keeps its former content.
    if (!mClipboard.get(platform::gui::clipformat::kUtf8Text, bytes))
        return false;
    out = fromUtf8(bytes.data(), bytes.size());
    return true;
}

bool CSystemClipboard::setText(const CTextString& text)
{
    const std::string utf8 = toUtf8(text);
    platform::gui::ClipboardItem item;
    item.format = std::string(platform::gui::clipformat::kUtf8Text);
    item.bytes.assign(utf8.begin(), utf8.end());
    return mClipboard.set({std::move(item)});
}

void CSystemClipboard::attach(platform::gui::Clipboard* clipboard)
{
    Installed& state = installed();
    // Counted before the early return, so a window without a clipboard still matches its later
    // detach.
    ++state.windows;
    if (!clipboard || state.clipboard == clipboard)
        return;
    state.service = std::make_unique<CSystemClipboard>(*clipboard);
    state.clipboard = clipboard;
    CClipboard::install(state.service.get());
}

void CSystemClipboard::detach()
{
    Installed& state = installed();
    if (state.windows > 0 && --state.windows == 0 && state.service) {
        // The framework must let go of the service before reset destroys it.
        CClipboard::install(nullptr);
        state.service.reset();
        state.clipboard = nullptr;
    }
}

} // namespace nrv
