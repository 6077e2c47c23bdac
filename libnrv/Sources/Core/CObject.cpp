/*
 * Creates, names, files and destroys the nodes of an object tree. createChild takes a child
 * through addChild, setAttrs, init, createChilds and initChilds, and destroys it if any step
 * fails. Every child shares its parent's root and notify server, and its full name is the parent's
 * full name plus its own numbered name. destroyTree works from the leaves up and detaches each
 * node from its parent's tables before deleting it.
 */
#include "Core/CObject.h"

#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CHandlerThunk.h"
#include "Core/CNotifyServer.h"
#include "Core/NumberText.h"

#include <atomic>
#include <cstdio>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObject";

const CTextString& fullNameKey()
{
    static const CTextString key("full-name");
    return key;
}

constexpr CHandlerSite kReleaseChildSite{"libnrv/Sources/Core/CObject.h", CObject::kObjectHandlersLine + 1};

/// Splits a name at its first "#" into base and number (0 without "#" or
/// when the rest does not read as an integer).
void splitName(const CTextString& name, CTextString& base, std::int32_t& number)
{
    const int hash = name.indexOf('#');
    number = 0;
    if (hash < 0) {
        base.assign(name);
        return;
    }
    // "row#12" gives "row" and 12; "row" alone gives "row" and 0.
    base = name.mid(0, hash);
    bool ok = false;
    const std::int32_t parsed = parseInt(name.mid(hash + 1), &ok);
    if (ok)
        number = parsed;
}

/// Writes "<text> // <context>" (or the text alone) in at most 1023 characters.
void logFormatted(const char* text, const CTextString& context)
{
    char line[1024];
    // The text is passed as an argument and not as the format, so a percent sign in an object name
    // is printed as it is.
    std::snprintf(line, sizeof line, "%s", text);
    logLine(line, context);
}

std::string narrowCopy(const CTextString& text)
{
    CTextString copy(text);
    copy.narrow();
    return std::string(copy.narrowChars(), copy.length());
}
} // namespace

// Numbers threads 1, 2, 3 in the order of their first call; these are not the system's thread ids.
// CNotifyServer::notify compares this number with a listener's owner thread, so owners must be
// recorded with the same function.
std::int32_t currentThreadId()
{
    static std::atomic<std::int32_t> counter{0};
    thread_local std::int32_t id = ++counter;
    return id;
}

void registerObjectClass(CClassRecord& record)
{
    record.addArgEvent("release-child-bridged", &argHandlerThunk<CObject, &CObject::releaseChild, kReleaseChildSite>);
}

CClassRecord& objectClassRecord()
{
    // The record is filled inside the initialiser, so no thread can see it before its events are
    // registered.
    static CClassRecord* record = [] {
        CClassRecord* r = new CClassRecord();
        registerObjectClass(*r);
        return r;
    }();
    return *record;
}

CObject::CObject() : mClassRecord(&objectClassRecord()), mEventTable(&objectClassRecord().events), mRoot(this) {}

CObject::~CObject()
{
    CTeardownProbe::report(CTeardownProbe::Step::ObjectCore, this);
    // Only the root frees the server, which the whole tree shares. detachChild leaves mParent set,
    // so a child already detached is not taken for a root here. The destructor does not delete
    // children; destroyTree does that beforehand.
    if (!mParent)
        delete mNotifyServer;
    for (auto* e = mObservers.first(); e; e = mObservers.next(e))
        delete e->value;
    for (auto* e = mListenTable.first(); e; e = mListenTable.next(e))
        delete e->value;
    for (auto* e = mNameMap.first(); e; e = mNameMap.next(e))
        delete e->value;
    delete mTemplateDef;
}

void CObject::setClassRecord(const CClassRecord* record)
{
    // Null falls back to the base record, so neither pointer is ever null and both always refer to
    // the same record.
    mClassRecord = record ? record : &objectClassRecord();
    mEventTable = &mClassRecord->events;
}

// The root takes over the server, as its destructor deletes it. Without a server the object id is
// -1.
void CObject::initAsRoot(CNotifyServer* server)
{
    mRoot = this;
    mParent = nullptr;
    mTemplateSource = nullptr;
    mInitAttrs = nullptr;
    mPendingHandlers = nullptr;
    setClassRecord(&objectClassRecord());
    mNotifyServer = server;
    mObjectId = server ? server->nextObjectId() : -1;
}

std::int32_t CObject::getNotifyServerId() const
{
    return mNotifyServer ? mNotifyServer->getId() : 0;
}

CTextString CObject::getFullName() const
{
    return getAttrText(fullNameKey());
}

CTextString CObject::getShortName() const
{
    // "main.panel.row#2" gives "row#2"; a name without a dot is returned whole.
    const CTextString full = getFullName();
    const int dot = full.findLast(".");
    return dot < 0 ? full : full.mid(dot + 1);
}

