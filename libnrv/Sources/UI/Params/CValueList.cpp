/*
 * Builds a list of texts in a local array, derives the display texts from it and replaces the
 * stored lists only when something differs. The initial build, a new capacity and the update event
 * all go through updateValues, which calls the virtual fillValues for the items a derived class
 * supplies. setValues bypasses that path.
 */
#include "UI/Params/CValueList.h"
#include "Core/CHandlerThunk.h"

namespace nrv {

namespace {
constexpr const char* kHeader = "libnrv/Sources/UI/Params/CValueList.h";
// The site is computed from the header's anchor line: index 0 is the line right below it. Moving
// or adding a line among those handlers makes the sites wrong.
template <int Index> constexpr CHandlerSite kSite{kHeader, CValueList::kValueListHandlersLine + 1 + Index};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CValueList";

/// The index of the last occurrence of pattern in text (code units), or -1.
std::int64_t findLast(const CTextString& text, const CTextString& pattern)
{
    const std::int64_t n = text.length(), m = pattern.length();
    // A pattern longer than the text makes the start negative, and an empty one fails the m > 0
    // test, so both give -1. In "a/b/c" the pattern "/" is found at 3.
    for (std::int64_t i = n - m; i >= 0 && m > 0; --i) {
        std::int64_t k = 0;
        while (k < m && text.at(std::uint32_t(i + k)) == pattern.at(std::uint32_t(k)))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

bool sameTexts(const CTextStringArray& a, const CTextStringArray& b)
{
    if (a.count() != b.count())
        return false;
    for (std::uint32_t i = 0; i < a.count(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

void copyTexts(const CTextStringArray& from, CTextStringArray& to)
{
    // The target is emptied first, so from and to must be different arrays.
    to.clear();
    for (std::uint32_t i = 0; i < from.count(); ++i)
        to.add(from[i]);
}

// Text gathers across siblings until a paragraph closes it: the contents "A" and "B" with a break
// between them become the single item "A[BR]B". A paragraph's own "content" is appended to the
// text gathered before it, and its children are then collected as further items. Text left at the
// end forms a last item, and empty text adds none.
void collect(const CObject* object, CTextStringArray& items)
{
    const CTextString content("content"), br("ui:textview-br"), p("ui:textview-p");
    CTextString text;
    for (std::uint32_t i = 0; i < object->childCount(); ++i) {
        const CObject* child = object->getChild(i);
        const CTextString& tag = child->getTag();
        if (tag == content) {
            text.append(child->getAttrText(CTextString("value")));
        } else if (tag == br) {
            text.append(CTextString("[BR]"));
        } else if (tag == p) {
            text.append(child->getAttrText(content));
            if (!text.empty()) {
                items.add(text);
                text.assign(CTextString());
            }
            collect(child, items);
        }
    }
    if (!text.empty())
        items.add(text);
}
} // namespace

void CValueList::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("max-capacity", &attrHandlerThunk<CValueList, &CValueList::attrMaxCapacity, kSite<0>>);
    record.addEvent("update-values", &plainHandlerThunk<CValueList, &CValueList::onUpdateValues, kSite<1>>);
}

CError* CValueList::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    addEmptyValue = getAttrBool(CTextString("add-empty-value"));
    isAddManualItems = getAttrBool(CTextString("is-add-manual-items"));
    separator = getAttrText(CTextString("separator-char"));
    indexOffset = getAttrInt(CTextString("index-offset"));
    return nullptr;
}

CError* CValueList::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // The build comes before "value-list-ready", so listeners find the list filled, and a first
    // "values-changed" can arrive ahead of it.
    if (CError* error = updateValues())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("value-list-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CValueList::attrMaxCapacity(CAttrValue* value)
{
    std::int32_t n = 0;
    // A missing or unreadable value becomes 0, which lifts the limit; updateValues treats negative
    // numbers the same way.
    if (!value || !value->toInteger(n))
        n = 0;
    if (n == maxCapacity)
        return nullptr;
    maxCapacity = n;
    // Before the first build the capacity is only stored.
    return getInitStage() >= 3 ? updateValues() : nullptr;
}

CError* CValueList::fillValues(CTextStringArray& items)
{
    if (!isAddManualItems)
        collectManualItems(this, items);
    return nullptr;
}

void CValueList::collectManualItems(const CObject* object, CTextStringArray& items)
{
    collect(object, items);
}

CError* CValueList::updateValues()
{
    CTextStringArray a;
    if (addEmptyValue)
        a.add(CTextString(kEmptyValue));
    if (isAddManualItems)
        collectManualItems(this, a);
    // Counted before the fill step, so the capacity spares the fixed items: "---" and two manual
    // items with a capacity of 4 keep up to 7 entries.
    fixedCount = std::int32_t(a.count());
    if (CError* error = fillValues(a))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (maxCapacity > 0) {
        const std::uint32_t keep = std::uint32_t(fixedCount) + std::uint32_t(maxCapacity);
        while (a.count() > keep)
            a.removeAt(a.count() - 1);
    }
    // The complete texts are saved before the cut. With the separator "/", "Bus/Left/1" is
    // displayed as "Bus/Left"; a text without a separator is displayed whole.
    CTextStringArray b;
    copyTexts(a, b);
    if (!separator.empty()) {
        for (std::uint32_t i = 0; i < a.count(); ++i) {
            const std::int64_t at = findLast(a[i], separator);
            if (at >= 0)
                a.get(i).assign(a[i].mid(0, int(at)));
        }
    }
    // Both lists are compared, because "x/1" turning into "x/2" changes the full text but not the
    // display text.
    if (sameTexts(a, values) && sameTexts(b, fullValues))
        return nullptr;
    copyTexts(a, values);
    copyTexts(b, fullValues);
    if (CError* error = notify(CTextString("values-changed")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CValueList::setValues(const CTextStringArray& items)
{
    // The items go into both lists uncut; separator, capacity and fixed items play no part. The
    // next updateValues rebuilds the list from its own sources.
    copyTexts(items, values);
    copyTexts(values, fullValues);
    if (CError* error = notify(CTextString("values-changed")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
