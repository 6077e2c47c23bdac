// The 31 placement attribute handlers: attribute texts become settings of the
// view's area. Words are compared case-sensitively and unknown words fail
// with a keyed error; numbers never fail and fall back to a fixed value.
#include "UI/Views/CViewBasePlacement.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {

// Handler errors carry two places. wordError records this path with the full view name, and thunk
// then passes the result to locateHandlerError with the header path and the line of the handler's
// declaration. An error therefore leads both to the code that rejected the text and to the
// attribute it was meant for.
constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewBasePlacement";
constexpr const char* kHeaderPath = "libnrv/Sources/UI/Views/CViewBasePlacement.h";

// A null value reads as an empty text. The word handlers then report it as an unknown word, while
// the size handlers pass it on to the number parser.
CTextString valueText(CAttrValue* value)
{
    return value ? value->getText() : CTextString();
}

/// "text number": not a number gives the fallback.
double textNumber(CAttrValue* value, double fallback)
{
    // The ok flag separates a real "0" from a text that is no number: "0" gives 0, and only the
    // latter gives the fallback.
    bool ok = false;
    const double v = parseReal(valueText(value), &ok);
    return ok ? v : fallback;
}

/// "typed real": the value's own real conversion, else the fallback.
double typedReal(CAttrValue* value, double fallback)
{
    double v = 0.0;
    return value && value->toReal(v) ? v : fallback;
}

// A null value or one without a boolean conversion counts as false. For "is-hidden" that means
// shown, but for "is-visible" it means hidden, because attrIsVisible inverts the result.
bool boolean(CAttrValue* value)
{
    bool v = false;
    return value && value->toBoolean(v) && v;
}

/// A text ending in "%" as a fraction; false for any other text.
bool percentage(const CTextString& text, double& fraction)
{
    // The empty test must come first, since length() - 1 is unsigned and would wrap on an empty
    // text. The sign has to be the very last character, so "50% " with a trailing blank is no
    // percentage.
    if (text.empty() || text.at(text.length() - 1) != '%')
        return false;
    // "25%" is cut to "25" and gives 0.25. The caller's fraction is written only on this path; for
    // other texts it keeps its old value.
    fraction = parseReal(text.mid(0, int(text.length()) - 1)) / 100.0;
    return true;
}

// __LINE__ is taken here, so word errors share one line number; the message key tells which
// handler refused the text. The text is handed over separately as the argument for the message.
CError* wordError(const char* message, const CTextString& text, const CTextString& fullName)
{
    return addError(nullptr, kSourcePath, __LINE__, fullName, CTextString(message), text);
}

// The argument order also settles NaN: std::max(0.0, NaN) returns its first argument, so NaN
// becomes 0 and does not reach the opacity products.
double clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

// One thunk per handler: the object is the view the table belongs to; an
// error gets the declaring header and the line of the declaration.
template <CError* (CViewBasePlacement::*Handler)(CAttrValue*), int Index>
CError* thunk(CObject* object, CAttrValue* value)
{
    // A value set before init has no area to reach yet; the handler runs
    // again from the queue once the view is placed.
    auto* view = dynamic_cast<CViewBasePlacement*>(object);
    // This test lets the handlers use mArea without checking it. Code that calls a handler
    // directly, not through the table, must make sure that init has created the area.
    if (!view || !view->area())
        return nullptr;
    // The first handler is declared one line below kPlacementHandlersLine, hence the + 1: index 0
    // is that next line, and index 12, attrIsVisible, is 13 lines below the constant.
    return locateHandlerError((view->*Handler)(value), kHeaderPath,
                              CViewBasePlacement::kPlacementHandlersLine + 1 + Index);
}

} // namespace

// The codes go to the area unchanged, and code 9 ("match") is also tested as a plain number in
// attrPlacement and applySize. Renumbering a word means changing those places too.
const CViewBasePlacement::CPlacementWord CViewBasePlacement::kPlacementWords[12] = {
    {"inline", 1},  {"full", 2},           {"top", 3},   {"bottom", 4},      {"left", 5},        {"right", 6},
    {"overlay", 7}, {"window-overlay", 8}, {"match", 9}, {"scroller-h", 10}, {"scroller-v", 11}, {"scroller-p", 12},
};

