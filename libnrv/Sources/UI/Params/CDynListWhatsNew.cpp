/*
 * Turns the release notes kept in the application's shared object tree into list rows. getItems
 * empties the array and hands the tree to collectEntries, which walks three levels: entry,
 * paragraph, line. Rows follow the order of the children, so the tree's order decides which
 * version comes first. Without a shared object the list is empty.
 */
#include "UI/Params/CDynListWhatsNew.h"

#include "Core/CApplication.h"

namespace nrv {

void CDynListWhatsNew::getItems(std::int32_t, CTextStringArray& items)
{
    items.clear();
    if (const CObject* shared = CApplication::sharedObject())
        collectEntries(shared, items);
}

void CDynListWhatsNew::collectEntries(const CObject* shared, CTextStringArray& items)
{
    const CTextString pattern("whatsnew*");
    for (std::uint32_t i = 0; i < shared->childCount(); ++i) {
        const CObject* entry = shared->getChild(i);
        if (!entry->getShortName().matchWildcard(pattern))
            continue;
        // Only the shared tree's very first child goes without a separator.
        if (i > 0)
            items.add(CTextString(CDynList::kSeparatorItem));
        CTextString title("[B]Version ");
        title.append(entry->getAttrText(CTextString("version")));
        title.appendNarrow(", ");
        title.append(entry->getAttrText(CTextString("date")));
        title.appendNarrow("[/B]");
        items.add(title);
        for (std::uint32_t p = 0; p < entry->childCount(); ++p) {
            const CObject* paragraph = entry->getChild(p);
            // Paragraphs add no row of their own; their lines follow one another without a break,
            // and an entry without paragraphs is just its title.
            for (std::uint32_t c = 0; c < paragraph->childCount(); ++c) {
                CTextString line(kItemMarker);
                line.append(paragraph->getChild(c)->getAttrText(CTextString("value")));
                items.add(line);
            }
        }
    }
}

} // namespace nrv
