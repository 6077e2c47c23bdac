#pragma once
// The node of the framework's object tree: a tag, a name unique among its
// siblings and a dotted "full-name", typed attributes with class handlers and
// observers (bindings), children, links to parent and root, the tree's notify
// server, run-time templates, events and listeners.
//
// A tree is built and changed by one thread at a time (the thread that owns
// it); the only locks taken are the notify server's. Errors are returned
// (CError*, null = success), never thrown. Objects are torn down with
// destroyTree(); the destructor alone does not destroy the children.
#include "Core/CAttrValue.h"
#include "Core/CClassRecord.h"
#include "Core/CError.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTemplateDef.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CNotifyServer;
class CObjectEventBridge;
class CXMLStringPool;

class CObject : public CCheckedObject {
public:
    /// Most shortcut redirections one lookup follows.
    static constexpr int kMaxShortcuts = 10;
    /// Most references expanded in one attribute text (a cycle ends there).
    static constexpr int kMaxRefExpansions = 1024;

    CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Virtual operations in slot order (0 is the destructor).
    /// Frees the notify server when the object has no parent, then its maps,
    /// template definition, children array (not the children) and attributes.
    virtual ~CObject();
    /// Applies the template's attributes and the init attributes; stage 1.
    virtual CError* init();
    /// Runs the queued attribute handlers, creates template children; stage 2.
    virtual CError* createChilds();
    /// Stage 3; read-only when no shared object exists now.
    virtual CError* initChilds();
    /// Hook for a newly appended child; the base does nothing.
    virtual CError* attachChild(CObject* child);
    /// Removes a child from the children, the name map and the template table.
    virtual void detachChild(CObject* child);
    /// Drops every listener registration and the bindings on both sides.
    virtual void unlistenAll();
    /// The parent's detachChild with this object.
    virtual void detachFromParent();
    /// assignAttr with applyNow on; bindings call it on the observer.
    virtual CError* setAttr(CObject* source, const CTextString& name, CAttrValue& value);
    /// Handler of "release-child-bridged": tears the object named "sender" down.
    static constexpr int kObjectHandlersLine = __LINE__;
    virtual CError* releaseChild(CAttrMap& args);

    // Tree.
    /// Turns a freshly constructed object into the root of a new tree (server may be null).
    void initAsRoot(CNotifyServer* server);
    /// Creates an object for the tag (or from a template when allowed) and
    /// appends it under a unique name; child holds it once it is linked in.
    CError* addChild(CObject*& child, const CTextString& tag, const CTextString& name, bool allowTemplates);
    /// Instantiates a child at run time and runs its lifecycle; with
    /// insistOnTemplate the tag must name a reachable template.
    CError* createChild(CObject*& child, const CTextString& tag, const CTextString& name, bool insistOnTemplate,
                        CAttrMap* initAttrs = nullptr, CAttrMap* attrs = nullptr);
    bool hasTemplate(const CTextString& tag) const;
    /// Tears an object and its subtree down and deletes it.
    static void destroyTree(CObject* object);

    CObject* getParent() const { return mParent; }
    CObject* getRoot() const { return mRoot; }
    std::uint32_t childCount() const { return mChildren.size(); }
    CObject* getChild(std::uint32_t index) const { return mChildren[index]; }
    const CTextString& getTag() const { return mTag; }
    std::int32_t getObjectId() const { return mObjectId; }
    std::int32_t getInitStage() const { return mInitStage; }
    void setInitStage(std::int32_t stage) { mInitStage = stage; }
    bool isReadOnly() const { return mReadOnly; }
    bool isShortcutMember() const { return mShortcutMember; }
    CNotifyServer* getNotifyServer() const { return mNotifyServer; }
    std::int32_t getNotifyServerId() const;
    const CTemplateDef* getTemplateDef() const { return mTemplateDef; }
    CObject* getTemplateSource() const { return mTemplateSource; }
    CObject* findTemplate(const CTextString& name) const;
    const CClassRecord* getClassRecord() const { return mClassRecord; }
    void setClassRecord(const CClassRecord* record);
    /// Not owned; applied by init after the template's attributes.
    void setInitAttrs(CAttrMap* attrs) { mInitAttrs = attrs; }

    // Names and lookup.
    CTextString getFullName() const;
    /// The text after the last "." of the full name.
    CTextString getShortName() const;
    CObject* findObject(const CTextString& path) const;
    CObject* findChild(const CTextString& name) const;
    /// The lowest-numbered child of a base name, or null.
    CObject* findChildByBase(const CTextString& base) const;
    CTextString resolveFullName(const CTextString& path) const;
    bool isWithin(const CTextString& name) const;
    bool isInside(const CTextString& name) const;
    /// The object of a path as class T, else an error naming the path and its full name.
    template <typename T>
    CError* findObjectChecked(const CTextString& path, T*& out) const
    {
        out = nullptr;
        CObject* found = findObject(path);
        if (!found)
            return lookupError(0, path, sharedEmptyString());
        out = dynamic_cast<T*>(found);
        return out ? nullptr : lookupError(1, path, sharedEmptyString());
    }
    /// The object named by this object's attribute as class T, else an error.
    template <typename T>
    CError* findObjectByAttr(const CTextString& attrName, T*& out) const
    {
        out = nullptr;
        const CTextString path = getAttrText(attrName);
        if (path.empty())
            return lookupError(2, path, attrName);
        CObject* found = findObject(path);
        if (!found)
            return lookupError(3, path, attrName);
        out = dynamic_cast<T*>(found);
        return out ? nullptr : lookupError(4, path, attrName);
    }