// The second template argument must equal the handler's position among the header's declarations.
// A handler inserted in the middle shifts the index of each one after it; a wrong index still
// compiles and runs but makes errors point at another declaration.
void CViewBasePlacement::registerHandlers(CClassRecord& record)
{
    using V = CViewBasePlacement;
    // The base registration comes first, so the placement attributes follow those of CObject in
    // the record.
    registerObjectClass(record);
    record.addAttrHandler("alignment-h", &thunk<&V::attrAlignmentH, 0>);
    record.addAttrHandler("alignment-v", &thunk<&V::attrAlignmentV, 1>);
    record.addAttrHandler("compact-width", &thunk<&V::attrCompactWidth, 2>);
    record.addAttrHandler("compact-height", &thunk<&V::attrCompactHeight, 3>);
    record.addAttrHandler("draw-opacity", &thunk<&V::attrDrawOpacity, 4>);
    record.addAttrHandler("inline-alignment-h", &thunk<&V::attrInlineAlignmentH, 5>);
    record.addAttrHandler("inline-alignment-v", &thunk<&V::attrInlineAlignmentV, 6>);
    record.addAttrHandler("inner-border", &thunk<&V::attrInnerBorder, 7>);
    record.addAttrHandler("is-disabled", &thunk<&V::attrIsDisabled, 8>);
    record.addAttrHandler("is-hidden", &thunk<&V::attrIsHidden, 9>);
    record.addAttrHandler("is-inline-vertical", &thunk<&V::attrIsInlineVertical, 10>);
    record.addAttrHandler("is-new-inline-row", &thunk<&V::attrIsNewInlineRow, 11>);
    record.addAttrHandler("is-visible", &thunk<&V::attrIsVisible, 12>);
    record.addAttrHandler("max-width", &thunk<&V::attrMaxWidth, 13>);
    record.addAttrHandler("max-height", &thunk<&V::attrMaxHeight, 14>);
    record.addAttrHandler("min-ratio-x", &thunk<&V::attrMinRatioX, 15>);
    record.addAttrHandler("min-ratio-y", &thunk<&V::attrMinRatioY, 16>);
    record.addAttrHandler("min-width", &thunk<&V::attrMinWidth, 17>);
    record.addAttrHandler("min-height", &thunk<&V::attrMinHeight, 18>);
    record.addAttrHandler("offset-x", &thunk<&V::attrOffsetX, 19>);
    record.addAttrHandler("offset-y", &thunk<&V::attrOffsetY, 20>);
    record.addAttrHandler("opacity", &thunk<&V::attrOpacity, 21>);
    record.addAttrHandler("outer-border", &thunk<&V::attrOuterBorder, 22>);
    record.addAttrHandler("placement", &thunk<&V::attrPlacement, 23>);
    record.addAttrHandler("ratio-x", &thunk<&V::attrRatioX, 24>);
    record.addAttrHandler("ratio-y", &thunk<&V::attrRatioY, 25>);
    record.addAttrHandler("scroller-width", &thunk<&V::attrScrollerWidth, 26>);
    record.addAttrHandler("scroller-height", &thunk<&V::attrScrollerHeight, 27>);
    record.addAttrHandler("spread", &thunk<&V::attrSpread, 28>);
    record.addAttrHandler("width", &thunk<&V::attrWidth, 29>);
    record.addAttrHandler("height", &thunk<&V::attrHeight, 30>);
}

// ---- border syntax ----------------------------------------------------------

