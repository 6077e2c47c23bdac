// The picture view and palette tones from arbitrary bytes: a picture made
// under a small root view with "crop", "pic-alignment-h", "pic-alignment-v",
// "width" and "height" texts and the tiling flags from the input, bound to a
// hand-made image set, laid out, prepared and drawn into two sectors; and
// the palette's tone reader on each text. Any outcome but a clean error or a
// drawn picture is a failure; ASan sees bad accesses, the timeout a hang.
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"
#include "DefinitionWriter.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Views/CPicture.h"
#include "XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Discards log messages. The one instance is static in startOnce, since its address stays
// installed for all later runs.
class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

// Gives a constant window time, so the same input draws the same picture. Deriving from CObject
// lets the definition create it by tag.
class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    double windowTime() const override { return 0.0; }
};

nrv::CObject* createObject()
{
    return new nrv::CObject();
}

// Must list every tag of kDefinition plus "ui:picture", which the fuzz body creates itself. The
// null row closes the table, as init gets no length.
const nrv::CCreatorTableEntry kCreators[] = {
    {"core:object", &createObject, &nrv::registerObjectClass},
    {"fuzz:window-clock", &Clock::create, &nrv::registerObjectClass},
    {"ui:picture", &nrv::CPicture::create, &nrv::CPicture::registerHandlers},
    {"ui:view", &nrv::CView::create, &nrv::CView::registerHandlers},
    {nullptr, nullptr, nullptr},
};

// The fuzz body finds the view by the path "ui.root". Its width of 300 reaches past the first
// 256-pixel sector, so the second one has something to show.
const char* const kDefinition = R"(<window><core:object name="ui">
  <fuzz:window-clock name="window-shared-data"/>
  <ui:view name="root" is-root-view="true" width="300" height="100"/></core:object></window>)";

// One opaque run of two pixels per row, two rows, drawn from its own block.
const std::uint8_t kTile[] = {0, 0, 10,           0, 0, 0, 17, 0, 0, 0, (2 << 3) | 2, 7, 8, 9, 7,
                              8, 9, (2 << 3) | 2, 7, 8, 9, 7,  8, 9};

// Made once and never freed, because each run's picture is bound to its address. The group "Pic"
// holds the single image 1 and must match the "image-set-range" text set below.
nrv::CImageSet& imageSet()
{
    static nrv::CImageSet* set = [] {
        auto* s = new nrv::CImageSet;
        nrv::CImageLayer& layer = s->createImage(1).addLayer();
        layer.data.width = 2;
        layer.data.height = 2;
        layer.data.padWidth = 3;
        layer.data.padHeight = 3;
        layer.data.bytesPerPixel = 4;
        layer.data.textureIndex = -1;
        layer.data.setPixels(kTile, sizeof kTile);
        s->setGroup(nrv::CTextString("Pic"), 1, 1);
        return s;
    }();
    return *set;
}

// Does its work in a static initialiser, so the application starts once per process while each run
// builds its own tree.
void startOnce()
{
    static const bool started = [] {
        static Silent silent;
        nrv::setLogSink(&silent);
        // Static because the resource table is given a pointer to its bytes. It is constructed
        // before the exit handler is registered, so finalize runs while it still exists.
        static std::vector<std::uint8_t> block;
        std::unique_ptr<nrvdefc::XmlElement> root;
        nrvdefc::XmlError xmlError;
        std::string error;
        if (!nrvdefc::parseXml(kDefinition, root, xmlError) ||
            !nrvdefc::compileDefinition(*root, nrvdefc::CompileOptions{}, block, error))
            std::abort();
        nrv::CResourceTable::instance().registerBytes(nrv::CTextString("FuzzPicture.xml"), block.data(),
                                                      std::int32_t(block.size()));
        nrv::discardError(nrv::CApplication::init(kCreators, nullptr));
        std::atexit([] { nrv::CApplication::finalize(); });
        if (!nrv::CApplication::sharedObject())
            nrv::discardError(nrv::CApplication::initSharedObject(nrv::CTextString("")));
        return true;
    }();
    (void)started;
}

