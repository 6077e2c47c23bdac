// The layout of one paragraph: the mark-up scan, runs, wrapping at spaces
// and the horizontal placement of every line.
#include "Graphics/CFont.h"
#include "UI/Text/CTextWrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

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

// A style tag's effect on the state; false for any other tag text. Read
// by length and letters: tags are a good share of a list item's text.
bool applyStyleTag(const CTextString& text, std::uint32_t from, std::uint32_t to, Style& style)
{
    std::uint32_t k = from;
    const bool off = k < to && text.at(k) == '/';
    if (off)
        ++k;
    const std::uint32_t length = to - k;
    bool* flag = nullptr;
    if (length == 1) {
        const std::uint32_t c = text.at(k);
        flag = c == 'B' ? &style.bold : (c == 'I' ? &style.italic : nullptr);
    } else if (length == 2 && text.at(k) == 'C') {
        const std::uint32_t c = text.at(k + 1);
        flag = c == '1' ? &style.colour1 : (c == '2' ? &style.colour2 : nullptr);
    } else if (length == 3 && spells(text, k, to, "SUP")) {
        flag = &style.superscript;
    }
    if (!flag)
        return false;
    *flag = !off;
    return true;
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

bool breakFollows(const CTextString& text, std::uint32_t next, std::uint32_t n)
{
    if (next >= n)
        return true;
    const std::uint32_t d = text.at(next);
    if (d == '\n')
        return true;
    return d == '[' && next + 3 < n && spells(text, next + 1, next + 4, "BR]");
}

// The scan state of the line being built that changes only at tags and
// images; the pen, the right edge and the space count, which change with
// every glyph, are kept apart. A space copies both: copying a record just
// written field by field, as one block, made the processor wait for the
// writes at every space.
struct LineState {
    double contentHeight = 0.0;
    double baselineShift = 0.0;
    bool hasRule = false;
    Style style;
    std::uint32_t linkCount = 0;
};

struct Pen {
    double x = 0.0;
    double rightEdge = 0.0;
    std::int32_t spaces = 0;
};

// Only the line's last space can take a wrap: the line restarts behind it.
struct SpaceMark {
    bool valid = false;
    std::uint32_t runIndex = 0;
    std::uint32_t charIndex = 0;
    double penX = 0.0;
    double rightEdge = 0.0;
    std::int32_t spaces = 0;
    LineState before;
};

// What a glyph of a code below 128 lays out as in one font slot during one
// pass: its image (null: no run) and its two advances. The font's table, the
// image's first layer and the scaling were read for every glyph before; a
// pass now reads them once per code. Stamped with the pass, so fonts edited
// between passes are read again.
struct GlyphEntry {
    const CImage* image;
    double floorAdvance;
    double roundAdvance;
    std::int32_t floorWhole; ///< the advances as stored, when whole is set
    std::int32_t roundWhole;
    std::uint32_t stamp;
    bool whole;
};

struct GlyphCache {
    static constexpr std::uint32_t kCodes = 128;
    GlyphEntry entries[CTextWrapper::kFontSlots][kCodes];
    std::uint32_t stamp = 0;

    void beginPass()
    {
        if (++stamp == 0) {
            for (auto& slot : entries)
                for (GlyphEntry& e : slot)
                    e.stamp = 0;
            stamp = 1;
        }
    }
};

// One per thread: a wrapper lays out on the thread that queries it, and a
// thread runs one pass at a time. On the heap, made by the thread's first
// pass: held in the module's thread-local block it took 25 KB of every
// thread that touches any of the module's thread-locals (audio and
// hand-over threads that never lay text out among them), a block the
// loader allocates and zeroes for each, page after page.
GlyphCache& glyphCache()
{
    thread_local std::unique_ptr<GlyphCache> cache;
    if (!cache)
        cache = std::make_unique<GlyphCache>();
    return *cache;
}

// Whether an advance is stored as a whole int32 (exactly, -0 included).
bool wholeAdvance(double v, std::int32_t& out)
{
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return false;
    const auto a = std::int32_t(v);
    if (double(a) != v || (a == 0 && std::signbit(v)))
        return false;
    out = a;
    return true;
}

void measureGlyph(const CFont* font, std::uint32_t c, double J, GlyphEntry& out)
{
    out.image = nullptr;
    out.floorAdvance = out.roundAdvance = 0.0;
    out.floorWhole = out.roundWhole = 0;
    out.whole = true;
    const CImage* glyph = c >= 32 && font ? font->image(c) : nullptr;
    const CImageLayerData* layer = firstLayer(glyph);
    if (!layer)
        return;
    const double raw = layer->advance * layer->inverseDensity * J;
    out.image = glyph;
    out.floorAdvance = std::floor(raw);
    out.roundAdvance = roundAway(raw);
    out.whole = wholeAdvance(out.floorAdvance, out.floorWhole) && wholeAdvance(out.roundAdvance, out.roundWhole);
}

// The paragraph's run arrays and where the line being built begins in them.
struct RunStore {
    CSmallArray<CTextRunList::Glyph, 1>& glyphs;
    CSmallArray<CTextRunList::Span, 1>& spans;
    std::uint32_t firstGlyph = 0;
    std::uint32_t firstSpan = 0;
    bool empty() const { return glyphs.size() == firstGlyph; }
};

// Opens the span of glyphs in a style from character at, unless the line's
// last span is in that style and ends just before at (a tag that changed
// nothing drawn keeps a span going).
void openStyleSpan(RunStore& runs, const CTextRunList::Span& style, std::uint32_t at)
{
    const CTextRunList::Span* last = runs.spans.size() == runs.firstSpan ? nullptr : &runs.spans[runs.spans.size() - 1];
    if (last && last->isGlyph && last->fontSlot == style.fontSlot && last->colorIndex == style.colorIndex &&
        last->yOffset == style.yOffset && last->isRule == style.isRule && last->advance == 0.0 &&
        last->firstChar + std::int32_t(runs.glyphs.size() - last->first) == std::int32_t(at))
        return;
    // Field by field into its slot: a style just built on the stack and
    // copied as a block was read back before its writes had landed.
    CSmallArray<CTextRunList::Span, 1>& spans = runs.spans;
    const std::uint32_t k = spans.size();
    if (k == spans.capacity())
        spans.reserve(2 * k + 1);
    spans.setSize(k + 1);
    CTextRunList::Span& added = spans[k];
    added.yOffset = style.yOffset;
    added.advance = 0.0;
    added.colorIndex = style.colorIndex;
    added.linkIndex = -1;
    added.first = runs.glyphs.size();
    added.firstChar = std::int32_t(at);
    added.fontSlot = style.fontSlot;
    added.isUnlinked = 1;
    added.isGlyph = 1;
    added.isRule = style.isRule;
}

// What the short loop over plain glyphs reads.
struct PlainScan {
    const unsigned char* chars;
    std::uint32_t n;
    const CTextString* text;
    GlyphCache* cache;
    const CFont* const* fonts; ///< the five style slots
    double J;
    std::uint32_t stamp;
    bool wrapped;
    double K;
    double plainOffset; ///< a glyph's y offset, and a superscript one's
    double raisedOffset;
};

// Lays out plain glyphs from i (8-bit text, codes below 128) and the style
// tags among them with the pen in registers. Stops before anything else
// (other tags, breaks, a glyph that would wrap, an advance that is no whole
// int32); answers where it stopped. A style tag changes state.style, the
// space mark's copy of the state taken first. Kept out of line: inlined
// into the general steps, its pen went back to the stack at every glyph.
[[gnu::noinline]] std::uint32_t scanPlainGlyphs(const PlainScan& in, LineState& state, std::uint32_t i, Pen& pen,
                                                SpaceMark& mark, bool& markNeedsState, bool& spanOpen, RunStore& runs)
{
    CTextRunList::Span style;
    GlyphEntry* row = nullptr;
    const CFont* font = nullptr;
    const auto takeStyle = [&]() {
        const std::int32_t slot = state.style.fontSlot();
        row = in.cache->entries[slot];
        font = in.fonts[slot];
        style.fontSlot = std::int16_t(slot);
        style.colorIndex = state.style.colorIndex();
        style.yOffset = state.style.superscript ? in.raisedOffset : in.plainOffset;
        style.isRule = state.hasRule ? 1 : 0;
    };
    takeStyle();
    double x = pen.x;
    double edge = pen.rightEdge;
    std::int32_t spaces = pen.spaces;
    // The inputs and the run array's fields in locals: with the runs
    // written through a pointer, they would be read again after every run.
    const std::uint32_t n = in.n;
    const unsigned char* const chars = in.chars;
    const std::uint32_t stamp = in.stamp;
    const bool wrapped = in.wrapped;
    const double K = in.K;
    CSmallArray<CTextRunList::Glyph, 1>& glyphs = runs.glyphs;
    CTextRunList::Glyph* data = glyphs.data();
    std::uint32_t count = glyphs.size();
    std::uint32_t capacity = glyphs.capacity();
    std::uint32_t span = runs.spans.size() - 1;
    while (i < n) {
        const std::uint32_t c = chars[i];
        if (c >= GlyphCache::kCodes || c == '\n')
            break;
        if (c == '[') {
            // A style tag spelled here (its ']' the first after the '[');
            // anything else for the general steps.
            std::uint32_t close = i + 1;
            while (close < n && close < i + 6 && chars[close] != ']')
                ++close;
            if (close >= n || chars[close] != ']')
                break;
            // The mark takes the state first (unchanged when this is no
            // style tag); the tag then sets its flag in place: set on a copy
            // and copied back, the flag was read before its write landed.
            if (markNeedsState) {
                mark.before = state;
                markNeedsState = false;
            }
            if (!applyStyleTag(*in.text, i + 1, close, state.style))
                break;
            takeStyle();
            spanOpen = false;
            i = close + 1;
            continue;
        }
        GlyphEntry& e = row[c];
        if (e.stamp != stamp) {
            measureGlyph(font, c, in.J, e);
            e.stamp = stamp;
        }
        if (!e.image) {
            edge = x;
            spanOpen = false;
            ++i;
            continue;
        }
        if (!e.whole)
            break;
        const std::uint32_t d = i + 1 < n ? chars[i + 1] : '\n';
        const bool rounded = d == '\n' || (d == '[' && breakFollows(*in.text, i + 1, n));
        const double advance = rounded ? e.roundAdvance : e.floorAdvance;
        if (wrapped && x + advance > K)
            break;
        const bool isSpace = c == ' ';
        if (isSpace) {
            mark.valid = true;
            mark.runIndex = count;
            mark.charIndex = i;
            mark.penX = x;
            mark.rightEdge = edge;
            mark.spaces = spaces;
            markNeedsState = true;
            ++spaces;
        }
        if (!spanOpen) {
            glyphs.setSize(count);
            openStyleSpan(runs, style, i);
            span = runs.spans.size() - 1;
            spanOpen = true;
        }
        if (count == capacity) {
            glyphs.setSize(count);
            glyphs.reserve(2 * count + 1);
            data = glyphs.data();
            capacity = glyphs.capacity();
        }
        CTextRunList::Glyph& g = data[count++];
        g.image = e.image;
        g.advance = rounded ? e.roundWhole : e.floorWhole;
        g.span = span;
        g.isSpace = isSpace ? 1u : 0u;
        x += advance;
        edge = x + 1;
        ++i;
    }
    glyphs.setSize(count);
    pen.x = x;
    pen.rightEdge = edge;
    pen.spaces = spaces;
    return i;
}

} // namespace