void CViewBasePlacement::parseBorder(const CTextString& text, double out[4], bool rounding, bool scaling) const
{
    // Start from zero on all sides, so an empty text yields no border and a leading "*" token adds
    // to 0.
    out[0] = out[1] = out[2] = out[3] = 0.0;
    const std::uint32_t n = text.length();
    std::uint32_t i = 0;
    while (i < n) {
        // Only the blank separates tokens. A tab stays inside its token, where it is neither a
        // side letter nor part of a number, and so ends the parsing as a syntax error.
        while (i < n && text.at(i) == ' ')
            ++i;
        if (i >= n)
            break;
        std::uint32_t end = i;
        while (end < n && text.at(end) != ' ')
            ++end;
        // The add mark and the sides belong to one token and start fresh for the next. "10 *L5" at
        // scale 1 first sets all four sides to 10, then adds 5 to the left one: 15, 10, 10, 10.
        bool add = false;
        bool sides[4] = {false, false, false, false}; // left, top, right, bottom
        bool anySide = false;
        std::uint32_t c = i;
        // The prefix may mix "*" and side letters in any order and may repeat them; the first
        // other character starts the number.
        for (; c < end; ++c) {
            const std::uint32_t ch = text.at(c);
            int side = -1;
            if (ch == '*')
                add = true;
            else if (ch == 'L' || ch == 'l')
                side = 0;
            else if (ch == 'T' || ch == 't')
                side = 1;
            else if (ch == 'R' || ch == 'r')
                side = 2;
            else if (ch == 'B' || ch == 'b')
                side = 3;
            else
                break;
            if (side >= 0)
                sides[side] = anySide = true;
        }
        // A token made of prefix characters alone, such as "LR", has no number and changes
        // nothing.
        if (c < end) {
            std::uint32_t start = c;
            // One leading plus sign is skipped here because the character check below does not
            // accept it.
            if (text.at(start) == '+')
                ++start;
            for (std::uint32_t k = start; k < end; ++k) {
                const std::uint32_t ch = text.at(k);
                if (!((ch >= '0' && ch <= '9') || ch == '-' || ch == '.')) {
                    CTextString line("Invalid border syntax: '");
                    line.append(text);
                    line.appendNarrow("' (2)");
                    logLine(line.toUtf8().c_str(), getFullName());
                    return;
                }
            }
            double v = parseReal(text.mid(int(start), int(end - start)));
            // Scale first, then round, so that the result is a whole number of window pixels: "3"
            // at scale 1.5 becomes 4.5 and then 5. Rounding applies to each token before it is
            // added, so "1 *1" at that scale gives 2 + 2 = 4, not 3.
            if (scaling)
                v *= layoutScale();
            if (rounding)
                v = roundHalfAway(v);
            // Without a side letter the number applies to all four sides; with letters the others
            // keep their value, so "10 LR4" ends as left 4, top 10, right 4, bottom 10 at scale 1.
            for (int s = 0; s < 4; ++s)
                if (!anySide || sides[s])
                    out[s] = add ? out[s] + v : v;
        }
        i = end;
    }
}

// ---- word attributes --------------------------------------------------------

CError* CViewBasePlacement::applyAlignment(CAttrValue* value, int which)
{
    // The parameter which picks the row here, the message in kErrors and the setter in the switch:
    // 0 and 1 are the view's own alignment, 2 and 3 the inline one, horizontal before vertical.
    // All three must keep the same order.
    static const char* const kWords[4][3] = {{"left", "center", "right"},
                                             {"top", "center", "bottom"},
                                             {"left", "center", "right"},
                                             {"top", "center", "bottom"}};
    static const char* const kErrors[4] = {
        "@nrvstr_CViewBasePlacement_attrAlignmentH_InvalidAlignmentH Invalid alignment-h '%1'.",
        "@nrvstr_CViewBasePlacement_attrAlignmentV_InvalidAlignmentV Invalid alignment-v '%1'.",
        "@nrvstr_CViewBasePlacement_attrInlineAlignmentH_InvalidAlignment Invalid inline-alignment-h '%1'.",
        "@nrvstr_CViewBasePlacement_attrInlineAlignmentV_InvalidAlignment Invalid inline-alignment-v '%1'.",
    };
    const CTextString text = valueText(value);
    for (int code = 0; code < 3; ++code) {
        if (text == kWords[which][code]) {
            // The column turns into a signed direction: "left" or "top" is -1, "center" 0, "right"
            // or "bottom" 1. The words in each row must therefore stay in this order.
            const auto a = std::int8_t(code - 1);
            switch (which) {
            case 0:
                mArea->setAlignmentH(a);
                break;
            case 1:
                mArea->setAlignmentV(a);
                break;
            case 2:
                mArea->setInlineAlignmentH(a);
                break;
            default:
                mArea->setInlineAlignmentV(a);
                break;
            }
            return nullptr;
        }
    }
    // No setter has run at this point, so an unknown word leaves the former alignment in force.
    return wordError(kErrors[which], text, getFullName());
}

