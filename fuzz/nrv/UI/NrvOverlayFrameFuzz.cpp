// The frame, the gradient overlay, the colour fill, the spotlight and the
// caption from arbitrary bytes: byte 0 picks the tag (frame, shadow,
// gradient overlay, colour fill, spotlight, caption) and the fill's colour,
// then newline-separated texts give the tag's attributes (switches, offsets,
// multipliers, colours, opacity, size; the light's centre, offsets, radius
// and brightness; the caption's title with its mark-up and its alignments);
// the view is made under a small root view beside a caption view, bound to a
// hand-made image set of nine pieces and a palette, the caption to a font of
// hand-made glyphs, laid out, prepared and drawn into two sectors. Any
// outcome but a clean error or a drawn view is a failure; ASan sees bad
// accesses, the timeout a hang.
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"
#include "DefinitionWriter.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Views/CViewWindowClock.h"
#include "Graphics/CFont.h"
#include "Graphics/CPalette.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CCaption.h"
#include "UI/Views/CColorFill.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Views/CFrame.h"
#include "UI/Views/CGradientBase.h"
#include "UI/Views/CSpotlightBase.h"
#include "XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Throws every log message away. startOnce keeps its single instance static, because the log
// system is given its address and goes on using it in later runs.
class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

// Stands in for the window's clock. It is a CObject so that the creator table can make it from the
// definition, and its time is fixed at 0.0 so that a drawing depends on the input and not on when
// it runs.
class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    double windowTime() const override { return 0.0; }
};

// The creator table holds function pointers, and a constructor has no address, so plain objects
// need this wrapper.
nrv::CObject* createObject()
{
    return new nrv::CObject();
}

// Each tag used in kDefinition or in kTags needs a row here. "ui:frame" and "ui:shadow" share the
// same creator and registration, so only the tag tells them apart. The table is passed to init
// without a length and closes with a null row.
const nrv::CCreatorTableEntry kCreators[] = {
    {"core:object", &createObject, &nrv::registerObjectClass},
    {"font", &nrv::CFontObject::create, &nrv::registerObjectClass},
    {"fuzz:window-clock", &Clock::create, &nrv::registerObjectClass},
    {"ui:caption", &nrv::CCaption::create, &nrv::CCaption::registerHandlers},
    {"ui:color-fill", &nrv::CColorFill::create, &nrv::CColorFill::registerHandlers},
    {"ui:frame", &nrv::CFrame::create, &nrv::CFrame::registerHandlers},
    {"ui:gradient-base", &nrv::CGradientBase::create, &nrv::CGradientBase::registerHandlers},
    {"ui:shadow", &nrv::CFrame::create, &nrv::CFrame::registerHandlers},
    {"ui:spotlight-base", &nrv::CSpotlightBase::create, &nrv::CSpotlightBase::registerHandlers},
    {"ui:view", &nrv::CView::create, &nrv::CView::registerHandlers},
    {nullptr, nullptr, nullptr},
};

// The names matter: the fuzz body looks up "ui.root" and "ui.f" by path. The root is 300 wide, so
// it spans one 256-pixel sector and 44 pixels of the next, which is why two sectors are drawn.
const char* const kDefinition = R"(<window><core:object name="ui">
  <fuzz:window-clock name="window-shared-data"/><font name="f"/>
  <ui:view name="root" is-root-view="true" width="300" height="100">
  <ui:view name="cap" placement="left" width="40" height="10"/></ui:view></core:object></window>)";

// One opaque run of two pixels per row, two rows, drawn from its own block.
const std::uint8_t kTile[] = {0, 0, 10,           0, 0, 0, 17, 0, 0, 0, (2 << 3) | 2, 7, 8, 9, 7,
                              8, 9, (2 << 3) | 2, 7, 8, 9, 7,  8, 9};

// Built on the first call and kept for the life of the process. The views of each run are bound to
// its address, so it must outlive them all.
nrv::CImageSet& imageSet()
{
    static nrv::CImageSet* set = [] {
        auto* s = new nrv::CImageSet;
        // Nine pieces of the same tile, so every entry of a frame has one.
        for (std::uint32_t k = 1; k <= 9; ++k) {
            nrv::CImageLayer& layer = s->createImage(k).addLayer();
            layer.data.width = 2;
            layer.data.height = 2;
            layer.data.padWidth = 3;
            layer.data.padHeight = 3;
            layer.data.bytesPerPixel = 4;
            layer.data.textureIndex = -1;
            layer.data.setPixels(kTile, sizeof kTile);
        }
        // The group name must equal the "image-set-range" text given to the view later, and the
        // range must match the keys 1 to 9 made above.
        s->setGroup(nrv::CTextString("Pic"), 1, 9);
        return s;
    }();
    return *set;
}