void CTextWrapper::beginLayoutPass()
{
    glyphCache().beginPass();
}

void CTextWrapper::layoutParagraph(std::int32_t index)
{
    CTextParagraph* paragraph = mutableParagraph(index);
    if (!paragraph)
        return;
    paragraph->clearLinks();
    mPositionsDirty = true;
    const double J = mScale;
    const double K = mAvailableWidth - marginLeft - marginRight;
    if (mIsWrapped && K < 1) {
        paragraph->clearLines();
        paragraph->runGlyphs.clear();
        paragraph->runSpans.clear();
        return;
    }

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
    const double plainOffset = halfSpacing + roundAway(mAscent);
    const double raisedOffset = halfSpacing + roundAway(mAscent - mFontHeight * 0.5);
    GlyphCache& cache = glyphCache();
    const std::uint32_t stamp = cache.stamp;

    // The earlier layout's lines are filled again in order (a relayout of an
    // unchanged width allocates nothing); those left over go at the end.
    CSmallArray<CTextLine*, 3>& lines = paragraph->lines;
    std::uint32_t used = 0;
    CTextLine* line = nullptr;
    paragraph->runGlyphs.clear();
    paragraph->runSpans.clear();
    // Every character makes at most one run (a wrap drops the runs it moves
    // down before the rescan): room for all at once.
    paragraph->runGlyphs.reserve(n);
    paragraph->runSpans.reserve(std::min<std::uint32_t>(n, 16));
    RunStore store{paragraph->runGlyphs, paragraph->runSpans};
    RunStore* runs = &store;
    std::uint32_t lineStart = 0;
    LineState state;
    Pen pen;
    SpaceMark mark;
    // A space leaves the state to be copied into its mark until the state
    // first changes: copied at the space, the record just written by a tag
    // was read back at once as a block, and the processor waited for the
    // writes at nearly every space.
    bool markNeedsState = false;
    const auto saveMarkState = [&]() {
        if (markNeedsState) {
            mark.before = state;
            markNeedsState = false;
        }
    };
    // The style of the glyphs being added, and whether the line's last span
    // already holds it.
    std::int32_t slot = CTextWrapper::kRegular;
    std::int32_t colour = 0;
    double glyphOffset = plainOffset;
    bool spanOpen = false;
    const auto styleChanged = [&]() {
        slot = state.style.fontSlot();
        colour = state.style.colorIndex();
        glyphOffset = state.style.superscript ? raisedOffset : plainOffset;
        spanOpen = false;
    };

    const auto startLine = [&](std::uint32_t at) {
        if (used < lines.size()) {
            line = lines[used];
            line->height = 0.0;
            line->next = line->prev = nullptr;
            line->startIndex = line->paragraphIndex = 0;
            line->x = line->y = line->baselineShift = line->width = line->justifyExtra = 0.0;
        } else {
            line = new CTextLine();
            lines.add(line);
        }
        store.firstGlyph = store.glyphs.size();
        store.firstSpan = store.spans.size();
        lineStart = at;
        const Style style = state.style;
        const std::uint32_t links = state.linkCount;
        state = LineState();
        pen = Pen();
        state.contentHeight = textContent;
        state.style = style;
        state.linkCount = links;
        mark.valid = false;
        markNeedsState = false;
        spanOpen = false;
    };
    const auto endLine = [&](bool byWrap, double width) {
        line->height = std::ceil(state.contentHeight) + 2 * halfSpacing;
        line->startIndex = std::int32_t(lineStart);
        line->paragraphIndex = index;
        line->baselineShift = state.baselineShift;
        line->width = width;
        // The arrays may still grow: the addresses are set at the end.
        line->runs.assign(nullptr, store.firstGlyph, store.glyphs.size() - store.firstGlyph, nullptr, store.firstSpan,
                          store.spans.size() - store.firstSpan);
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
                if (byWrap && pen.spaces > 0)
                    line->justifyExtra = (K - width) / pen.spaces;
                break;
            default:
                line->x = (mAvailableWidth - width) * 0.5;
                break;
            }
        }
        ++used;
    };
    // The wrap test before a run of the given advance is added: 0 when the
    // run goes on this line, else the index the scan goes on at (a new line).
    const auto wrapBefore = [&](double advance, bool isSpace, std::uint32_t at) -> std::uint32_t {
        if (!(mIsWrapped && pen.x + advance > K))
            return 0;
        if (isSpace && !runs->empty()) {
            endLine(true, pen.rightEdge);
            startLine(at + 1);
            return at + 1;
        }
        if (mark.valid && mark.runIndex >= store.firstGlyph + 1) {
            // Break at the line's last space: the word after it moves down
            // with the style and links it started with.
            const std::uint32_t cut = mark.runIndex;
            const std::uint32_t restart = mark.charIndex + 1;
            runs->glyphs.setSize(cut);
            while (runs->spans.size() > store.firstSpan && runs->spans[runs->spans.size() - 1].first >= cut)
                runs->spans.setSize(runs->spans.size() - 1);
            if (!markNeedsState)
                state = mark.before;
            markNeedsState = false;
            pen.x = mark.penX;
            pen.rightEdge = mark.rightEdge;
            pen.spaces = mark.spaces;
            for (std::uint32_t k = paragraph->links.size(); k-- > state.linkCount;) {
                delete paragraph->links[k];
                paragraph->links.removeAt(k);
            }
            styleChanged();
            endLine(true, pen.rightEdge);
            startLine(restart);
            return restart;
        }
        return 0;
    };
    const auto openSpan = [&](const CTextRunList::Span& span, std::uint32_t at) {
        CSmallArray<CTextRunList::Span, 1>& spans = runs->spans;
        spans.add(span);
        CTextRunList::Span& added = spans[spans.size() - 1];
        added.first = runs->glyphs.size();
        added.firstChar = std::int32_t(at);
    };
    // Appends a run to the line's last span (written in place). An advance
    // that is no whole int32 moves the run into a span of its own.
    const auto addGlyph = [&](const CImage* image, double advance, std::uint32_t at, bool isSpace) {
        CSmallArray<CTextRunList::Glyph, 1>& glyphs = runs->glyphs;
        const std::uint32_t k = glyphs.size();
        std::int32_t whole = 0;
        if (!wholeAdvance(advance, whole)) {
            if (runs->spans[runs->spans.size() - 1].first != k)
                openSpan(runs->spans[runs->spans.size() - 1], at);
            runs->spans[runs->spans.size() - 1].advance = advance;
            whole = CTextRunList::kAdvanceInSpan;
            spanOpen = false;
        }
        if (k == glyphs.capacity())
            glyphs.reserve(2 * k + 1);
        glyphs.setSize(k + 1);
        CTextRunList::Glyph& g = glyphs[k];
        g.image = image;
        g.advance = whole;
        g.span = runs->spans.size() - 1;
        g.isSpace = isSpace ? 1u : 0u;
        pen.x += advance;
        pen.rightEdge = pen.x + 1;
    };

    const auto glyphStyle = [&]() {
        CTextRunList::Span span;
        span.colorIndex = colour;
        span.fontSlot = std::int16_t(slot);
        span.yOffset = glyphOffset;
        span.isRule = state.hasRule ? 1 : 0;
        return span;
    };
    const auto openGlyphSpan = [&](std::uint32_t at) {
        openStyleSpan(*runs, glyphStyle(), at);
        spanOpen = true;
    };

    state.contentHeight = isSeparator(index) ? 0.0 : textContent;
    const double firstContent = state.contentHeight;
    startLine(0);
    state.contentHeight = firstContent;
    styleChanged();

    // Plain glyphs of one style (8-bit text, codes below 128, no tag or
    // break) take the short loop below with the pen in registers; it stops
    // before anything else, the general steps after it included a glyph
    // that would wrap.
    const unsigned char* narrow = text.isWide() ? nullptr : reinterpret_cast<const unsigned char*>(text.narrowChars());
    const PlainScan scan{narrow, n, &text, &cache, mFonts, J, stamp, mIsWrapped, K, plainOffset, raisedOffset};
    CloseFinder closer;
    std::uint32_t i = 0;
    while (true) {
        if (narrow && !(state.contentHeight < 0.0)) {
            i = scanPlainGlyphs(scan, state, i, pen, mark, markNeedsState, spanOpen, *runs);
            slot = state.style.fontSlot();
            colour = state.style.colorIndex();
            glyphOffset = state.style.superscript ? raisedOffset : plainOffset;
        }
        if (i >= n) {
            endLine(false, pen.x);
            break;
        }
        const std::uint32_t c = text.at(i);
        if (c == '\n') {
            endLine(false, pen.x);
            startLine(i + 1);
            ++i;
            continue;
        }
        std::uint32_t close = 0;
        if (c == '[' && closer.find(text, i, close)) {
            saveMarkState();
            if (applyStyleTag(text, i + 1, close, state.style)) {
                styleChanged();
                i = close + 1;
                continue;
            }
            if (spells(text, i + 1, close, "BR")) {
                endLine(false, pen.x);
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
                    const double advance = isRule ? 0.0 : w;
                    saveMarkState();
                    if (isRule)
                        state.hasRule = true;
                    if (const std::uint32_t next = wrapBefore(advance, false, i)) {
                        // The line moved back: the rescan meets the image
                        // (and its rule and link) again.
                        i = next;
                        continue;
                    }
                    CTextRunList::Span span;
                    span.colorIndex = colour;
                    span.isGlyph = 0;
                    span.isRule = state.hasRule ? 1 : 0;
                    span.yOffset = halfSpacing + roundAway(mAscent - (mFontHeight + h) * 0.5);
                    if (parts.count() > 1) {
                        span.linkIndex = std::int32_t(paragraph->links.size());
                        span.isUnlinked = 0;
                        paragraph->links.add(new CTextString(parts[1]));
                        state.linkCount = paragraph->links.size();
                    }
                    openSpan(span, i);
                    spanOpen = false;
                    addGlyph(image, advance, i, false);
                    if (h > state.contentHeight) {
                        state.contentHeight = h;
                        state.baselineShift = (mFontHeight + h) * 0.5 - mAscent;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        GlyphEntry measured;
        const GlyphEntry* entry = &measured;
        if (c < GlyphCache::kCodes) {
            GlyphEntry& cached = cache.entries[slot][c];
            if (cached.stamp != stamp) {
                measureGlyph(mFonts[slot], c, J, cached);
                cached.stamp = stamp;
            }
            entry = &cached;
        } else {
            measureGlyph(mFonts[slot], c, J, measured);
        }
        if (!entry->image) {
            pen.rightEdge = pen.x;
            spanOpen = false;
            ++i;
            continue;
        }
        const double advance = breakFollows(text, i + 1, n) ? entry->roundAdvance : entry->floorAdvance;
        const bool isSpace = c == ' ';
        if (const std::uint32_t next = wrapBefore(advance, isSpace, i)) {
            i = next;
            continue;
        }
        if (isSpace) {
            mark.valid = true;
            mark.runIndex = runs->glyphs.size();
            mark.charIndex = i;
            mark.penX = pen.x;
            mark.rightEdge = pen.rightEdge;
            mark.spaces = pen.spaces;
            markNeedsState = true;
            ++pen.spaces;
        }
        if (!spanOpen)
            openGlyphSpan(i);
        addGlyph(entry->image, advance, i, isSpace);
        // A glyph counts as an image 0 px high: it only lifts a content
        // height below 0 (fonts with negative metrics).
        if (state.contentHeight < 0.0) {
            saveMarkState();
            state.contentHeight = 0.0;
            state.baselineShift = mFontHeight * 0.5 - mAscent;
        }
        ++i;
    }
    for (std::uint32_t k = used; k < lines.size(); ++k)
        delete lines[k];
    lines.setSize(used);
    for (CTextLine* done : lines)
        done->runs.rebase(paragraph->runGlyphs.data(), paragraph->runSpans.data());
}

} // namespace nrv