CError* CViewBasePlacement::attrAlignmentH(CAttrValue* value)
{
    return applyAlignment(value, 0);
}
CError* CViewBasePlacement::attrAlignmentV(CAttrValue* value)
{
    return applyAlignment(value, 1);
}
CError* CViewBasePlacement::attrInlineAlignmentH(CAttrValue* value)
{
    return applyAlignment(value, 2);
}
CError* CViewBasePlacement::attrInlineAlignmentV(CAttrValue* value)
{
    return applyAlignment(value, 3);
}

CError* CViewBasePlacement::attrPlacement(CAttrValue* value)
{
    // A view without a parent has nothing to be placed in; its text is ignored without even
    // checking the word.
    if (!mParentView)
        return nullptr;
    const CTextString text = valueText(value);
    for (const CPlacementWord& w : kPlacementWords) {
        if (!(text == w.word))
            continue;
        if (w.code == 9) {
            // The target's name comes from a second attribute, read at this moment, so
            // "placement-match" has to be set before "placement" becomes "match". This handler
            // does not follow later changes of that name by itself.
            const CTextString matchName = getAttrText(CTextString("placement-match"));
            auto* target = dynamic_cast<CViewBasePlacement*>(findObject(matchName));
            if (!target || !target->area())
                return wordError("@nrvstr_CViewBasePlacement_attrPlacement_InvalidMatch Invalid match '%1'.", matchName,
                                 getFullName());
            // The target is resolved and stored before the code is set, so a failed match returns
            // with the area's former placement untouched.
            mArea->setMatchTarget(target->area());
        }
        mArea->setPlacement(w.code);
        return nullptr;
    }
    return wordError("@nrvstr_CViewBasePlacement_attrPlacement_InvalidPlacement Invalid placement '%1'.", text,
                     getFullName());
}

// ---- sizes ------------------------------------------------------------------

CError* CViewBasePlacement::attrCompactWidth(CAttrValue* value)
{
    const CTextString text = valueText(value);
    // "auto" makes no call at all: a compact width set earlier stays as it is.
    if (!(text == "auto"))
        mArea->setCompactWidth(parseReal(text) * layoutScale());
    return nullptr;
}

CError* CViewBasePlacement::attrCompactHeight(CAttrValue* value)
{
    const CTextString text = valueText(value);
    // As with the width, "auto" keeps the present value, while a number is converted from
    // definition units to window pixels.
    if (!(text == "auto"))
        mArea->setCompactHeight(parseReal(text) * layoutScale());
    return nullptr;
}

// The result depends on the placement the area has now. While it is "match" the text is ignored,
// whereas a size applied before the view became a match has already reached the area. The words
// are tried first, then a percentage, and what remains is taken as a number.
CError* CViewBasePlacement::applySize(CAttrValue* value, bool horizontal)
{
    // A matched view takes its size from the view it matches.
    if (mArea->placement() == 9)
        return nullptr;
    const CTextString text = valueText(value);
    CViewArea& a = *mArea;
    double fraction = 0.0;
    if (text == "full") {
        horizontal ? a.setWidthRatio(1.0) : a.setHeightRatio(1.0);
    } else if (text == "balanced") {
        horizontal ? a.setWidthBalanced() : a.setHeightBalanced();
    } else if (text == "compact") {
        horizontal ? a.setWidthCompact() : a.setHeightCompact();
    } else if (text == "full-compact" || text == "full-simple") {
        // A full size cannot share an inline row: the view docks instead.
        const CTextString placementName("placement");
        // The test reads the attribute's text, not the area's code. A full width docks at the top
        // and a full height at the left. The placement is changed before the size, and an error
        // from that change returns with the size not set.
        if (getAttrText(placementName) == "inline")
            NRV_RETURN_IF_ERROR(setAttrText(placementName, CTextString(horizontal ? "top" : "left"), true));
        if (text == "full-compact")
            horizontal ? a.setWidthFullCompact() : a.setHeightFullCompact();
        else
            horizontal ? a.setWidthFullSimple() : a.setHeightFullSimple();
    } else if (percentage(text, fraction)) {
        // Ratios are fractions and are not multiplied by the layout scale: "50%" passes 0.5.
        horizontal ? a.setWidthRatio(fraction) : a.setHeightRatio(fraction);
    } else {
        // Plain numbers are definition units: "120" at a layout scale of 1.5 becomes a fixed size
        // of 180 pixels.
        const double v = parseReal(text) * layoutScale();
        horizontal ? a.setWidthFixed(v) : a.setHeightFixed(v);
    }
    return nullptr;
}

