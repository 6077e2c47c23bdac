/*
 * Builds two class names from a prefix, registers them with the platform and remembers which of
 * them this object added itself. Only those are removed again by release, which init also calls
 * before it switches to another prefix.
 */
#include "UI/Window/CWindowClass.h"

#include <platform/gui/Window.h>

#include <mutex>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowClass";
std::mutex gClassLock;
} // namespace

CWindowClass& CWindowClass::instance()
{
    static CWindowClass* object = new CWindowClass();
    return *object;
}

CError* CWindowClass::init(const CTextString& prefix)
{
    // Makes concurrent first calls register once. release takes no lock of its own, since it runs
    // here with this non-recursive mutex held.
    std::lock_guard<std::mutex> hold(gClassLock);
    if (mInitialised && mPrefix == prefix)
        return nullptr;
    // Has to come before the names are reassigned, because release removes classes by the old
    // names. It also clears up after an init that added the editor class and then failed on the
    // bridge.
    release();
    mPrefix.assign(prefix);
    mEditorName.assign(prefix);
    mEditorName.appendNarrow("UIWindow");
    mBridgeName.assign(prefix);
    mBridgeName.appendNarrow("Bridge");
    // No background: the editor paints every pixel itself (no erase).
    platform::gui::WindowClass editor{mEditorName.toUtf8(), kEditorStyle, std::nullopt};
    switch (platform::gui::ClassRegistry::add(editor)) {
    case platform::gui::ClassResult::Added:
        mEditorRegistered = true;
        break;
    // Success without ownership: the flag stays false and release leaves the class in place.
    case platform::gui::ClassResult::AlreadyExists:
        break;
    case platform::gui::ClassResult::Invalid:
        return NRV_NEW_ERROR("@nrvstr_CWindowClass_init_RegClassError Unable to register window class '%1' (error %2).",
                             mEditorName, CTextString("87"));
    }
    platform::gui::WindowClass bridge{mBridgeName.toUtf8(), 0, std::nullopt};
    switch (platform::gui::ClassRegistry::add(bridge)) {
    case platform::gui::ClassResult::Added:
        mBridgeRegistered = true;
        break;
    case platform::gui::ClassResult::AlreadyExists:
        break;
    case platform::gui::ClassResult::Invalid:
        return NRV_NEW_ERROR(
            "@nrvstr_CWindowClass_init_RegBridgeClassError Unable to register bridge window class '%1' (error %2).",
            mBridgeName, CTextString("87"));
    }
    mInitialised = true;
    return nullptr;
}

void CWindowClass::release()
{
    if (mEditorRegistered)
        platform::gui::ClassRegistry::remove(mEditorName.toUtf8());
    if (mBridgeRegistered)
        platform::gui::ClassRegistry::remove(mBridgeName.toUtf8());
    // Cleared flags make a second release do nothing and let init register again.
    mEditorRegistered = mBridgeRegistered = mInitialised = false;
}

} // namespace nrv
