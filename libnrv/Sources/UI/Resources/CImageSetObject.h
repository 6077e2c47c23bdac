#pragma once
// The image-set object of the definition data (tag "imageset"): one image
// set, loaded from the resource (or file) its attribute "file" names, at
// creation and whenever "file" is set to a non-empty name. A load that fails
// keeps the set loaded before.
#include "Core/CClassRecord.h"
#include "Core/CObject.h"
#include "Graphics/CImageSet.h"

namespace nrv {

class CImageSetObject : public CObject {
public:
    static CObject* create();
    /// The handler of "file" (on top of the CObject registration).
    static void registerClass(CClassRecord& record);
    ~CImageSetObject() override;

    /// The loaded set, or null.
    CImageSet* imageSet() const { return mImageSet; }

    /// The image named by a group of the set at path (resolved from the
    /// application's shared object): the group's first image; for a name the
    /// set lacks, with fallbackToFirst the set's first image. Null for a path
    /// that is no image-set object, an object without a set, or an unknown
    /// name without fallback.
    static CImage* findImage(const CTextString& path, const CTextString& name, bool fallbackToFirst);
    /// The same, and where the shared object holds no set at path, the set
    /// the path names from the view's tree (its root for a plain path): the
    /// mark-up of the framework's lists and hints names "is.button", which
    /// an editor's tree carries at its root with the standard windows.
    static CImage* findImage(const CObject* context, const CTextString& path, const CTextString& name,
                             bool fallbackToFirst);

private:
    static CError* attrFile(CObject* object, CAttrValue* value);
    CError* loadFile(const CTextString& file);

    CImageSet* mImageSet = nullptr;
};

} // namespace nrv