CError* CViewBasePlacement::attrWidth(CAttrValue* value)
{
    return applySize(value, true);
}
CError* CViewBasePlacement::attrHeight(CAttrValue* value)
{
    return applySize(value, false);
}

// Minimum sizes know only "balanced" and "compact" as words. Another word, such as "full", goes on
// to the number parser and raises no error. Unlike applySize, this also runs for a matched view.
CError* CViewBasePlacement::applyMinSize(CAttrValue* value, bool horizontal)
{
    const CTextString text = valueText(value);
    CViewArea& a = *mArea;
    double fraction = 0.0;
    if (text == "balanced")
        horizontal ? a.setMinWidthBalanced() : a.setMinHeightBalanced();
    else if (text == "compact")
        horizontal ? a.setMinWidthCompact() : a.setMinHeightCompact();
    else if (percentage(text, fraction))
        horizontal ? a.setMinWidthRatio(fraction) : a.setMinHeightRatio(fraction);
    else
        horizontal ? a.setMinWidth(parseReal(text) * layoutScale()) : a.setMinHeight(parseReal(text) * layoutScale());
    return nullptr;
}

// Maximum sizes have no words at all: a text is either a percentage, kept as an unscaled fraction,
// or a number in definition units.
CError* CViewBasePlacement::applyMaxSize(CAttrValue* value, bool horizontal)
{
    const CTextString text = valueText(value);
    CViewArea& a = *mArea;
    double fraction = 0.0;
    if (percentage(text, fraction))
        horizontal ? a.setMaxWidthRatio(fraction) : a.setMaxHeightRatio(fraction);
    else
        horizontal ? a.setMaxWidth(parseReal(text) * layoutScale()) : a.setMaxHeight(parseReal(text) * layoutScale());
    return nullptr;
}

CError* CViewBasePlacement::attrMinWidth(CAttrValue* value)
{
    return applyMinSize(value, true);
}
CError* CViewBasePlacement::attrMinHeight(CAttrValue* value)
{
    return applyMinSize(value, false);
}
CError* CViewBasePlacement::attrMaxWidth(CAttrValue* value)
{
    return applyMaxSize(value, true);
}
CError* CViewBasePlacement::attrMaxHeight(CAttrValue* value)
{
    return applyMaxSize(value, false);
}

CError* CViewBasePlacement::attrScrollerWidth(CAttrValue* value)
{
    // The value's own real conversion is used here, not its text; a null value or one that cannot
    // convert gives a width of 0.
    mArea->setScrollerWidth(typedReal(value, 0.0) * layoutScale());
    return nullptr;
}

CError* CViewBasePlacement::attrScrollerHeight(CAttrValue* value)
{
    mArea->setScrollerHeight(typedReal(value, 0.0) * layoutScale());
    return nullptr;
}

// ---- borders ----------------------------------------------------------------

CError* CViewBasePlacement::attrInnerBorder(CAttrValue* value)
{
    double b[4];
    // Inner borders are neither rounded nor scaled, so the area receives the numbers as written.
    // The array order is left, top, right, bottom, which differs from the order of the calls
    // below.
    parseBorder(valueText(value), b, false, false);
    mArea->setInnerBorderRight(b[2]);
    mArea->setInnerBorderLeft(b[0]);
    mArea->setInnerBorderBottom(b[3]);
    mArea->setInnerBorderTop(b[1]);
    return nullptr;
}

CError* CViewBasePlacement::attrOuterBorder(CAttrValue* value)
{
    double b[4];
    // Outer borders are scaled and rounded to whole pixels, unlike the inner ones: "3" at scale
    // 1.5 reaches the area as 5.
    parseBorder(valueText(value), b, true, true);
    mArea->setOuterBorderRight(b[2]);
    mArea->setOuterBorderBottom(b[3]);
    mArea->setOuterBorderLeft(b[0]);
    mArea->setOuterBorderTop(b[1]);
    return nullptr;
}

CError* CViewBasePlacement::attrSpread(CAttrValue* value)
{
    double b[4];
    // The spread is scaled but keeps its fraction: "3" at scale 1.5 stays 4.5.
    parseBorder(valueText(value), b, false, true);
    mArea->setSpreadLeft(b[0]);
    mArea->setSpreadRight(b[2]);
    mArea->setSpreadTop(b[1]);
    mArea->setSpreadBottom(b[3]);
    return nullptr;
}