// Glyphs for the printable ASCII codes, each the tile with advance 3.
nrv::CFont* glyphFont()
{
    // Makes a new font on each call, unlike imageSet and palette, because the caller hands it to
    // adoptStyle on a font object that is built anew in each run.
    auto* font = new nrv::CFont;
    font->ascent = 7;
    font->descent = 2.5;
    // Covers codes 32 to 126. A title byte outside them, such as a tab or 200, has no image in
    // this font, so the caption also meets characters without a glyph.
    for (std::uint32_t k = 32; k < 127; ++k) {
        nrv::CImageLayer& layer = font->createImage(k).addLayer();
        layer.data.width = 2;
        layer.data.height = 2;
        layer.data.bytesPerPixel = 4;
        layer.data.textureIndex = -1;
        layer.data.advance = 3;
        layer.data.setPixels(kTile, sizeof kTile);
    }
    return font;
}

// Shared by all runs like the image set. It defines the names "Light" and "Text", which a colour
// text from the input may use, and a default colour with a different ramp.
const nrv::CPalette& palette()
{
    static nrv::CPalette* p = [] {
        auto* made = new nrv::CPalette;
        nrv::buildLinearRamp(made->obtainColor(nrv::CTextString("Light")), 250, 200, 120);
        nrv::buildLinearRamp(made->obtainColor(nrv::CTextString("Text")), 230, 230, 230);
        nrv::buildLinearRamp(made->defaultColor, 90, 90, 90);
        return made;
    }();
    return *p;
}

// The initialiser of the static flag does the work, so it runs on the first call and later calls
// cost one check. The sink goes in first, and the definition is registered before any root object
// is built from it.
void startOnce()
{
    static const bool started = [] {
        static Silent silent;
        nrv::setLogSink(&silent);
        // The resource table receives a pointer into this vector, so it is static and is not
        // changed after the compile step.
        static std::vector<std::uint8_t> block;
        std::unique_ptr<nrvdefc::XmlElement> root;
        nrvdefc::XmlError xmlError;
        std::string error;
        // The definition is fixed text, so a failure here is the harness's own and not a finding
        // about the input. The short circuit also keeps root from being dereferenced when the
        // parse failed.
        if (!nrvdefc::parseXml(kDefinition, root, xmlError) ||
            !nrvdefc::compileDefinition(*root, nrvdefc::CompileOptions{}, block, error))
            std::abort();
        nrv::CResourceTable::instance().registerBytes(nrv::CTextString("FuzzOverlayFrame.xml"), block.data(),
                                                      std::int32_t(block.size()));
        nrv::discardError(nrv::CApplication::init(kCreators, nullptr));
        // Registered after block was constructed, so at exit finalize runs before block is
        // destroyed.
        std::atexit([] { nrv::CApplication::finalize(); });
        if (!nrv::CApplication::sharedObject())
            nrv::discardError(nrv::CApplication::initSharedObject(nrv::CTextString("")));
        return true;
    }();
    (void)started;
}

// Draws one 256 by 128 sector of the view. Column 0 covers x from 0 to 255 and column 1 starts at
// 256.
void drawSector(nrv::CView& picture, std::int32_t column)
{
    static nrv::CLinearBitmap bitmap;
    // The bitmap is reused by every call, so only the first one has to resize it. A true result
    // from resize means failure.
    if (bitmap.width() != 256 && bitmap.resize(256, 128))
        std::abort();
    // Clears what the previous sector or run left behind. The row count must match the height
    // given to resize, and the stride is used rather than the width so that whole rows are
    // covered.
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 128);
    nrv::CSectorDrawContext context;
    context.target = &bitmap;
    context.sectorColumn = column;
    context.sectorX = 256 * column;
    context.clipRect = {0, 0, 256, 128};
    // Preparation must come before rendering. Column 0 is prepared as pass 1 and column 1 as pass
    // 2.
    nrv::prepareForPass(picture.render(), column + 1);
    nrv::renderSector(picture.render(), context);
}

} // namespace

