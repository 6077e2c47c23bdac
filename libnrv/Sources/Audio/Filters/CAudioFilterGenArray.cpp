/*
 * Builds a table from index to filter generator out of the definition tree. Each item resolves its
 * generator and index in init; the array then places the items by index in initChilds, and
 * getGenerator reads that table.
 */
#include "Audio/Filters/CAudioFilterGenArray.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/Filters/CAudioFilterGenArray";
// Indexes above this are taken as a definition error and skipped.
constexpr std::int32_t kMaxIndex = 65535;
} // namespace

CError* CAudioFilterGenArrayItem::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // Checked before the generator lookup, so a misplaced item reports its parent and not a
    // missing generator.
    if (!dynamic_cast<CAudioFilterGenArray*>(getParent()))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioFilterGenArrayItem_init_InvalidParent CAudioFilterGenArray class "
                                    "parent expected."));
    if (CError* error = findObjectByAttr(CTextString("fltgen"), mGenerator))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mIndex = hasAttr(CTextString("index")) ? getAttrInt(CTextString("index")) : 0;
    return nullptr;
}

CError* CAudioFilterGenArray::initChilds()
{
    // The base call comes first because the loop below reads the index each item sets in its own
    // init.
    if (CError* error = CObject::initChilds())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        auto* item = dynamic_cast<CAudioFilterGenArrayItem*>(getChild(i));
        // Children of other types are passed over without an error. The upper bound also limits
        // the padding below to 65536 slots.
        if (!item || item->index() < 0 || item->index() > kMaxIndex)
            continue;
        const std::uint32_t slot = std::uint32_t(item->index());
        // Slots up to the index are filled with null: items at 0 and 3 give a table of 4 with 1
        // and 2 empty.
        while (mItems.size() <= slot)
            mItems.add(nullptr);
        mItems[slot] = item;
    }
    return nullptr;
}

CAudioFilterGen* CAudioFilterGenArray::getGenerator(std::int32_t index) const
{
    if (index < 0 || index >= std::int32_t(mItems.size()))
        return nullptr;
    // A gap in the definition's indexes offers no generator.
    const CAudioFilterGenArrayItem* item = mItems[std::uint32_t(index)];
    return item ? item->generator() : nullptr;
}

} // namespace nrv
