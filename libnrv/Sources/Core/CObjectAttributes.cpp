// Attribute setting of CObject: typing, the handler queue and the observer
// step that carries bindings.
#include "Core/CObject.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObjectAttributes";

/// Bindings that lead back to their start would recurse without end; a
/// change travels at most this many bindings deep.
constexpr int kMaxBindingDepth = 64;
thread_local int tBindingDepth = 0;

struct BindingDepth {
    BindingDepth() { ++tBindingDepth; }
    ~BindingDepth() { --tBindingDepth; }
};
} // namespace

CAttrValue* CObject::findAttr(const CTextString& name) const
{
    auto* entry = mAttributes.find(name);
    return entry ? &entry->value : nullptr;
}

bool CObject::getAttrBool(const CTextString& name) const
{
    bool value = false;
    if (CAttrValue* v = findAttr(name); v && v->toBoolean(value))
        return value;
    return false;
}

std::int32_t CObject::getAttrInt(const CTextString& name) const
{
    std::int32_t value = 0;
    if (CAttrValue* v = findAttr(name); v && v->toInteger(value))
        return value;
    return 0;
}

double CObject::getAttrDouble(const CTextString& name) const
{
    double value = 0.0;
    if (CAttrValue* v = findAttr(name); v && v->toReal(value))
        return value;
    return 0.0;
}

CTextString CObject::getAttrText(const CTextString& name) const
{
    CTextString text;
    if (CAttrValue* v = findAttr(name); v && v->toText(text))
        return text;
    return CTextString();
}

CError* CObject::applyAttrHandler(CAttrValue* value, const CTextString& name, bool applyNow)
{
    if (!(value->mFlags & CAttrValue::kHandlerLookedUp)) {
        auto* entry = mClassRecord->attrHandlers.find(name);
        value->mHandler = entry ? entry->value : nullptr;
        value->mFlags |= CAttrValue::kHandlerLookedUp;
    }
    if (!value->mHandler)
        return nullptr;
    if (applyNow) {
        if (CError* error = value->mHandler(this, value))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        return nullptr;
    }
    if (!(value->mFlags & CAttrValue::kHandlerQueued)) {
        value->mFlags |= CAttrValue::kHandlerQueued;
        value->mPendingLink = mPendingHandlers;
        mPendingHandlers = value;
    }
    return nullptr;
}

CError* CObject::notifyAttrObservers(const CTextString& name, CAttrValue& value)
{
    if (mObservers.empty())
        return nullptr;
    BindingDepth depth;
    if (tBindingDepth > kMaxBindingDepth)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_notifyAttrObservers_Cycle Attribute bindings of '%1' form a "
                                    "cycle."),
                        name);
    for (auto* e = mObservers.first(); e; e = mObservers.next(e)) {
        CObject* observer = e->key;
        CSortedMap<CTextString, CTextString>* names = e->value;
        CError* error = nullptr;
        if (!names || names->empty()) {
            error = observer->setAttr(this, name, value);
        } else if (auto* bound = names->find(name)) {
            const CTextString target(bound->value);
            error = observer->setAttr(this, target, value);
        }
        if (error)
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    return nullptr;
}

CError* CObject::storeAttr(const CTextString& name, CAttrValue& value, bool applyNow)
{
    if (CError* error = applyAttrHandler(&value, name, applyNow))
        return error;
    return notifyAttrObservers(name, value);
}

CError* CObject::setAttrText(const CTextString& name, const CTextString& text, bool applyNow)
{
    if (mReadOnly || name.empty())
        return nullptr;
    // Most definition texts hold no reference: without a '{' they go in as
    // they are, with no copy to expand.
    if (text.indexOf('{') < 0) {
        CAttrValue& value = mAttributes.obtain(name)->value;
        value.setText(text);
        return storeAttr(name, value, applyNow);
    }
    CTextString expanded(text);
    bool changed = false;
    if (CError* error = expandAttrRefs(name, expanded, changed))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CAttrValue& value = mAttributes.obtain(name)->value;
    value.setText(expanded);
    return storeAttr(name, value, applyNow);
}

CError* CObject::assignAttr(const CTextString& name, CAttrValue& source, bool applyNow)
{
    if (mReadOnly || name.empty())
        return nullptr;
    CAttrValue& value = mAttributes.obtain(name)->value;
    if (&value == &source)
        return storeAttr(name, value, applyNow);
    if (source.kind() == CAttrValue::kString) {
        CTextString text = source.getText();
        bool changed = false;
        if (CError* error = expandAttrRefs(name, text, changed))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        if (changed)
            value.setText(text);
        else
            value.assign(source);
    } else {
        value.assign(source);
    }
    return storeAttr(name, value, applyNow);
}

CError* CObject::setAttrs(CAttrMap& attrs, bool runHandlers)
{
    if (mReadOnly)
        return nullptr;
    for (auto* e = attrs.first(); e; e = attrs.next(e))
        if (CError* error = assignAttr(e->key, e->value, false))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (runHandlers)
        if (CError* error = runAttrHandlers())
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CObject::runAttrHandlers()
{
    if (mReadOnly)
        return nullptr;
    CAttrValue* value = mPendingHandlers;
    mPendingHandlers = nullptr;
    while (value) {
        CAttrValue* next = value->mPendingLink;
        value->mPendingLink = nullptr;
        value->mFlags &= ~CAttrValue::kHandlerQueued;
        if (CError* error = value->mHandler(this, value)) {
            // The values not reached leave the stack unrun; their queue mark
            // is cleared so that later settings queue them again.
            for (CAttrValue* rest = next; rest; rest = next) {
                next = rest->mPendingLink;
                rest->mPendingLink = nullptr;
                rest->mFlags &= ~CAttrValue::kHandlerQueued;
            }
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        }
        value = next;
    }
    return nullptr;
}

CError* CObject::setAttrInt(const CTextString& name, std::int32_t number)
{
    if (mReadOnly || name.empty())
        return nullptr;
    CAttrValue& value = mAttributes.obtain(name)->value;
    value.setInteger(number);
    return storeAttr(name, value, true);
}

CError* CObject::setAttrDouble(const CTextString& name, double number)
{
    if (mReadOnly || name.empty())
        return nullptr;
    CAttrValue& value = mAttributes.obtain(name)->value;
    value.setReal(number);
    return storeAttr(name, value, true);
}

} // namespace nrv