// ---- plain values -----------------------------------------------------------

CError* CViewBasePlacement::attrDrawOpacity(CAttrValue* value)
{
    // A text that is no number means fully opaque. The range is limited before the setter sees the
    // value, so "1.7" is stored as 1 and setting it again counts as no change.
    setDrawOpacity(clamp01(textNumber(value, 1.0)));
    return nullptr;
}

CError* CViewBasePlacement::attrOpacity(CAttrValue* value)
{
    const CTextString text = valueText(value);
    double v = 0.0;
    // Unlike "draw-opacity", this attribute accepts both forms: "40%" and "0.4" mean the same, and
    // "150%" is cut from 1.5 to 1.
    if (!percentage(text, v))
        v = parseReal(text);
    setOpacity(clamp01(v));
    return nullptr;
}

CError* CViewBasePlacement::attrMinRatioX(CAttrValue* value)
{
    // The fallback is a small positive number, not 0, and applies to a null value as well as to
    // one that cannot convert.
    mArea->setMinRatioX(typedReal(value, 0.0001));
    return nullptr;
}

CError* CViewBasePlacement::attrMinRatioY(CAttrValue* value)
{
    mArea->setMinRatioY(typedReal(value, 0.0001));
    return nullptr;
}

CError* CViewBasePlacement::attrOffsetX(CAttrValue* value)
{
    // Offsets go to the area without the layout scale, in contrast to the scroller sizes.
    mArea->setOffsetX(typedReal(value, 0.0));
    return nullptr;
}

CError* CViewBasePlacement::attrOffsetY(CAttrValue* value)
{
    mArea->setOffsetY(typedReal(value, 0.0));
    return nullptr;
}

CError* CViewBasePlacement::attrRatioX(CAttrValue* value)
{
    // Read from the text, with 1 as the fallback; the minimum ratios above use the typed
    // conversion and another fallback.
    mArea->setRatioX(textNumber(value, 1.0));
    return nullptr;
}

CError* CViewBasePlacement::attrRatioY(CAttrValue* value)
{
    mArea->setRatioY(textNumber(value, 1.0));
    return nullptr;
}

// ---- flags ------------------------------------------------------------------

CError* CViewBasePlacement::attrIsDisabled(CAttrValue* value)
{
    // setDisabled is virtual, so a derived view's reaction runs inside this call and its error
    // becomes the handler's.
    NRV_RETURN_IF_ERROR(setDisabled(boolean(value)));
    return nullptr;
}

CError* CViewBasePlacement::attrIsHidden(CAttrValue* value)
{
    const bool hidden = boolean(value);
    // Setting the state the area already has ends here, without a redraw mark and without forcing
    // an update.
    if (hidden == !mArea->shown())
        return nullptr;
    // The sector map joins with the rendering pass; until then a hidden
    // view only leaves the layout. Its rectangle is redrawn either way: a
    // view shown draws there, one hidden leaves what lies below.
    if (hidden)
        invalidate();
    // The two marks sit on either side of this call so that invalidate() runs while the area
    // still, or already, counts as shown.
    mArea->setVisible(!hidden);
    if (!hidden)
        invalidate();
    // By default the change takes effect before the handler returns. With "is-weak-hide" set, the
    // area updates stay pending, which saves a full update for each view when many are switched
    // together.
    if (!getAttrBool(CTextString("is-weak-hide")))
        NRV_RETURN_IF_ERROR(updateNow());
    return nullptr;
}

CError* CViewBasePlacement::attrIsVisible(CAttrValue* value)
{
    // The inverse is written to the "is-hidden" attribute and not to the area, so the two
    // attributes cannot drift apart here and attrIsHidden remains the one place that does the
    // work.
    NRV_RETURN_IF_ERROR(setAttrInt(CTextString("is-hidden"), boolean(value) ? 0 : 1));
    return nullptr;
}

CError* CViewBasePlacement::attrIsInlineVertical(CAttrValue* value)
{
    mArea->setInlineVertical(boolean(value));
    return nullptr;
}

CError* CViewBasePlacement::attrIsNewInlineRow(CAttrValue* value)
{
    mArea->setNewInlineRow(boolean(value));
    return nullptr;
}

} // namespace nrv