// Turns the input into an attribute map, builds a fresh object tree, creates one view with those
// attributes, draws it and destroys the tree. Attribute errors are accepted, while a failure in
// the fixed setup aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    startOnce();
    // Byte 0 is read without a further check below, so an empty input must stop here.
    if (size == 0)
        return 0;
    const char* const kTags[] = {"ui:frame",      "ui:shadow",         "ui:gradient-base",
                                 "ui:color-fill", "ui:spotlight-base", "ui:caption"};
    // The parsing loop reads up to ten entries or stops at the first null, so each name table must
    // have ten slots or contain a null.
    const char* const kFrameNames[] = {"has-borders",
                                       "has-center",
                                       "is-fixed-frame",
                                       "is-textured-background",
                                       "textured-background-offset-x",
                                       "path-caption",
                                       "second-layer-color",
                                       "width",
                                       "height",
                                       nullptr};
    const char* const kGradientNames[] = {"is-rgb-mode",  "mult-top",     "mult-center",  "mult-bottom", "color-top",
                                          "color-center", "color-bottom", "draw-opacity", "width",       "height"};
    const char* const kFillNames[] = {"draw-opacity", "width", "height", "opacity", nullptr,
                                      nullptr,        nullptr, nullptr,  nullptr,   nullptr};
    const char* const kSpotlightNames[] = {
        "radius", "brightness", "center-x", "center-y", "offset-x", "offset-y", "use-window-size-center",
        "color",  "width",      "height"};
    const char* const kCaptionNames[] = {"title",  "text-alignment", "text-alignment-v", "width",
                                         "height", "text-color",     "inner-border",     "color",
                                         nullptr,  nullptr};
    // The value indexes kTags, and the choice of names below must follow the same order. For
    // example, byte 65 gives 65 % 6 = 5, the caption. Tags 0 and 1 share the frame's names.
    const std::uint8_t tag = data[0] % 6;
    const char* const* names = tag < 2    ? kFrameNames
                               : tag == 2 ? kGradientNames
                               : tag == 3 ? kFillNames
                               : tag == 4 ? kSpotlightNames
                                          : kCaptionNames;
    nrv::CAttrMap attrs;
    attrs.obtain(nrv::CTextString("placement"))->value.setText(nrv::CTextString("left"));
    if (tag == 5)
        attrs.obtain(nrv::CTextString("font-name"))->value.setText(nrv::CTextString("ui.f"));
    std::size_t at = 1;
    // Takes one line per name. After the tag byte, "12", newline, newline, "7" sets the first
    // attribute to "12", the second to an empty text and the third to "7"; the rest stay absent.
    for (int n = 0; n < 10 && names[n]; ++n) {
        std::size_t end = at;
        while (end < size && data[end] != '\n')
            ++end;
        const nrv::CTextString text(reinterpret_cast<const char*>(data + at), std::uint32_t(end - at));
        // Absent when the input ran out: the defaults then hold.
        if (at < size || end > at)
            attrs.obtain(nrv::CTextString(names[n]))->value.setText(text);
        // Steps over the newline but never beyond size, so data + at is at most one past the end,
        // where the text has length 0.
        at = end < size ? end + 1 : size;
    }

    nrv::CObject* root = nullptr;
    if (nrv::CError* error = nrv::CApplication::initRootObject(root, nrv::CTextString("FuzzOverlayFrame.xml"))) {
        nrv::discardError(error);
        std::abort();
    }
    auto* rootView = dynamic_cast<nrv::CView*>(root->findObject(nrv::CTextString("ui.root")));
    if (!rootView)
        std::abort();
    root->becomeThreadOwner(nullptr);
    // Palette and glyphs are in place before the child is created, so colour and font attributes
    // can already be resolved against them.
    rootView->colorTable()->setPalette(&palette());
    if (auto* font = dynamic_cast<nrv::CFontObject*>(root->findObject(nrv::CTextString("ui.f"))))
        font->adoptStyle(nrv::CFontObject::kRegular, glyphFont());
    nrv::CObject* child = nullptr;
    // An error here is an acceptable outcome of odd attributes. If child is still null, the cast
    // below gives null and drawing is skipped.
    if (nrv::CError* error =
            rootView->createChild(child, nrv::CTextString(kTags[tag]), nrv::CTextString("v"), false, &attrs, nullptr))
        nrv::discardError(error);
    if (auto* view = dynamic_cast<nrv::CView*>(child)) {
        view->render().setImageSet(&imageSet());
        nrv::discardError(view->setAttrText(nrv::CTextString("image-set-range"), nrv::CTextString("Pic"), true));
        // Derives the paint from byte 0. For 9 the colour arguments are 9, 83 and 246 and the
        // opacity is 0.045; for 255 the opacity is 1.275, so values above 1 are tried too.
        if (auto* fill = dynamic_cast<nrv::CColorFill*>(view)) {
            fill->setPaintColor(data[0], data[0] ^ 0x5a, 255 - data[0]);
            fill->setPaintOpacity(double(data[0]) / 200.0);
        }
        // Layout has to run before the sectors are drawn, since the view's size and place come
        // from it.
        nrv::discardError(rootView->updateNow());
        drawSector(*view, 0);
        drawSector(*view, 1);
    }
    // Reached whether or not a view was made, so no run leaves its tree behind. The shared image
    // set and palette stay.
    nrv::CObject::destroyTree(root);
    return 0;
}
