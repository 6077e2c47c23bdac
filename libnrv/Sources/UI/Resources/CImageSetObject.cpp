/*
 * Holds one image set, loaded through the "file" attribute's handler, and finds single images in
 * such sets by path and group name. The static findImage forms first pick the object that holds
 * the set, then the image in it.
 */
#include "UI/Resources/CImageSetObject.h"

#include "Core/CApplication.h"

namespace nrv {

namespace {
// The location the image-set object's errors carry (its declaring header).
constexpr const char* kLocation = "libnrv/Sources/UI/Resources/CImageSetObject";
constexpr int kLineLoad = 53;
constexpr int kLineHandler = 54;
} // namespace

CObject* CImageSetObject::create()
{
    return new CImageSetObject();
}

void CImageSetObject::registerClass(CClassRecord& record)
{
    record.addAttrHandler("file", &CImageSetObject::attrFile);
}

CImageSetObject::~CImageSetObject()
{
    delete mImageSet;
}

CError* CImageSetObject::attrFile(CObject* object, CAttrValue*)
{
    auto* self = dynamic_cast<CImageSetObject*>(object);
    if (!self || self->isReadOnly())
        return nullptr;
    // The name is read back from the object; the handler's value argument is not used.
    const CTextString file = self->getAttrText(CTextString("file"));
    if (file.empty())
        return nullptr;
    if (CError* error = self->loadFile(file))
        return passError(error, kLocation, kLineHandler);
    return nullptr;
}

CError* CImageSetObject::loadFile(const CTextString& file)
{
    // The new set is loaded completely before the old one is deleted, so an error leaves mImageSet
    // as it was.
    auto* loaded = new CImageSet();
    if (CError* error = loaded->loadResource(file)) {
        delete loaded;
        return passError(error, kLocation, kLineLoad, getFullName());
    }
    delete mImageSet;
    mImageSet = loaded;
    return nullptr;
}

CImage* CImageSetObject::findImage(const CTextString& path, const CTextString& name, bool fallbackToFirst)
{
    return findImage(nullptr, path, name, fallbackToFirst);
}

CImage* CImageSetObject::findImage(const CObject* context, const CTextString& path, const CTextString& name,
                                   bool fallbackToFirst)
{
    CObject* shared = CApplication::sharedObject();
    auto* object = shared ? dynamic_cast<CImageSetObject*>(shared->findObject(path)) : nullptr;
    // A cast of null gives null, so an unknown path, an object of another class and an object
    // without a set all lead to this second lookup.
    if ((!object || !object->mImageSet) && context && !path.empty())
        object = dynamic_cast<CImageSetObject*>(context->findObject(path));
    CImageSet* set = object ? object->mImageSet : nullptr;
    if (!set)
        return nullptr;
    if (const CImageSet::Range* range = set->findGroup(name))
        if (CImage* image = set->image(std::uint32_t(range->first)))
            return image;
    if (!fallbackToFirst)
        return nullptr;
    // Slots can be null, so the fallback takes the first one that holds an image. It also serves a
    // group whose first slot is empty.
    for (std::uint32_t k = 0; k < set->slotCount(); ++k)
        if (CImage* image = set->image(k))
            return image;
    return nullptr;
}

} // namespace nrv