void CObject::setFullNameDirect(const CTextString& fullName)
{
    // Written straight into the attribute map, past setAttr and assignAttr; addChild uses this to
    // name a child before init has run.
    mAttributes.obtain(fullNameKey())->value.setText(fullName);
}

// ---- Lifecycle -------------------------------------------------------------

CError* CObject::init()
{
    // The same template blob is read again in createChilds, with the last two flags the other way
    // round.
    if (mTemplateSource && mTemplateSource->mTemplateDef) {
        const CTemplateDef* def = mTemplateSource->mTemplateDef;
        const std::uint8_t* cursor = def->blob();
        if (CError* error = readElement(cursor, cursor + def->blobLength(), def->pool(), def->isResident(), false,
                                        true, false, true))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    // Assigned after the template has been read, so the creator's values come last.
    if (mInitAttrs && !mReadOnly) {
        for (auto* e = mInitAttrs->first(); e; e = mInitAttrs->next(e))
            if (CError* error = assignAttr(e->key, e->value, false))
                return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    mInitStage = 1;
    return nullptr;
}

CError* CObject::createChilds()
{
    if (CError* error = runAttrHandlers())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // Set before the blob is read, so whatever that read runs already finds stage 2. A failing
    // attribute handler leaves the stage as it was.
    mInitStage = 2;
    if (mTemplateSource && mTemplateSource->mTemplateDef) {
        const CTemplateDef* def = mTemplateSource->mTemplateDef;
        const std::uint8_t* cursor = def->blob();
        if (CError* error = readElement(cursor, cursor + def->blobLength(), def->pool(), def->isResident(), false,
                                        true, true, false))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    return nullptr;
}

CError* CObject::initChilds()
{
    mInitStage = 3;
    // An object finished while the application has no shared object becomes read-only: from then
    // on addChild refuses to add to it.
    mReadOnly = CApplication::sharedObject() == nullptr;
    return nullptr;
}

// Accepts any child. addChild calls this last, when the child is already named and filed, and
// passes on an error it returns.
CError* CObject::attachChild(CObject*)
{
    return nullptr;
}

// Undoes addChild's filing in the child list, the name map and the template table, but neither
// deletes the child nor clears its parent pointer.
void CObject::detachChild(CObject* child)
{
    for (std::uint32_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] == child) {
            mChildren.removeAt(i);
            break;
        }
    }
    CTextString base;
    std::int32_t number = 0;
    // The entry is looked up by the child's present name, so the child must still carry the name
    // it was filed under: "row#2" is sought as number 2 under "row".
    const CTextString shortName = child->getShortName();
    splitName(shortName, base, number);
    if (auto* entry = mNameMap.find(base)) {
        // Only the child itself is unfiled: another child may hold the number.
        if (auto* numbered = entry->value->find(number); numbered && numbered->value == child)
            entry->value->erase(number);
        if (entry->value->empty()) {
            delete entry->value;
            mNameMap.erase(base);
        }
    }
    if (child->mTemplateDef) {
        if (auto* entry = mTemplateTable.find(shortName); entry && entry->value == child)
            mTemplateTable.erase(shortName);
    }
}

void CObject::detachFromParent()
{
    if (mParent)
        mParent->detachChild(this);
}

CError* CObject::setAttr(CObject*, const CTextString& name, CAttrValue& value)
{
    if (CError* error = assignAttr(name, value, true))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CObject::releaseChild(CAttrMap& args)
{
    // The child is named by the event's "sender". A name that finds nothing is no error, so a
    // release for a child already gone does nothing.
    CObject* found = findObject(getMapText(args, "sender"));
    if (found)
        destroyTree(found);
    return nullptr;
}

void CObject::destroyTree(CObject* object)
{
    if (!object)
        return;
    // Listening ends before anything is taken apart. Children then go last to first, each with its
    // whole subtree, and the object itself goes after them; for a root this means that the shared
    // notify server, freed in the destructor, outlives every descendant.
    object->unlistenAll();
    // A copy: destroying a child detaches it from the array being walked.
    CSmallArray<CObject*, 4> children;
    children.assign(object->mChildren.data(), object->mChildren.size());
    for (std::uint32_t i = children.size(); i-- > 0;)
        destroyTree(children[i]);
    object->detachFromParent();
    delete object;
}

// ---- Adding children ---------------------------------------------------------

CObject* CObject::findTemplate(const CTextString& name) const
{
    // The nearest ancestor wins, so a template defined further in hides one of the same name
    // further out; the shared object is asked last.
    for (const CObject* o = this; o; o = o->mParent)
        if (auto* entry = o->mTemplateTable.find(name))
            return entry->value;
    if (const CObject* shared = CApplication::sharedObject())
        if (auto* entry = shared->mTemplateTable.find(name))
            return entry->value;
    return nullptr;
}

bool CObject::hasTemplate(const CTextString& tag) const
{
    return findTemplate(tag) != nullptr;
}

CError* CObject::addChild(CObject*& child, const CTextString& tag, const CTextString& name, bool allowTemplates)
{
    if (mReadOnly)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_addChild_ReadOnly Error adding child to read-only object."));
    CObject* source = allowTemplates ? findTemplate(tag) : nullptr;
    // With a template, the class to create comes from the template's type tag: if "bigButton" is a
    // template of type "button", the creator of "button" is looked up.
    const CTextString& lookupTag = source ? source->mTemplateDef->typeTag() : tag;
    CCreatorFunction creator = nullptr;
    const CClassRecord* record = nullptr;
    CObject* created = nullptr;
    CTextString chosenTag;
    if (CApplication::findCreator(lookupTag, creator, record)) {
        created = creator();
        created->setClassRecord(record);
        chosenTag.assign(lookupTag);
    } else {
        // A tag without a creator is not an error: the child becomes a plain CObject that keeps
        // the tag as asked for, and the fact is logged unless the tag is "template" or "content".
        created = new CObject();
        chosenTag.assign(tag);
        if (!(lookupTag == "template") && !(lookupTag == "content")) {
            char line[1024];
            std::snprintf(line, sizeof line, "Creating CObject '%s' (tag '%s')", narrowCopy(name).c_str(),
                          narrowCopy(lookupTag).c_str());
            logFormatted(line, getFullName());
        }
    }
    created->mParent = this;
    created->mNotifyServer = mNotifyServer;
    created->mObjectId = mNotifyServer ? mNotifyServer->nextObjectId() : -1;
    created->mRoot = mRoot;
    created->mTag.assign(chosenTag);
    // mTag is this object's tag and not the child's, so the flag marks direct children of a
    // "core:shortcut" object.
    created->mShortcutMember = mTag == "core:shortcut";
    created->mTemplateSource = source;
    created->mInitAttrs = nullptr;
    // Handed out before attachChild can fail, so that createChild has the object to destroy on an
    // error.
    child = created;

    CTextString base;
    std::int32_t number = 0;
    splitName(name, base, number);
    auto* baseEntry = mNameMap.obtain(base);
    if (!baseEntry->value)
        baseEntry->value = new NameNumbers();
    NameNumbers& numbers = *baseEntry->value;
    // A free number is kept as asked. A taken one is replaced by the highest in use plus one,
    // without filling gaps: with 0, 1 and 4 in use, a second request for 1 gets 5.
    if (numbers.find(number)) {
        const NameNumbers::Entry* last = numbers.first();
        for (auto* e = last; e; e = numbers.next(e))
            last = e;
        number = last->key + 1;
    }
    numbers.obtain(number)->value = created;
    CTextString childName(base);
    // Number 0 is left out of the name, so two children both asked for as "row" become "row" and
    // "row#1".
    if (number != 0) {
        childName.appendNarrow("#");
        childName.append(formatInt(number));
    }
    const CTextString parentName = getFullName();
    CTextString full;
    // Under a parent without a name the child's full name has no leading dot.
    if (!parentName.empty()) {
        full.assign(parentName);
        full.appendNarrow(".");
    }
    full.append(childName);
    created->setFullNameDirect(full);
    mChildren.add(created);
    if (CError* error = attachChild(created))
        return addError(error, kSourcePath, __LINE__, parentName, sharedEmptyString());
    return nullptr;
}

CError* CObject::createChild(CObject*& child, const CTextString& tag, const CTextString& name, bool insistOnTemplate,
                             CAttrMap* initAttrs, CAttrMap* attrs)
{
    // Stays null unless every step succeeds, so the caller never receives a half-built child.
    child = nullptr;
    if (insistOnTemplate && !hasTemplate(tag))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_createChild_NoTemplate Run-time template '%1' does not exist."),
                        tag);
    CObject* created = nullptr;
    if (CError* error = addChild(created, tag, name, true)) {
        // created is still null if addChild refused because this object is read-only.
        if (created)
            destroyTree(created);
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    created->mInitAttrs = initAttrs;
    // attrs are set before init and initAttrs during it, after the template, so the two maps take
    // effect at different points.
    CError* error = attrs ? created->setAttrs(*attrs, false) : nullptr;
    if (!error)
        error = created->init();
    if (!error)
        error = created->createChilds();
    if (!error)
        error = created->initChilds();
    if (error) {
        // Also removes the children made before the failure and frees the name for another
        // attempt.
        destroyTree(created);
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    // The map belongs to the caller and is only read during init.
    created->mInitAttrs = nullptr;
    child = created;
    return nullptr;
}

} // namespace nrv