// Renders one 256 by 128 sector into a bitmap shared by all calls. It must be cleared each time,
// or pixels of an earlier sector or run would remain under the new ones.
void drawSector(nrv::CPicture& picture, std::int32_t column)
{
    static nrv::CLinearBitmap bitmap;
    if (bitmap.width() != 256 && bitmap.resize(256, 128))
        std::abort();
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 128);
    nrv::CSectorDrawContext context;
    context.target = &bitmap;
    context.sectorColumn = column;
    context.sectorX = 256 * column;
    context.clipRect = {0, 0, 256, 128};
    // Columns 0 and 1 use pass numbers 1 and 2, and each sector is prepared before it is rendered.
    nrv::prepareForPass(picture.render(), column + 1);
    nrv::renderSector(picture.render(), context);
}

} // namespace

// Reads flags and texts into attributes, checks the tone reader on the way, then builds a tree,
// draws the picture and destroys the tree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    startOnce();
    if (size == 0)
        return 0;
    // Byte 0: the tiling flags; then five texts separated by newlines.
    const char* const kNames[] = {"crop", "pic-alignment-h", "pic-alignment-v", "width", "height"};
    nrv::CAttrMap attrs;
    attrs.obtain(nrv::CTextString("placement"))->value.setText(nrv::CTextString("left"));
    // Bit 0 tiles in x and bit 1 in y, so byte 49 gives "true" and "false". Both flags are set in
    // every run, unlike the texts, which may be absent.
    attrs.obtain(nrv::CTextString("is-tiling-x"))->value.setText(nrv::CTextString(data[0] & 1 ? "true" : "false"));
    attrs.obtain(nrv::CTextString("is-tiling-y"))->value.setText(nrv::CTextString(data[0] & 2 ? "true" : "false"));
    std::size_t at = 1;
    // Each name takes the bytes up to the next newline. An empty line sets an empty text, but a
    // name reached after the end of the input gets no attribute.
    for (const char* name : kNames) {
        std::size_t end = at;
        while (end < size && data[end] != '\n')
            ++end;
        const nrv::CTextString text(reinterpret_cast<const char*>(data + at), std::uint32_t(end - at));
        // Absent when the input ran out: the defaults then hold.
        if (at < size || end > at)
            attrs.obtain(nrv::CTextString(name))->value.setText(text);
        // Reset for each text so that no value carries over. The tone reader sees every text, even
        // an empty one; it may refuse, but a tone it accepts must not exceed 255 in any channel.
        int red = 0, green = 0, blue = 0;
        if (nrv::CPaletteObject::parseTone(text, red, green, blue) && (red > 255 || green > 255 || blue > 255))
            std::abort();
        at = end < size ? end + 1 : size;
    }

    nrv::CObject* root = nullptr;
    // No input has been applied yet, so an error here means that the fixed setup is broken.
    if (nrv::CError* error = nrv::CApplication::initRootObject(root, nrv::CTextString("FuzzPicture.xml"))) {
        nrv::discardError(error);
        std::abort();
    }
    auto* rootView = dynamic_cast<nrv::CView*>(root->findObject(nrv::CTextString("ui.root")));
    if (!rootView)
        std::abort();
    root->becomeThreadOwner(nullptr);
    nrv::CObject* child = nullptr;
    if (nrv::CError* error =
            rootView->createChild(child, nrv::CTextString("ui:picture"), nrv::CTextString("p"), false, &attrs, nullptr))
        nrv::discardError(error);
    // A refused creation that leaves child null skips the drawing. Otherwise the images are bound
    // first, then layout runs, then both sectors are drawn.
    if (auto* picture = dynamic_cast<nrv::CPicture*>(child)) {
        picture->render().setImageSet(&imageSet());
        nrv::discardError(picture->setAttrText(nrv::CTextString("image-set-range"), nrv::CTextString("Pic"), true));
        nrv::discardError(rootView->updateNow());
        drawSector(*picture, 0);
        drawSector(*picture, 1);
    }
    // Frees the run's objects on both paths, with or without a picture.
    nrv::CObject::destroyTree(root);
    return 0;
}
