// Colour names resolved once per change into links to palette colours.
#include "UI/Views/CViewColorTable.h"

#include "Core/CDebugLog.h"
#include "Graphics/CPalette.h"
#include "UI/Views/CViewColorSource.h"

#include <chrono>
#include <cstdio>

namespace nrv {

namespace {

double secondsNow()
{
    using namespace std::chrono;
    // The steady clock counts from an arbitrary start, so this value serves to compare moments
    // within one run and is no time of day.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CViewColorTable::CViewColorTable(const CTextString& ownerName)
    : mDisabledColorName("Disabled"), mDisabledTextColorName("DisabledText"), mOwnerName(ownerName)
{
    // Row 0 must exist before anything is prepared: mSelectedRow starts at 0, and rows are only
    // ever appended, so the selected index stays valid from here on.
    selectRow(CTextString());
    setColorName(0, CTextString());
    setSlotName(0, CTextString());
}

void CViewColorTable::setName(const CTextString& name)
{
    if (name == mName)
        return;
    mName.assign(name);
    mIsDirty = true;
}

void CViewColorTable::selectRow(const CTextString& rowName)
{
    for (std::uint32_t i = 0; i < mRowNames.count(); ++i)
        if (mRowNames[i] == rowName) {
            mSelectedRow = std::int32_t(i);
            return;
        }
    // A new name takes the next index and leaves earlier rows where they are. The table becomes
    // dirty because the prepared lists hold no entries for this row yet.
    mRowNames.add(rowName);
    mSelectedRow = std::int32_t(mRowNames.count() - 1);
    mIsDirty = true;
}

// Works on either name list and reports through the caller's flag. Growth alone sets the flag,
// even when the stored name is empty, because the list's length is the row stride of the prepared
// colours. An unchanged name leaves the flag as it was, so repeating a call costs no rebuild.
void CViewColorTable::setListName(CTextStringArray& list, std::uint32_t index, const CTextString& name, bool& dirty)
{
    if (index >= list.count()) {
        while (list.count() <= index)
            list.add(CTextString());
        dirty = true;
    }
    if (!(list[index] == name)) {
        list.get(index).assign(name);
        dirty = true;
    }
}

void CViewColorTable::setColorName(std::uint32_t index, const CTextString& name)
{
    setListName(mColorNames, index, name, mIsDirty);
}

void CViewColorTable::setSlotName(std::uint32_t index, const CTextString& name)
{
    setListName(mSlotNames, index, name, mIsDirty);
}

void CViewColorTable::setDisabledColorNames(const CTextString& name)
{
    // One name replaces both defaults, so disabled text and other disabled drawing then share a
    // colour.
    mDisabledColorName.assign(name);
    mDisabledTextColorName.assign(name);
    mIsDirty = true;
}

void CViewColorTable::setPalette(const CPalette* palette)
{
    if (palette == mPalette)
        return;
    mPalette = palette;
    mIsDirty = true;
}

void CViewColorTable::setDynamicPalette(CViewColorSource* palette)
{
    if (palette == mDynamicPalette)
        return;
    mDynamicPalette = palette;
    mIsDirty = true;
}

void CViewColorTable::setRawColor(std::uint32_t index, const CColor* color)
{
    // Gaps are filled with nulls, which the getters turn into the default colour. Only the pointer
    // is kept, so the colour must outlive its use here.
    while (mRawColors.size() <= index)
        mRawColors.add(nullptr);
    mRawColors[index] = color;
    mIsDirty = true;
}

void CViewColorTable::setGradientPhase(double phase)
{
    if (phase == mGradientPhase)
        return;
    mGradientPhase = phase;
    mIsDirty = true;
}

const CColor& CViewColorTable::defaultColor() const
{
    // Without a palette there is still a colour to draw with (never a null).
    static const CColor kNeutral;
    if (mPalette)
        return mPalette->defaultColor;
    return mDynamicPalette ? mDynamicPalette->defaultViewColor() : kNeutral;
}

// Builds the palette key from table name, colour name and row name. With the table "Button",
// "Text" in row "Hover" gives "ButtonText_Hover", and in the unnamed row "ButtonText". A leading
// slash drops the table name: "/Accent" in row "Hover" gives "Accent_Hover".
CTextString CViewColorTable::key(const CTextString& colorName, std::uint32_t row) const
{
    CTextString k;
    if (!colorName.empty() && colorName.at(0) == '/') {
        k = colorName.mid(1);
    } else {
        k.assign(mName);
        k.append(colorName);
    }
    if (!mRowNames[row].empty()) {
        k.appendNarrow("_");
        k.append(mRowNames[row]);
    }
    return k;
}

// Returns the address of the palette's own record, so the link is only good while the palette
// keeps that record.
const CColor* CViewColorTable::lookup(const CTextString& k, double position) const
{
    if (mPalette)
        return &mPalette->findColor(k, position);
    return mDynamicPalette ? &mDynamicPalette->findViewColor(k, position) : nullptr;
}

void CViewColorTable::prepare()
{
    if (!mRootTable) {
        logText("RootColors IS NULL", true);
        return;
    }
    if (mIsDirty)
        mPreparedTime = secondsNow();
    // A palette set on the root is noticed here by comparing pointers, so the other tables need no
    // message. Changed colours inside the same palette do not show in this test; markDirty is
    // needed for those. The root compares with itself and therefore rebuilds only when dirty.
    if (!mIsDirty && mPalette == mRootTable->mPalette && mDynamicPalette == mRootTable->mDynamicPalette)
        return;
    mIsDirty = false;
    mPalette = mRootTable->mPalette;
    mDynamicPalette = mRootTable->mDynamicPalette;
    if (!mPalette && !mDynamicPalette) {
        logText("PALETTE IS NULL", true);
        return;
    }
    const std::uint32_t rows = mRowNames.count();
    const std::uint32_t colorCount = mColorNames.count();
    // The list is flat, row after row: with 3 colours, colour 1 of row 2 sits at 2 × 3 + 1 = 7.
    // The getters compute the same position, so a change to the layout has to be made in both.
    mColors.setSize(rows * colorCount);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t j = 0; j < colorCount; ++j) {
            const CTextString& n = mColorNames[j];
            // "RAW" beyond the raw colours gives an empty entry (the default).
            mColors[r * colorCount + j] =
                n == "RAW" ? (j < mRawColors.size() ? mRawColors[j] : nullptr) : lookup(key(n, r), mGradientPhase);
        }
    const std::uint32_t slotCount = mSlotNames.count();
    mSlotColors.setSize(rows * slotCount);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t j = 0; j < slotCount; ++j)
            mSlotColors[r * slotCount + j] = lookup(key(mSlotNames[j], r), mGradientPhase);
    // The disabled names go to the palette as they stand, without table name or row, and at
    // position 0, so neither the selected row nor the gradient phase affects them.
    mDisabledColor = lookup(mDisabledColorName, 0.0);
    mDisabledTextColor = lookup(mDisabledTextColorName, 0.0);
}

const CColor& CViewColorTable::getColor(std::uint32_t index)
{
    prepare();
    // The index is checked against the row's length as well as the whole list. With 3 colours,
    // index 4 in row 0 would otherwise land on colour 1 of row 1. The second check covers a list
    // left shorter than the names because prepare returned early.
    const std::uint64_t at = std::uint64_t(mSelectedRow) * mColorNames.count() + index;
    if (index >= mColorNames.count() || at >= mColors.size()) {
        char line[64];
        std::snprintf(line, sizeof line, "WRONG COLOR INDEX %i", int(index));
        logText(line, true);
        return defaultColor();
    }
    const CColor* c = mColors[std::uint32_t(at)];
    return c ? *c : defaultColor();
}

bool CViewColorTable::isColorSet(std::uint32_t index)
{
    prepare();
    const std::uint64_t at = std::uint64_t(mSelectedRow) * mColorNames.count() + index;
    if ((!mPalette && !mDynamicPalette) || index >= mColorNames.count() || at >= mColors.size())
        return false;
    // Compares addresses, not colour values: a link to the palette's default record counts as not
    // set, while another record of equal colour counts as set.
    const CColor* c = mColors[std::uint32_t(at)];
    return c && c != &defaultColor();
}

const CColor& CViewColorTable::getSlotColor(std::uint32_t index)
{
    prepare();
    const std::uint64_t at = std::uint64_t(mSelectedRow) * mSlotNames.count() + index;
    if (index >= mSlotNames.count() || at >= mSlotColors.size()) {
        char line[96];
        std::snprintf(line, sizeof line, "WRONG SLOT INDEX %i (state %i) // %p", int(index), int(mSelectedRow),
                      static_cast<const void*>(this));
        logText(line, true);
        return defaultColor();
    }
    const CColor* c = mSlotColors[std::uint32_t(at)];
    return c ? *c : defaultColor();
}

const CColor& CViewColorTable::getDisabledColor()
{
    prepare();
    return mDisabledColor ? *mDisabledColor : defaultColor();
}

const CColor& CViewColorTable::getDisabledTextColor()
{
    prepare();
    return mDisabledTextColor ? *mDisabledTextColor : defaultColor();
}

} // namespace nrv
