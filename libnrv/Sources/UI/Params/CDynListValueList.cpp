/*
 * Presents the texts of a value list as the items of a dynamic list, and lets an owner bind one
 * reference to either kind of list. getItems reads the value list afresh on each call, so a change
 * only has to be passed on: the list's change event reaches onValuesChanged, which tells the
 * listeners to read again. bindTarget works on the consumer's side: when the named object is a
 * value list it creates an adapter child under the owner and points the reference at that child.
 */
#include "UI/Params/CDynListValueList.h"
#include "Core/CHandlerThunk.h"

#include "Core/NumberText.h"

namespace nrv {

namespace {
// The site's line is the anchor constant plus one, so the handler's declaration must stay directly
// below that anchor in the header.
constexpr CHandlerSite kValuesChangedSite{"libnrv/Sources/UI/Params/CDynListValueList.h",
                                          CDynListValueList::kDynListValueListEventsLine + 1};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CDynListValueList";

/// The index of the last occurrence of pattern in text (code units), or -1;
/// an empty pattern never matches.
std::int64_t findLast(const CTextString& text, const CTextString& pattern)
{
    const std::int64_t n = text.length(), m = pattern.length();
    // For a pattern longer than the text, n - m is negative and the loop does not run; the signed
    // 64-bit type keeps the difference from wrapping.
    for (std::int64_t i = n - m; i >= 0 && m > 0; --i) {
        std::int64_t k = 0;
        while (k < m && text.at(std::uint32_t(i + k)) == pattern.at(std::uint32_t(k)))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}
} // namespace

void CDynListValueList::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("values-changed",
                    &plainHandlerThunk<CDynListValueList, &CDynListValueList::onValuesChanged, kValuesChangedSite>);
}

CError* CDynListValueList::init()
{
    if (CError* error = CDynListObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    valueList.init(this, CTextString(), CTextString("values-changed"), nullptr, CTextString("value-list"));
    valueList.isRequired = true;
    valueList.listenTargetEvent(CTextString("values-changed"), CTextString("values-changed"));
    return nullptr;
}

CError* CDynListValueList::onValuesChanged()
{
    if (CError* error = notifyListUpdated())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CDynListValueList::getItems(std::int32_t, CTextStringArray& items)
{
    // The adapter has only the root list: every list id reads the same.
    const CValueList* list = valueList.resolve();
    if (!list)
        return;
    for (std::uint32_t i = 0; i < list->fullValues.count(); ++i) {
        const CTextString& text = list->fullValues[i];
        // Cutting at the last separator lets a text contain the separator itself: with "|",
        // "A|B|3" becomes the item "A|B" with value index 3. "Saw|x" is still cut to "Saw", but
        // since "x" is no integer the item's position stays its index.
        const std::int64_t at = findLast(text, list->separator);
        std::int32_t valueIndex = std::int32_t(i);
        if (at >= 0) {
            bool ok = false;
            const std::int32_t n = parseInt(text.mid(int(at + list->separator.length())), &ok);
            if (ok)
                valueIndex = n;
            items.add(text.mid(0, int(at)));
        } else {
            items.add(text);
        }
        itemInfo(0, std::int32_t(i)).valueIndex = valueIndex;
    }
}

CError* CDynListValueList::bindTarget(CObject* owner, CTarget<CDynListObject*>& reference, const CTextString& attrName,
                                      const CTextString& receiverEvent, bool isRequired)
{
    const CTextString path = owner->getAttrText(attrName);
    CObject* found = path.empty() ? nullptr : owner->findObject(path);
    if (auto* list = dynamic_cast<CValueList*>(found)) {
        // createChild refuses a template that does not exist.
        const CTextString tag = owner->getAttrText(CTextString("dynlist-value-list-tag"));
        CAttrMap args;
        // The adapter's own required reference is read from its "value-list" attribute, so the
        // list's full name is handed over with the creation.
        setMapText(args, "value-list", list->getFullName());
        CObject* child = nullptr;
        if (CError* error = owner->createChild(child, tag, CTextString(kWrapperName), true, &args))
            return passError(error, kSourcePath, __LINE__, owner->getFullName());
        auto* wrapper = dynamic_cast<CDynListObject*>(child);
        if (!wrapper)
            return addError(
                nullptr, kSourcePath, __LINE__, owner->getFullName(),
                CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class created "
                            "(child tag '%1', child name '%2')."),
                tag, CTextString(kWrapperName));
        reference.init(owner, wrapper->getFullName(), receiverEvent, nullptr, CTextString());
    } else {
        reference.init(owner, CTextString(), receiverEvent, nullptr, attrName);
    }
    reference.isRequired = isRequired;
    // An optional reference may stay unresolved without an error; the receiver event is registered
    // all the same.
    if (!reference.resolve() && isRequired)
        return addError(nullptr, kSourcePath, __LINE__, owner->getFullName(),
                        CTextString("@nrvstr_CControlArray_init_NoTag Name attribute '%1' refers to invalid "
                                    "dynamic/value list '%2' (in '%3')."),
                        attrName, path, owner->getFullName());
    if (!receiverEvent.empty())
        reference.listenTargetEvent(CTextString("dynamic-list-updated"), receiverEvent);
    return nullptr;
}

} // namespace nrv