    // Attributes.
    CError* setAttrText(const CTextString& name, const CTextString& text, bool applyNow);
    CError* assignAttr(const CTextString& name, CAttrValue& value, bool applyNow);
    CError* setAttrs(CAttrMap& attrs, bool runHandlers);
    CError* runAttrHandlers();
    CError* setAttrInt(const CTextString& name, std::int32_t value);
    CError* setAttrDouble(const CTextString& name, double value);
    bool hasAttr(const CTextString& name) const { return mAttributes.find(name) != nullptr; }
    CAttrValue* findAttr(const CTextString& name) const;
    bool getAttrBool(const CTextString& name) const;
    std::int32_t getAttrInt(const CTextString& name) const;
    double getAttrDouble(const CTextString& name) const;
    CTextString getAttrText(const CTextString& name) const;
    const CAttrMap& attributes() const { return mAttributes; }

    // References and bindings (attribute texts in braces).
    /// Expands every reference; expanded tells whether any was. Fails only on
    /// more than kMaxRefExpansions expansions (a reference cycle).
    CError* expandAttrRefs(const CTextString& name, CTextString& text, bool& expanded);
    CTextString resolveAttrRef(const CTextString& ref, const CTextString& name, const CTextString& fallback,
                               bool ownOnly);
    /// "*source name": observes the source's attribute; its text now, else
    /// fallback (the reference's "?default") while it has none or there is no source.
    CTextString bindAttrRef(const CTextString& name, const CTextString& ref, const CTextString& fallback);
    /// Bindings made on this object as source: observer → (attribute → target attribute).
    std::uint32_t observerCount() const { return mObservers.size(); }
    std::uint32_t observedCount() const { return mObserved.size(); }

    // Definition data.
    /// Reads the compiled definition of that resource (or file) name into this object.
    CError* loadXMLData(const CTextString& name, bool runRootLifecycle);
    /// Reads one element at cursor (advanced) into this object; end bounds the data.
    CError* readElement(const std::uint8_t*& cursor, const std::uint8_t* end, CXMLStringPool* pool, bool resident,
                        bool run, bool skipHeader, bool skipAttributes, bool attributesOnly);

    // Events.
    CError* runEvent(const CTextString& event);
    CError* runEvent(const CTextString& event, CAttrMap& args);
    CError* notify(const CTextString& event, bool throughBridge = false);
    CError* notify(const CTextString& event, CAttrMap& args, bool throughBridge = false);
    void listenObject(const CTextString& sender, const CTextString& event, const CTextString& handlerName);
    void unlistenObject(const CTextString& sender, const CTextString& event);
    /// This object or its nearest ancestor that is a thread owner; null when none.
    CObject* findThreadOwner(std::int32_t* threadId = nullptr, CObjectEventBridge** bridge = nullptr) const;
    static void sendBridgedEvent(CObject* object, const CTextString& sender, const CTextString& event, CAttrMap& args);
    static void releaseBridged(CObject* object);
    /// Makes this object a thread owner on the calling thread with the bridge (not owned).
    void becomeThreadOwner(CObjectEventBridge* bridge);
    std::uint32_t listenCount() const;

protected:
    void setTag(const CTextString& tag) { mTag.assign(tag); }

private:
    friend class CApplication;
    struct ListenEntry;
    using NameNumbers = CSortedMap<std::int32_t, CObject*>;
    using ObserverMap = CSortedMap<CObject*, CSortedMap<CTextString, CTextString>*>;

    CError* applyAttrHandler(CAttrValue* value, const CTextString& name, bool applyNow);
    CError* notifyAttrObservers(const CTextString& name, CAttrValue& value);
    CError* storeAttr(const CTextString& name, CAttrValue& value, bool applyNow);
    void setFullNameDirect(const CTextString& fullName);
    void cutBindings();
    CObject* startObject(const CTextString& path, std::uint32_t& index) const;
    /// 0 not found, 1 wrong class (findObjectChecked); 2 empty attribute,
    /// 3 not found, 4 wrong class (findObjectByAttr).
    CError* lookupError(int kind, const CTextString& path, const CTextString& attrName) const;

    const CClassRecord* mClassRecord;
    CAttrMap mAttributes;
    CAttrValue* mPendingHandlers = nullptr;
    CSmallArray<CObject*, 3> mChildren;
    CObjectEventBridge* mEventBridge = nullptr;
    const CEventTable* mEventTable;
    std::int32_t mInitStage = 0;
    bool mReadOnly = false;
    bool mShortcutMember = false;
    CTemplateDef* mTemplateDef = nullptr;
    CAttrMap* mInitAttrs = nullptr;
    CObject* mTemplateSource = nullptr;
    CSortedMap<CTextString, NameNumbers*> mNameMap;
    CSortedMap<CTextString, CSortedMap<CTextString, CEventEntry>*> mListenTable;
    CNotifyServer* mNotifyServer = nullptr;
    CObject* mParent = nullptr;
    CObject* mRoot;
    std::int32_t mObjectId = -1;
    CTextString mTag;
    CSortedMap<CTextString, CObject*> mTemplateTable;
    std::int32_t mOwnerThreadId = 0;
    bool mInheritsThreadOwner = true;
    ObserverMap mObservers;
    CSortedMap<CObject*, std::int32_t> mObserved;
};

/// A small id of the calling thread (1, 2, 3 … in order of first use).
std::int32_t currentThreadId();

} // namespace nrv
