#pragma once
// The two window classes of the editor ("<prefix>UIWindow" for every editor
// window, "<prefix>Bridge" for the event bridges' hidden targets), entered in
// the GUI platform's process-wide class registry once per process. A class
// another load registered first is accepted and left alone at the end.
// Source position of its errors: libnrv/Sources/UI/CWindowClass.
#include "Core/CError.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CWindowClass {
public:
    /// CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW.
    static constexpr std::uint32_t kEditorStyle = 0x0008 | 0x0002 | 0x0001;

    /// The module's one object.
    static CWindowClass& instance();

    /// Registers both classes under the prefix (vendor, product and format
    /// word, each followed by a blank); an existing class of a name counts as
    /// success without being owned. A second call with the same prefix does
    /// nothing. Any thread, before the first window.
    CError* init(const CTextString& prefix);
    /// Unregisters the classes this object registered itself. The module's
    /// object is never destroyed: the platform's registry may be gone first
    /// at exit, and a pinned module's names may stay registered.
    void release();

    const CTextString& editorClassName() const { return mEditorName; }
    const CTextString& bridgeClassName() const { return mBridgeName; }
    bool ownsEditorClass() const { return mEditorRegistered; }
    bool ownsBridgeClass() const { return mBridgeRegistered; }

private:
    CTextString mPrefix;
    CTextString mEditorName;
    CTextString mBridgeName;
    bool mEditorRegistered = false;
    bool mBridgeRegistered = false;
    bool mInitialised = false;
};

} // namespace nrv
