// The layout of one paragraph: the mark-up scan, runs, wrapping at spaces
// and the horizontal placement of every line.
#include "Other/CFont.h"
#include "UI/Text/CTextWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace nrv {

namespace {

// Half away from zero, as std::round, without its library call (the layout
// rounds every glyph): v - trunc(v) is exact below 2^52, the library beyond.
double roundAway(double v)
{
    if (!(std::fabs(v) < 4.5e15))
        return std::round(v);
    const double t = double(std::int64_t(v));
    const double f = v - t;
    if (f >= 0.5)
        return t + 1.0;
    if (f <= -0.5)
        return t - 1.0;
    return std::copysign(t, v);
}

struct Style {
    bool bold = false;
    bool italic = false;
    bool colour1 = false;
    bool colour2 = false;
    bool superscript = false;

    std::int32_t fontSlot() const
    {
        if (superscript)
            return CTextWrapper::kSuperscript;
        if (bold)
            return italic ? CTextWrapper::kBoldItalic : CTextWrapper::kBold;
        return italic ? CTextWrapper::kItalic : CTextWrapper::kRegular;
    }
    std::int32_t colorIndex() const { return colour2 ? 2 : (colour1 ? 1 : 0); }
};

// Whether text[from, to) is exactly word.
bool spells(const CTextString& text, std::uint32_t from, std::uint32_t to, const char* word)
{
    std::uint32_t k = from;
    for (; k < to && *word; ++k, ++word)
        if (text.at(k) != static_cast<unsigned char>(*word))
            return false;
    return k == to && !*word;
}

// A style tag's effect on the state; false for any other tag text.
bool applyStyleTag(const CTextString& text, std::uint32_t from, std::uint32_t to, Style& style)
{
    struct Row {
        const char* text;
        bool Style::*flag;
        bool value;
    };
    static const Row kRows[] = {
        {"B", &Style::bold, true},          {"/B", &Style::bold, false},
        {"I", &Style::italic, true},        {"/I", &Style::italic, false},
        {"C1", &Style::colour1, true},      {"/C1", &Style::colour1, false},
        {"C2", &Style::colour2, true},      {"/C2", &Style::colour2, false},
        {"SUP", &Style::superscript, true}, {"/SUP", &Style::superscript, false},
    };
    if (to - from > 4)
        return false;
    for (const Row& row : kRows)
        if (spells(text, from, to, row.text)) {
            style.*row.flag = row.value;
            return true;
        }
    return false;
}

const CImageLayerData* firstLayer(const CImage* image)
{
    return image && image->layerCount() > 0 ? &image->layer(0).data : nullptr;
}

// A scaled image measure, truncated to a whole pixel (0 when out of range).
double truncatedSize(std::int32_t offset, std::int32_t size, double s)
{
    const double v = (double(offset) + double(size)) * s;
    return v > -2e9 && v < 2e9 ? std::trunc(v) : 0.0;
}

// The ']' that closes a tag candidate at the '[' at i, remembered between
// calls so a text full of '[' is searched once, not once per bracket.
struct CloseFinder {
    bool find(const CTextString& text, std::uint32_t i, std::uint32_t& close)
    {
        if (i + 1 >= text.length())
            return false;
        if (!(searchedFrom <= i + 1 && (found < 0 || std::uint32_t(found) >= i + 1))) {
            searchedFrom = i + 1;
            found = text.indexOf(']', int(i + 1));
        }
        if (found < 0)
            return false;
        close = std::uint32_t(found);
        return true;
    }
    std::uint32_t searchedFrom = ~0u;
    int found = -1;
};

bool breakFollows(const CTextString& text, std::uint32_t next)
{
    const std::uint32_t n = text.length();
    if (next >= n || text.at(next) == '\n')
        return true;
    return next + 3 < n && text.at(next) == '[' && spells(text, next + 1, next + 4, "BR]");
}

// The scan state of the line being built, and its copy at a space.
struct LineState {
    double penX = 0.0;
    double contentHeight = 0.0;
    double baselineShift = 0.0;
    double rightEdge = 0.0;
    std::int32_t spaces = 0;
    bool hasRule = false;
    Style style;
    std::uint32_t linkCount = 0;
};

struct SpaceMark {
    std::uint32_t runIndex;
    std::uint32_t charIndex;
    LineState before;
};

} // namespace

