#pragma once
// A typed reference from one object (its owner) to another object of class
// T in the tree, named by a fixed path or by the text of one of the owner's
// attributes. It resolves the path on every use (owners fetch the target
// anew each time rather than keeping the pointer), remembers the last result
// only to notice changes, runs a change event on a receiver when the result
// changes, keeps the owner listening to chosen events of the target (moved
// to the new path by the next init), and writes diagnostic lines when a
// required target is missing.
//
// The thread of the owner's tree only; no lock. Owns nothing but its texts
// and its map of listened events.
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace nrv {

namespace detail {

/// Formats one diagnostic line into 1024 bytes: the texts narrowed by their
/// low bytes, the line cut to 1023 characters.
inline void logTargetLine(const char* format, const CTextString& a, const CTextString* b = nullptr)
{
    const auto narrowed = [](const CTextString& t) {
        std::string s;
        s.reserve(t.length());
        for (std::uint32_t i = 0; i < t.length(); ++i)
            s.push_back(char(t.at(i) & 0xFFu));
        return s;
    };
    char line[1024];
    if (b)
        std::snprintf(line, sizeof line, format, narrowed(a).c_str(), narrowed(*b).c_str());
    else
        std::snprintf(line, sizeof line, format, narrowed(a).c_str());
    logText(line, true);
}

} // namespace detail

template <typename P> class CTarget;

template <typename T> class CTarget<T*> : public CCheckedObject {
    static_assert(std::is_base_of_v<CObject, T>, "CTarget refers to objects of the tree");

public:
    CTarget() = default;
    CTarget(const CTarget&) = delete;
    CTarget& operator=(const CTarget&) = delete;
    /// Removes the owner's listener registrations this reference made.
    virtual ~CTarget()
    {
        reset();
        CTeardownProbe::report(CTeardownProbe::Step::Reference, this);
    }

    /// Configures the reference (again, when in use): the receiver of the
    /// change event defaults to the owner; isRequired is cleared. Listener
    /// registrations move from the last name to the current one; the change
    /// event runs once, with no target yet.
    void init(CObject* owner, const CTextString& fixedPath, const CTextString& changeEvent, CObject* receiver,
              const CTextString& attrName)
    {
        mAttrName.assign(attrName);
        mChangeEvent.assign(changeEvent);
        isRequired = false;
        mReceiver = receiver ? receiver : owner;
        mTarget = nullptr;
        mFixedPath.assign(fixedPath);
        mOwner = owner;
        const CTextString name = getTargetName();
        mFullPath = owner ? owner->resolveFullName(name) : name;
        if (owner) {
            const CTextString oldFull = mListenedName.empty() ? CTextString() : owner->resolveFullName(mListenedName);
            for (auto* e = mEventHandlers.first(); e; e = mEventHandlers.next(e)) {
                if (!mListenedName.empty())
                    owner->unlistenObject(oldFull, e->key);
                if (!name.empty())
                    owner->listenObject(mFullPath, e->key, e->value);
            }
        }
        mListenedName.assign(name);
        onTargetChanged();
    }

    /// The owner's attribute text when an attribute is named (no fallback to
    /// the fixed path), else the fixed path. Read anew on every call.
    CTextString getTargetName() const
    {
        if (mOwner && !mAttrName.empty())
            return mOwner->getAttrText(mAttrName);
        return mFixedPath;
    }

    /// Looks the target up now; anything not of class T counts as missing.
    /// A changed result runs the change reactions.
    T* resolve()
    {
        if (!mOwner) {
            if (isRequired)
                logNotFound();
            return nullptr;
        }
        const CTextString name = getTargetName();
        T* found = name.empty() ? nullptr : dynamic_cast<T*>(mOwner->findObject(name));
        if (found != mTarget) {
            mTarget = found;
            onTargetChanged();
        }
        if (isRequired && !mTarget) {
            logNotFound();
            detail::logTargetLine("Owner: %s", mOwner->getFullName());
        }
        return mTarget;
    }

    /// resolve() for places where a missing target is a fault of the
    /// definitions: a null result writes what and who.
    T* getChecked()
    {
        if (T* t = resolve())
            return t;
        logText("NULL pointer usage detected!", true);
        if (mOwner)
            detail::logTargetLine("Owner: %s", mOwner->getFullName());
        detail::logTargetLine("ObjectName: %s", getTargetName());
        return nullptr;
    }

    /// Binds an event of the target to one of the owner's handlers: at once
    /// when there is a target name and an owner, else at the next init.
    void listenTargetEvent(const CTextString& eventName, const CTextString& handlerName)
    {
        mEventHandlers.obtain(eventName)->value.assign(handlerName);
        const CTextString name = getTargetName();
        if (!name.empty() && mOwner) {
            mFullPath = mOwner->resolveFullName(name);
            mOwner->listenObject(mFullPath, eventName, handlerName);
        }
        if (eventName == "view-area-update")
            mIsRequestingViewAreaUpdates = true;
    }

    /// Same configuration (texts compared as texts).
    bool equals(const CTarget& other) const
    {
        return mAttrName == other.mAttrName && mChangeEvent == other.mChangeEvent && mReceiver == other.mReceiver &&
               isRequired == other.isRequired && mFixedPath == other.mFixedPath && mOwner == other.mOwner;
    }

    /// Drops the registrations made under the full path and clears the
    /// reference, which may be initialised again.
    void reset()
    {
        if (!mFullPath.empty() && mOwner)
            for (auto* e = mEventHandlers.first(); e; e = mEventHandlers.next(e)) {
                mOwner->unlistenObject(mFullPath, e->key);
                if (CTeardownProbe::active())
                    CTeardownProbe::report(CTeardownProbe::Step::Unlisten, this, e->key.toUtf8().c_str());
            }
        mFullPath = CTextString();
        mAttrName = CTextString();
        mChangeEvent = CTextString();
        mFixedPath = CTextString();
        mReceiver = nullptr;
        mTarget = nullptr;
        mOwner = nullptr;
        isRequired = false;
        mIsRequestingViewAreaUpdates = false;
        mEventHandlers.clear();
    }

    CObject* owner() const { return mOwner; }
    CObject* receiver() const { return mReceiver; }
    const CTextString& fullPath() const { return mFullPath; }
    bool isRequestingViewAreaUpdates() const { return mIsRequestingViewAreaUpdates; }
    std::uint32_t listenedEventCount() const { return mEventHandlers.size(); }

    /// A missing target is logged; owners set it right after init.
    bool isRequired = false;

private:
    void logNotFound() const
    {
        detail::logTargetLine("Target object not found: %s (attr: %s)", getTargetName(), &mAttrName);
    }

    // The change reactions: errors are logged and dropped, never returned.
    void onTargetChanged()
    {
        if (!mChangeEvent.empty() && mReceiver)
            if (CError* error = mReceiver->runEvent(mChangeEvent)) {
                logError(error);
                delete error;
            }
        if (mIsRequestingViewAreaUpdates && mTarget)
            if (CError* error = mTarget->runEvent(CTextString("request-view-area-updates"))) {
                logError(error);
                delete error;
            }
    }

    CTextString mAttrName;
    CTextString mChangeEvent;
    CObject* mReceiver = nullptr;
    CTextString mFullPath;
    T* mTarget = nullptr;
    CSortedMap<CTextString, CTextString> mEventHandlers;
    bool mIsRequestingViewAreaUpdates = false;
    CTextString mFixedPath;
    CTextString mListenedName;
    CObject* mOwner = nullptr;
};

} // namespace nrv
