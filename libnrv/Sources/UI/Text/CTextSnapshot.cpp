/*
 * Flattens an editor's linked lines into three vectors chained by index: a line holds the position
 * of its first run, a run that of its first layer colour. take lays the editor out, resolves the
 * colours through the source, sorts the lines and ends in takeAreas, which can also run alone.
 * Colours and images are kept as pointers, so their owners must outlive any drawing from the
 * snapshot.
 */
#include "UI/Text/CTextSnapshot.h"

#include "Graphics/CImage.h"

#include <algorithm>
#include <cstdio>

namespace nrv {

CTextString CTextSnapshot::layerSuffix(std::int32_t colorNumber)
{
    if (colorNumber == 0)
        return CTextString();
    // The longest result, "[-2147483648]", has 13 characters plus the terminator, so every 32-bit
    // number fits.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "[%d]", int(colorNumber));
    return CTextString(buffer);
}

void CTextSnapshot::take(CTextEditor& editor, CTextColorSource& source, double areaWidth, bool& selectionAreasUsed)
{
    editor.updateLayout();
    lines.clear();
    runs.clear();
    colors.clear();
    const CColor& fallback = source.defaultColor();
    // A hover colour without a selection colour, a palette name the palette
    // lacks and an unset text colour all draw in the default colour.
    auto orDefault = [&](const CColor* color) { return color ? color : &fallback; };
    fallbackColor = &fallback;
    // Kept null when unset, unlike the colours below, because null is how drawing learns that
    // there are no highlights.
    hoverColor = source.textColor(0);
    selectColor = orDefault(source.textColor(1));
    selectTextColor = orDefault(source.textColor(2));
    const CColor* runColors[3] = {orDefault(source.textColor(3)), orDefault(source.textColor(4)),
                                  orDefault(source.textColor(5))};

    for (const CTextLine* line = editor.firstLine(); line; line = line->next) {
        const CTextParagraph& paragraph = editor.paragraph(line->paragraphIndex);
        Line copy;
        copy.x = line->x;
        copy.y = line->y;
        copy.height = line->height;
        copy.baselineShift = line->baselineShift;
        copy.justifyExtra = line->justifyExtra;
        copy.paragraph = line->paragraphIndex;
        copy.isDisabled = paragraph.isDisabled;
        // Taken before this line's runs are pushed: after a line of 2 runs the next one starts at
        // 2. The sort below moves only the lines, so these indexes stay right.
        copy.firstRun = std::uint32_t(runs.size());
        copy.runCount = line->runs.size();
        for (const CTextRun& run : line->runs) {
            Run r;
            r.image = run.image;
            r.advance = run.advance;
            r.yOffset = run.yOffset;
            r.firstColor = std::uint32_t(colors.size());
            r.isSpace = run.isSpace;
            r.isRule = run.isRule;
            r.isLinked = run.linkIndex != -1;
            if (!r.isLinked && run.image) {
                copy.hasPlainText = true;
                if (run.colorIndex == 0)
                    copy.plainColor = runColors[0];
            }
            // A run without an image adds no colours, so its firstColor may equal the size of the
            // vector and must not be read.
            const std::uint32_t layers = run.image ? run.image->layerCount() : 0;
            for (std::uint32_t k = 0; k < layers; ++k) {
                if (r.isLinked) {
                    const bool known = run.linkIndex >= 0 && std::uint32_t(run.linkIndex) < paragraph.links.size();
                    // An index outside the paragraph's links leaves the name empty, and the lookup
                    // then uses the suffix alone. A link "red" on a layer with slot 2 asks for
                    // "red[2]".
                    CTextString name = known ? *paragraph.links[std::uint32_t(run.linkIndex)] : CTextString();
                    name.append(layerSuffix(run.image->layer(k).colorSlot));
                    colors.push_back(orDefault(source.paletteColor(name)));
                } else {
                    colors.push_back(runColors[std::clamp(run.colorIndex, 0, 2)]);
                }
            }
            runs.push_back(r);
        }
        lines.push_back(copy);
    }
    // The lines by top, as the line index orders them (tops only fall back
    // with negative line spacing).
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y < b.y; });

    takeAreas(editor, areaWidth, selectionAreasUsed);
}

void CTextSnapshot::takeAreas(CTextEditor& editor, double areaWidth, bool& selectionAreasUsed)
{
    // Paragraphs may have gone since the hover was set. The reset is written to the editor itself,
    // not just to the copy.
    if (editor.hoveredParagraph >= editor.paragraphCount())
        editor.hoveredParagraph = -1;
    auto row = [&](std::int32_t index) {
        const CTextParagraph& p = editor.paragraph(index);
        return index >= 0 ? CRealRect{0.0, p.startY, areaWidth, p.height} : CRealRect{};
    };
    // A hovered row that is also the selected one gets no hover rectangle.
    hoverRect = editor.hoveredParagraph != editor.selectedParagraph ? row(editor.hoveredParagraph) : CRealRect{};
    selectRect = row(editor.selectedParagraph);
    for (int k = 0; k < 3; ++k)
        selectionRects[k] = editor.selectionRects[k];
    caretRect = CRealRect{};
    if (editor.caretVisible && editor.caret.hasLine())
        if (const CTextLine* line = editor.lineAt(editor.caret.y, true))
            caretRect = {editor.caret.x, line->y, 2.0, line->height};
    auto shown = [](const CRealRect& r) { return r.width >= 1e-5 && r.height >= 1e-5; };
    // Latches the caller's flag: the first caret or selection rectangle of visible size sets it,
    // and later calls skip the test.
    if (!selectionAreasUsed)
        selectionAreasUsed =
            shown(caretRect) || shown(selectionRects[0]) || shown(selectionRects[1]) || shown(selectionRects[2]);
    invertSelection = selectionAreasUsed;
    selectedParagraph = editor.selectedParagraph;
}

} // namespace nrv