void CTextWrapper::layoutParagraph(std::int32_t index)
{
    CTextParagraph* paragraph = mutableParagraph(index);
    if (!paragraph)
        return;
    // The earlier layout's lines are filled again (a relayout of an
    // unchanged width allocates nothing); those left over go at the end.
    std::vector<CTextLine*> spare;
    paragraph->releaseLines(spare);
    std::reverse(spare.begin(), spare.end());
    struct SpareLines {
        std::vector<CTextLine*>& lines;
        ~SpareLines()
        {
            for (CTextLine* line : lines)
                delete line;
        }
    } leftOver{spare};
    const auto newLine = [&spare]() {
        if (spare.empty())
            return new CTextLine();
        CTextLine* line = spare.back();
        spare.pop_back();
        line->runs.setSize(0);
        line->height = 0.0;
        line->next = line->prev = nullptr;
        line->startIndex = line->paragraphIndex = 0;
        line->x = line->y = line->baselineShift = line->width = line->justifyExtra = 0.0;
        return line;
    };
    mPositionsDirty = true;
    const double J = mScale;
    const double K = mAvailableWidth - marginLeft - marginRight;
    if (mIsWrapped && K < 1)
        return;

    // The stored text is read in place; a masked or prefixed one is built.
    CTextString built;
    const bool prefixed = index == mActiveParagraph && !activePrefix.empty();
    if (isPassword) {
        built.resize(paragraph->text.length(), false);
        std::memset(built.narrowChars(), '*', built.length());
    }
    if (prefixed) {
        CTextString whole = activePrefix;
        whole.append(isPassword ? built : paragraph->text);
        built = std::move(whole);
    }
    const CTextString& text = isPassword || prefixed ? built : paragraph->text;

    const double halfSpacing = roundAway(mLineSpacing * 0.5);
    const double textContent = mAscent + mDescent;
    const std::uint32_t n = text.length();

    // The spaces of the line being built: room for a usual line's at once,
    // not a growth step every few words.
    std::vector<SpaceMark> marks;
    marks.reserve(16);
    LineState state;
    state.contentHeight = isSeparator(index) ? 0.0 : textContent;
    CTextLine* line = newLine();
    std::uint32_t lineStart = 0;

    auto endLine = [&](bool byWrap, double width) {
        line->height = std::ceil(state.contentHeight) + 2 * halfSpacing;
        line->startIndex = std::int32_t(lineStart);
        line->paragraphIndex = index;
        line->baselineShift = state.baselineShift;
        line->width = width;
        if (!state.hasRule) {
            switch (mAlignment) {
            case kLeft:
                line->x = marginLeft;
                break;
            case kRight:
                line->x = mAvailableWidth - 2 * J - marginRight - width;
                break;
            case kJustify:
                line->x = marginLeft;
                if (byWrap && state.spaces > 0)
                    line->justifyExtra = (K - width) / state.spaces;
                break;
            default:
                line->x = (mAvailableWidth - width) * 0.5;
                break;
            }
        }
        paragraph->lines.add(line);
    };
    // Room for the runs a line usually holds, so few lines grow theirs.
    const auto reserveRuns = [&](std::uint32_t at) { line->runs.reserve(std::min<std::uint32_t>(n - at, 40)); };
    reserveRuns(0);
    auto startLine = [&](std::uint32_t at) {
        line = newLine();
        reserveRuns(at);
        lineStart = at;
        const Style style = state.style;
        const std::uint32_t links = state.linkCount;
        state = LineState();
        state.contentHeight = textContent;
        state.style = style;
        state.linkCount = links;
        marks.clear();
    };
    // Adds a run, or ends the line by wrapping: then answers the index the
    // scan goes on at (a new line), else next.
    auto addRun = [&](CTextRun& run, std::uint32_t at, std::uint32_t next, double imageHeight) -> std::uint32_t {
        if (mIsWrapped && state.penX + run.advance > K) {
            if (run.isSpace && !line->runs.empty()) {
                endLine(true, state.rightEdge);
                startLine(at + 1);
                return at + 1;
            }
            if (!marks.empty() && marks.back().runIndex >= 1) {
                // Break at the line's last space: the word after it moves
                // down with the style and links it started with.
                const SpaceMark mark = marks.back();
                line->runs.setSize(mark.runIndex);
                state = mark.before;
                for (std::uint32_t k = paragraph->links.size(); k-- > state.linkCount;) {
                    delete paragraph->links[k];
                    paragraph->links.removeAt(k);
                }
                endLine(true, state.rightEdge);
                startLine(mark.charIndex + 1);
                return mark.charIndex + 1;
            }
        }
        if (run.isSpace)
            marks.push_back({line->runs.size(), at, state});
        if (state.hasRule)
            run.isRule = 1;
        // Copied straight into the line: the array's by-value add went
        // through the stack on every glyph.
        CSmallArray<CTextRun, 1>& runs = line->runs;
        if (runs.size() == runs.capacity())
            runs.reserve(2 * runs.capacity() + 1);
        const std::uint32_t slot = runs.size();
        runs.setSize(slot + 1);
        std::memcpy(static_cast<void*>(&runs[slot]), &run, sizeof(CTextRun));
        if (run.isSpace)
            ++state.spaces;
        state.penX += run.advance;
        state.rightEdge = state.penX + 1;
        if (imageHeight > state.contentHeight) {
            state.contentHeight = imageHeight;
            state.baselineShift = (mFontHeight + imageHeight) * 0.5 - mAscent;
        }
        return next;
    };

    CloseFinder closer;
    std::uint32_t i = 0;
    while (true) {
        if (i >= n) {
            endLine(false, state.penX);
            break;
        }
        const std::uint32_t c = text.at(i);
        if (c == '\n') {
            endLine(false, state.penX);
            startLine(i + 1);
            ++i;
            continue;
        }
        std::uint32_t close = 0;
        if (c == '[' && closer.find(text, i, close)) {
            if (applyStyleTag(text, i + 1, close, state.style)) {
                i = close + 1;
                continue;
            }
            if (spells(text, i + 1, close, "BR")) {
                endLine(false, state.penX);
                startLine(close + 1);
                i = close + 1;
                continue;
            }
            if (close > i + 5 && spells(text, i + 1, i + 5, "IMG=")) {
                CTextStringArray parts, names;
                text.mid(int(i + 5), int(close - i - 5)).split(parts, ':', true, true);
                if (parts.count() > 0)
                    parts[0].split(names, '#', true, true);
                const CTextString setName = names.count() > 0 ? names[0] : CTextString();
                const CTextString imageName = names.count() > 1 ? names[1] : CTextString();
                const CImage* image = names.count() > 0 && mImageLookup ? mImageLookup(setName, imageName) : nullptr;
                if (!image && names.count() > 0 && mOwner)
                    image = mOwner->findTextImage(setName, imageName);
                if (image) {
                    const bool isRule = setName == "is.button" && imageName == "HR";
                    const CImageLayerData* layer = firstLayer(image);
                    const double s = layer ? layer->inverseDensity * J : 0.0;
                    const double w = layer ? truncatedSize(layer->originX, layer->width, s) : 0.0;
                    const double h = layer ? truncatedSize(layer->originY, layer->height, s) : 0.0;
                    CTextRun run;
                    run.colorIndex = state.style.colorIndex();
                    run.image = image;
                    run.isGlyph = 0;
                    run.advance = isRule ? 0.0 : w;
                    run.charIndex = std::int32_t(i);
                    run.yOffset = halfSpacing + roundAway(mAscent - (mFontHeight + h) * 0.5);
                    if (isRule) {
                        run.isRule = 1;
                        state.hasRule = true;
                    }
                    const bool hasLink = parts.count() > 1;
                    if (hasLink) {
                        run.linkIndex = std::int32_t(paragraph->links.size());
                        run.isUnlinked = 0;
                    }
                    const std::uint32_t next = addRun(run, i, close + 1, h);
                    // A wrap that moved the line back leaves the rule and
                    // the link to the rescan.
                    if (next == close + 1) {
                        if (hasLink) {
                            paragraph->links.add(new CTextString(parts[1]));
                            state.linkCount = paragraph->links.size();
                        }
                    }
                    i = next;
                    continue;
                }
            }
        }
        const std::int32_t slot = state.style.fontSlot();
        const CFont* font = mFonts[slot];
        const CImage* glyph = c >= 32 && font ? font->image(c) : nullptr;
        const CImageLayerData* layer = firstLayer(glyph);
        if (!layer) {
            state.rightEdge = state.penX;
            ++i;
            continue;
        }
        const double raw = layer->advance * layer->inverseDensity * J;
        CTextRun run;
        run.colorIndex = state.style.colorIndex();
        run.image = glyph;
        run.fontSlot = std::int16_t(slot);
        run.advance = breakFollows(text, i + 1) ? roundAway(raw) : std::floor(raw);
        run.isSpace = c == ' ' ? 1 : 0;
        run.charIndex = std::int32_t(i);
        run.yOffset = halfSpacing + roundAway(mAscent + (state.style.superscript ? -mFontHeight * 0.5 : 0.0));
        i = addRun(run, i, i + 1, 0.0);
    }
}

} // namespace nrv
