// Attribute references in braces and the bindings they make.
//
// "{ref}" or "{ref?default}"; ref: empty (same name), a name, "/path",
// "/path name", "@" before any of these (this object only), or "*source name"
// (a binding; its default stands in while the source or its attribute is
// missing). Expanded right to left, so an inner reference is replaced
// before the outer one reads it, and text that a value brings in is expanded
// too; the number of expansions is bounded so that a cycle ends in an error.
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObjectRefs";
}

CError* CObject::expandAttrRefs(const CTextString& name, CTextString& text, bool& expanded)
{
    expanded = false;
    for (int count = 0;; ++count) {
        const int open = text.findLast("{");
        if (open < 0 || std::uint32_t(open) + 1 >= text.length())
            return nullptr;
        const int close = text.indexOf('}', open + 1);
        if (close < 0)
            return nullptr;
        if (count == kMaxRefExpansions)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CObject_expandAttrRefs_Cycle References in attribute '%1' do not "
                                        "end (a reference cycle?): '%2'"),
                            name, text.mid(0, 200));
        const int question = text.indexOf('?', open + 1);
        CTextString ref;
        CTextString fallback;
        if (question >= 0 && question < close) {
            ref = text.mid(open + 1, question - open - 1);
            fallback = text.mid(question + 1, close - question - 1);
        } else {
            ref = text.mid(open + 1, close - open - 1);
        }
        CTextString value;
        if (!ref.empty() && ref.at(0) == '@')
            value = resolveAttrRef(ref.mid(1), name, fallback, true);
        else if (!ref.empty() && ref.at(0) == '*')
            value = bindAttrRef(name, ref.mid(1), fallback);
        else
            value = resolveAttrRef(ref, name, fallback, false);
        CTextString replaced = text.mid(0, open);
        replaced.append(value);
        replaced.append(text.mid(close + 1));
        text = replaced;
        expanded = true;
    }
}

CTextString CObject::resolveAttrRef(const CTextString& refText, const CTextString& name, const CTextString& fallback,
                                    bool ownOnly)
{
    CTextString ref = refText.empty() ? name : refText;
    CTextString attr(ref);
    const CObject* start = this;
    if (!ref.empty() && ref.at(0) == '/') {
        const int blank = ref.indexOf(' ');
        const CTextString path = blank < 0 ? ref.mid(1) : ref.mid(1, blank - 1);
        attr = blank < 0 ? name : ref.mid(blank + 1);
        start = findObject(path);
        if (!start)
            return fallback;
    }
    for (const CObject* o = start; o; o = ownOnly ? nullptr : o->mParent)
        if (CAttrValue* value = o->findAttr(attr))
            return value->getText();
    return fallback;
}

CTextString CObject::bindAttrRef(const CTextString& name, const CTextString& ref, const CTextString& fallback)
{
    CTextStringArray pieces;
    ref.split(pieces, ' ', true, true);
    if (pieces.count() < 2)
        return CTextString();
    const CTextString& sourceName = pieces[0];
    const CTextString& sourceAttr = pieces[1];
    CObject* source = nullptr;
    if (!sourceName.empty() && sourceName.at(0) == '/') {
        source = findObject(sourceName.mid(1));
    } else {
        for (const CObject* o = this; o && !source; o = o->mParent)
            source = o->findChildByBase(sourceName);
    }
    // A tree without the source (a test's, a smaller editor's) still gets a
    // usable value when the reference names one.
    if (!source)
        return fallback;
    if (source->mReadOnly || source == this)
        return CTextString();
    auto* entry = source->mObservers.obtain(this);
    if (!entry->value)
        entry->value = new CSortedMap<CTextString, CTextString>();
    entry->value->obtain(sourceAttr)->value.assign(name);
    mObserved.obtain(source)->value = 0;
    if (sourceAttr == "scheme")
        return CTextString();
    CAttrValue* value = source->findAttr(sourceAttr);
    return value ? value->getText() : fallback;
}

void CObject::cutBindings()
{
    for (auto* e = mObserved.first(); e; e = mObserved.next(e)) {
        CObject* source = e->key;
        if (auto* entry = source->mObservers.find(this)) {
            delete entry->value;
            source->mObservers.erase(this);
        }
    }
    mObserved.clear();
    for (auto* e = mObservers.first(); e; e = mObservers.next(e)) {
        e->key->mObserved.erase(this);
        delete e->value;
    }
    mObservers.clear();
}

} // namespace nrv
