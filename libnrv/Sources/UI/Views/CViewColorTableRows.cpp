// A colour table read by row: the pass prepares every row it will draw with
// on its own thread, and the sector drawing reads the prepared lists only.
#include "UI/Views/CViewColorTable.h"

namespace nrv {

std::int32_t CViewColorTable::prepareRow(const CTextString& rowName)
{
    // Unlike selectRow, this leaves mSelectedRow alone and hands the index back, for use with
    // colorInRow and slotColorInRow.
    std::int32_t found = -1;
    for (std::uint32_t i = 0; i < mRowNames.count() && found < 0; ++i)
        if (mRowNames[i] == rowName)
            found = std::int32_t(i);
    if (found < 0) {
        mRowNames.add(rowName);
        found = std::int32_t(mRowNames.count() - 1);
        mIsDirty = true;
    }
    // Runs even when the row was found, since a name or the root's palette may have changed
    // meanwhile. It can resize and rewrite the lists, so it has to be finished before other
    // threads read them.
    prepare();
    return found;
}

const CColor& CViewColorTable::colorInRow(std::uint32_t index, std::int32_t row) const
{
    // Widened to 64 bits so that the row can be compared with the unsigned count. With 3 colours,
    // row 1 and index 2 read entry 5; index 3 is refused although entry 6 may belong to row 2.
    const std::int64_t r = row < 0 ? mSelectedRow : row;
    const std::uint64_t at = std::uint64_t(r) * mColorNames.count() + index;
    if (index >= mColorNames.count() || r >= std::int64_t(mRowNames.count()) || at >= mColors.size())
        return defaultColor();
    const CColor* c = mColors[std::uint32_t(at)];
    return c ? *c : defaultColor();
}

const CColor& CViewColorTable::slotColorInRow(std::uint32_t index, std::int32_t row) const
{
    const std::int64_t r = row < 0 ? mSelectedRow : row;
    const std::uint64_t at = std::uint64_t(r) * mSlotNames.count() + index;
    if (index >= mSlotNames.count() || r >= std::int64_t(mRowNames.count()) || at >= mSlotColors.size())
        return defaultColor();
    const CColor* c = mSlotColors[std::uint32_t(at)];
    return c ? *c : defaultColor();
}

const CColor& CViewColorTable::preparedDisabledColor() const
{
    return mDisabledColor ? *mDisabledColor : defaultColor();
}

const CColor& CViewColorTable::preparedDisabledTextColor() const
{
    return mDisabledTextColor ? *mDisabledTextColor : defaultColor();
}

} // namespace nrv
