// The editor fed any sequence of keys, typed characters, pastes and mouse
// actions: the caret stays inside its paragraph, the layout stays sound and
// the undo history stays capped.
#include "Core/CClipboard.h"
#include "TextFuzz.h"
#include "TextTestFonts.h"
#include "UI/Text/CTextEditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const nrvtest::MonoFonts fonts;
    nrv::CTextEditor edit(nullptr);
    fonts.install(edit);
    edit.setImageLookup(nrvtest::TestImages::lookup);
    edit.setAvailableWidth(120);
    edit.setWrapped(size > 0 && (data[0] & 1));
    edit.setAlignment(size > 0 ? (data[0] >> 1) & 3 : 0);
    edit.maxParagraphLength = size > 0 && (data[0] & 8) ? 40 : 0;
    if (size > 0 && (data[0] & 16))
        edit.setAcceptChars(nrv::CTextString("ab [BR]\n"));
    edit.addParagraph(nrv::CTextString("start [B]text[/B] here"));
    edit.positionFromIndex(0, 0, edit.caret, false, true, false);
    edit.beginEditing(false, false);
    // Each run starts from an empty clipboard. Copying everything and
    // pasting it twice doubles the text, so a run stops once the text is
    // long: every step stays linear in the text, the input would not.
    nrv::CTextString().copyToClipboard();
    constexpr std::uint32_t kMaxTotal = 20000;
    auto total = [&edit] {
        std::uint32_t n = 0;
        for (std::int32_t p = 0; p < edit.paragraphCount(); ++p)
            n += edit.paragraphText(p).length() + 1;
        return n;
    };
    std::size_t i = 1;
    while (i + 1 < size && total() < kMaxTotal) {
        const std::uint8_t op = data[i], arg = data[i + 1];
        i += 2;
        const bool ctrl = op & 0x40, shift = op & 0x80;
        switch (op & 7) {
        case 0:
            edit.handleKey(nrv::CTextEditor::kFirstKey + 1 + arg % 26, ctrl, shift);
            break;
        case 1:
        case 2:
            edit.handleKey(arg, ctrl, shift);
            break;
        case 3: { // paste the next arg bytes as UTF-8
            const std::size_t n = std::min<std::size_t>(arg, size - i);
            nrvfuzz::decodeText(data + i, n).copyToClipboard();
            i += n;
            edit.handleKey(nrv::CTextEditor::kPaste, false, false);
            break;
        }
        case 4:
            edit.mousePressAt(arg, (op >> 3 & 7) * 9.0, op & 0x40);
            break;
        case 5:
            edit.mouseMoveAt(arg, (op >> 3 & 7) * 9.0, true);
            break;
        case 6:
            edit.mouseClickAt((op >> 3 & 7) * 9.0);
            break;
        default:
            edit.setAvailableWidth(20 + arg);
            edit.refreshCaret();
            break;
        }
        nrvfuzz::require(edit.undoStateCount() <= nrv::CTextEditor::kMaxUndoStates, "undo history capped");
        const std::int32_t p = edit.paragraphOf(edit.caret);
        if (p >= 0)
            nrvfuzz::require(edit.caret.index >= 0 && edit.caret.index <= edit.paragraph(p).length(),
                             "caret inside its paragraph");
    }
    nrvfuzz::checkLayout(edit);
    (void)edit.selectedText();
    return 0;
}
