// Lookup of objects by path and selector, and full names of paths.
//
// Path characters: a leading "." or "^" starts at this object, a leading
// "shared::" at the shared root, anything else at this tree's root; "."
// ends a component (empty ones are skipped); "/" goes to this tree's root;
// "^" to the parent; "#" inside a component selects by number.
#include "Core/CApplication.h"
#include "Core/CObject.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {
bool startsShared(const CTextString& path)
{
    static const char kShared[] = "shared::";
    if (path.length() < 8)
        return false;
    for (std::uint32_t i = 0; i < 8; ++i)
        if (path.at(i) != std::uint32_t(static_cast<unsigned char>(kShared[i])))
            return false;
    return true;
}
} // namespace

CObject* CObject::startObject(const CTextString& path, std::uint32_t& index) const
{
    index = 0;
    const std::uint32_t first = path.at(0);
    if (first == '.' || first == '^')
        return const_cast<CObject*>(this);
    if (startsShared(path)) {
        index = 8;
        CObject* shared = CApplication::sharedObject();
        return shared ? shared->mRoot : nullptr;
    }
    return mRoot;
}

CObject* CObject::findChildByBase(const CTextString& base) const
{
    auto* entry = mNameMap.find(base);
    if (!entry || entry->value->empty())
        return nullptr;
    return entry->value->first()->value;
}

CObject* CObject::findChild(const CTextString& name) const
{
    const int hash = name.indexOf('#');
    if (hash < 0)
        return findChildByBase(name);
    auto* entry = mNameMap.find(name.mid(0, hash));
    if (!entry || entry->value->empty())
        return nullptr;
    NameNumbers& numbers = *entry->value;
    const CTextString selector = name.mid(hash + 1);
    if (selector.empty()) {
        const NameNumbers::Entry* last = numbers.first();
        for (auto* e = last; e; e = numbers.next(e))
            last = e;
        return last->value;
    }
    const std::uint32_t sign = selector.at(0);
    bool ok = false;
    if (sign == '+' || sign == '-') {
        const std::int32_t n = parseInt(selector.mid(1), &ok);
        if (!ok || n < 0 || std::uint32_t(n) >= numbers.size())
            return nullptr;
        // N places from the lowest ("+") or from the highest ("-").
        const std::uint32_t position = sign == '+' ? std::uint32_t(n) : numbers.size() - 1 - std::uint32_t(n);
        const NameNumbers::Entry* e = numbers.first();
        for (std::uint32_t i = 0; i < position; ++i)
            e = numbers.next(e);
        return e->value;
    }
    const std::int32_t n = parseInt(selector, &ok);
    if (!ok)
        return nullptr;
    auto* exact = numbers.find(n);
    return exact ? exact->value : nullptr;
}

CObject* CObject::findObject(const CTextString& startPath) const
{
    if (startPath.empty())
        return nullptr;
    std::uint32_t index = 0;
    CObject* current = startObject(startPath, index);
    if (!current)
        return nullptr;
    CTextString path(startPath);
    int redirections = 0;
    std::uint32_t componentStart = index;
    for (std::uint32_t i = index;; ++i) {
        const bool atEnd = i >= path.length();
        const std::uint32_t c = atEnd ? '.' : path.at(i);
        if (c == '.') {
            if (i > componentStart) {
                CObject* child = current->findChild(path.mid(int(componentStart), int(i - componentStart)));
                if (!child)
                    return nullptr;
                current = child;
                if (child->mShortcutMember) {
                    if (++redirections > kMaxShortcuts)
                        return nullptr;
                    // Read on in the member's target, then the rest of this path
                    // from the separator that ended the component.
                    CTextString next = child->getAttrText(CTextString("target"));
                    if (!atEnd)
                        next.append(path.mid(int(i)));
                    path = next;
                    componentStart = 0;
                    i = std::uint32_t(-1);
                    continue;
                }
            }
            if (atEnd)
                return current;
            componentStart = i + 1;
        } else if (c == '/') {
            current = mRoot;
            componentStart = i + 1;
        } else if (c == '^') {
            current = current->mParent;
            if (!current)
                return nullptr;
            componentStart = i + 1;
        }
    }
}

CTextString CObject::resolveFullName(const CTextString& path) const
{
    if (path.empty())
        return CTextString();
    std::uint32_t index = 0;
    const CObject* current = startObject(path, index);
    if (!current)
        return CTextString();
    auto joined = [](const CObject* object, const CTextString& rest) {
        CTextString full = object->getFullName();
        if (full.empty())
            return rest;
        full.appendNarrow(".");
        full.append(rest);
        return full;
    };
    std::uint32_t componentStart = index;
    for (std::uint32_t i = index; i < path.length(); ++i) {
        const std::uint32_t c = path.at(i);
        if (c == '.') {
            if (i > componentStart) {
                const CObject* child = current->findChild(path.mid(int(componentStart), int(i - componentStart)));
                if (!child)
                    return joined(current, path.mid(int(componentStart)));
                current = child;
            } else if (i + 1 == path.length()) {
                return current->getFullName();
            }
            componentStart = i + 1;
        } else if (c == '/') {
            current = mRoot;
            componentStart = i + 1;
        } else if (c == '^') {
            current = current->mParent;
            if (!current)
                return CTextString();
            componentStart = i + 1;
        }
    }
    if (componentStart >= path.length())
        return current->getFullName();
    const CTextString last = path.mid(int(componentStart));
    if (const CObject* child = current->findChild(last))
        return child->getFullName();
    return joined(current, last);
}

CError* CObject::lookupError(int kind, const CTextString& path, const CTextString& attrName) const
{
    static const char* const kMessages[] = {
        "@nrvstr_CObject_findObjectChecked_FindError Unable to find object '%1' ('%2')",
        "@nrvstr_CObject_findObjectChecked_CastError Incompatible type of object '%1' ('%2')",
        "@nrvstr_CObject_findObjectByAttr_AttrEmpty Object name attribute '%1' cannot be empty.",
        "@nrvstr_CObject_findObjectByAttr_FindError Name attribute '%1' refers to a non-existent object '%2' ('%3')",
        "@nrvstr_CObject_findObjectByAttr_CastError Name attribute '%1' refers to object '%2' ('%3') of incompatible type.",
    };
    const CTextString full = resolveFullName(path);
    const CTextString message(kMessages[kind]);
    if (kind < 2)
        return addError(nullptr, "libnrv/Sources/Core/CObject", __LINE__, getFullName(), message, path, full);
    return addError(nullptr, "libnrv/Sources/Core/CObject", __LINE__, getFullName(), message, attrName, path, full);
}

bool CObject::isInside(const CTextString& name) const
{
    if (name.empty())
        return true;
    const CTextString full = getFullName();
    if (full.length() <= name.length() || full.at(name.length()) != '.')
        return false;
    for (std::uint32_t i = 0; i < name.length(); ++i)
        if (full.at(i) != name.at(i))
            return false;
    return true;
}

bool CObject::isWithin(const CTextString& name) const
{
    return name.empty() || getFullName() == name || isInside(name);
}

} // namespace nrv
