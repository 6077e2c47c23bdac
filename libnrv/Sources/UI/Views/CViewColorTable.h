#pragma once
// A view's colours by name: a colour list (by colour index) and a slot list
// (by slot index, the colours of image layers), one row per colour state,
// resolved through the root table's palette (the static palette when one is
// bound, else the editor's dynamic palette) into links to palette colours
// once per change (prepare), so drawing reads a colour by index. Lookups
// never give a null: a missing colour, "RAW" beyond the raw colours, an
// index beyond a list or a table without palette give the default colour.
//
// No lock: prepared on the thread that reads it (the UI thread, and the
// renderer's preparation of views).
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"
#include "Graphics/CColor.h"

#include <cstdint>

namespace nrv {

class CPalette;
class CViewColorSource;

class CViewColorTable : public CCheckedObject {
public:
    /// One row (the empty name), one colour and one slot, all unnamed.
    explicit CViewColorTable(const CTextString& ownerName);
    CViewColorTable(const CViewColorTable&) = delete;
    CViewColorTable& operator=(const CViewColorTable&) = delete;

    void setName(const CTextString& name);
    /// Selects the row of that name, appending it when new (then dirty).
    void selectRow(const CTextString& rowName);
    /// Grow the list to index + 1 (empty names) and store a changed name.
    void setColorName(std::uint32_t index, const CTextString& name);
    void setSlotName(std::uint32_t index, const CTextString& name);
    void setDisabledColorNames(const CTextString& name);
    /// The table whose palette every table of the tree uses (itself for the root).
    void setRootTable(CViewColorTable* root) { mRootTable = root; }
    /// The static palette (root table only; the others copy it in prepare).
    void setPalette(const CPalette* palette);
    /// The dynamic palette, used while no static palette is set (root table
    /// only; the others copy it in prepare). Not owned.
    void setDynamicPalette(CViewColorSource* palette);
    /// Colours given directly, for colour names "RAW" (not owned).
    void setRawColor(std::uint32_t index, const CColor* color);
    void setGradientPhase(double phase);

    /// Rebuilds the prepared lists when dirty or when the root's palette changed.
    void prepare();
    const CColor& getColor(std::uint32_t index);
    bool isColorSet(std::uint32_t index);
    const CColor& getSlotColor(std::uint32_t index);
    const CColor& getDisabledColor();
    const CColor& getDisabledTextColor();
    /// The palette's default colour, or a neutral one without palette.
    const CColor& defaultColor() const;

    // ---- rows for drawing threads (bodies in CViewColorTableRows.cpp) ----
    /// The index of the row of that name, appended when missing (then
    /// dirty), with the table prepared; the selected row stays. Pass thread.
    std::int32_t prepareRow(const CTextString& rowName);
    /// Prepared colours of a row (−1: the selected row), read without
    /// preparing or logging, so drawing threads share them: the default
    /// colour for an index or row beyond the lists.
    const CColor& colorInRow(std::uint32_t index, std::int32_t row) const;
    const CColor& slotColorInRow(std::uint32_t index, std::int32_t row) const;
    const CColor& preparedDisabledColor() const;
    const CColor& preparedDisabledTextColor() const;
    double gradientPhase() const { return mGradientPhase; }
    /// The palette's colours changed: prepare again.
    void markDirty() { mIsDirty = true; }

    const CTextString& name() const { return mName; }
    const CTextString& ownerName() const { return mOwnerName; }
    bool isDirty() const { return mIsDirty; }
    std::int32_t selectedRow() const { return mSelectedRow; }
    std::uint32_t rowCount() const { return mRowNames.count(); }
    const CTextString& rowName(std::uint32_t i) const { return mRowNames[i]; }
    std::uint32_t colorNameCount() const { return mColorNames.count(); }
    const CTextString& colorName(std::uint32_t i) const { return mColorNames[i]; }
    std::uint32_t slotNameCount() const { return mSlotNames.count(); }
    const CTextString& slotName(std::uint32_t i) const { return mSlotNames[i]; }
    const CPalette* palette() const { return mPalette; }
    CViewColorSource* dynamicPalette() const { return mDynamicPalette; }
    double preparedTime() const { return mPreparedTime; }

private:
    CTextString key(const CTextString& colorName, std::uint32_t row) const;
    /// The record of a key at a gradient position: the static palette's,
    /// else the dynamic palette's, else none.
    const CColor* lookup(const CTextString& key, double position) const;
    static void setListName(CTextStringArray& list, std::uint32_t index, const CTextString& name, bool& dirty);

    CTextString mName;
    CSmallArray<const CColor*, 4> mColors;
    CTextStringArray mColorNames;
    CTextStringArray mSlotNames;
    CTextStringArray mRowNames;
    std::int32_t mSelectedRow = 0;
    const CColor* mDisabledColor = nullptr;
    CTextString mDisabledColorName;
    const CColor* mDisabledTextColor = nullptr;
    CTextString mDisabledTextColorName;
    double mGradientPhase = 0.0;
    double mPreparedTime = 0.0;
    bool mIsDirty = true;
    const CPalette* mPalette = nullptr;
    CViewColorSource* mDynamicPalette = nullptr;
    CSmallArray<const CColor*, 1> mRawColors;
    CViewColorTable* mRootTable = nullptr;
    CSmallArray<const CColor*, 4> mSlotColors;
    CTextString mOwnerName;
};

} // namespace nrv
