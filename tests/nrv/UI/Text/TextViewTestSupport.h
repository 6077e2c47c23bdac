#pragma once
// What the text view tests share: a window that logs what it hears, the
// tags, the font and palette of the trees, and a tree with a root view.
#include "ViewTreeSupport.h"

#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Views/CViewKeyFocusGuard.h"
#include "UI/Render/CViewPass.h"
#include "UI/Text/CTextView.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/PngWriter.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace texttest {

using namespace nrv;
using viewtest::ViewTree;

/// A window and a listener as far as the text view's keys need them: every
/// event or notice heard, with its arguments.
class KeyWindow : public CObject, public CViewKeyFocusGuard {
public:
    static CObject* create() { return new KeyWindow; }
    static void registerClass(CClassRecord& record)
    {
        registerObjectClass(record);
        record.addArgEvent("change-key-focus", &log<0>);
        record.addArgEvent("focus-lost", &log<1>);
        record.addArgEvent("heard-edit", &log<2>);
        record.addArgEvent("heard-text", &log<3>);
        record.addArgEvent("heard-selected", &log<4>);
        record.addArgEvent("popup-result", &log<5>);
        record.addArgEvent("heard-dbl", &log<6>);
        record.addArgEvent("heard-hidden", &log<7>);
        record.addArgEvent("heard-paragraph", &log<8>);
        record.addArgEvent("can-rename", &log<9>);
        record.addArgEvent("heard-shown", &log<10>);
        // What a root view tells its window besides: bounds, content, popups.
        for (const char* quiet : {"update-window-bounds", "content-ready", "popup-close", "reset-auto-click"})
            record.addArgEvent(quiet, [](CObject*, CAttrMap&) -> CError* { return nullptr; });
        record.addEvent("close-window", [](CObject* o) -> CError* {
            ++static_cast<KeyWindow*>(o)->closes;
            return nullptr;
        });
    }
    template <int I> static CError* log(CObject* o, CAttrMap& args)
    {
        static const char* const kNames[] = {"change-key-focus",
                                             "focus-lost",
                                             "editbox-text-changed",
                                             "text-changed",
                                             "selected",
                                             "popup-result",
                                             "paragraph-dbl-clicked",
                                             "editbox-hidden",
                                             "paragraph-text-changed",
                                             "can-rename",
                                             "editbox-shown"};
        std::string line = std::string(kNames[I]) + ":";
        // The notify server's own "event-name" and "sender" are left out.
        for (auto* e = args.first(); e; e = args.next(e))
            if (!(e->key == "event-name") && !(e->key == "sender"))
                line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        static_cast<KeyWindow*>(o)->heard.push_back(line);
        return nullptr;
    }
    void setKeyFocusDeadline(double seconds) override { keyFocusDeadline = seconds; }
    std::vector<std::string> heard;
    int closes = 0;
    double keyFocusDeadline = -1.0;
};

inline void registerTextTags()
{
    static const std::string refused = [] {
        nrvgfx::registerGraphicsResources();
        viewtest::registerTestWindow();
        // "ui:textview" and its paragraph elements are shared creator rows.
        return nrvtest::registerTags({{"test:palette", &CPaletteObject::create, &registerObjectClass},
                                      {"test:key-window", &KeyWindow::create, &KeyWindow::registerClass}});
    }();
    ASSERT_EQ(refused, "");
}

inline const char* const kFont = R"(<core:object name="fonts"><font name="base">
    <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
    <core:object name="bold" is-font-style="true" file="../../../Gfx/Fonts/base_b.fnt"/>
  </font></core:object>)";

// "shared::pal.main", a palette the root views bind (the view colours of the
// tests are given directly, as "RAW" colours, on top of it).
inline void addPalette()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CObject* shared = CApplication::sharedObject()->getRoot();
    CObject* pal = nullptr;
    CObject* main = nullptr;
    ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    ASSERT_EQ(nrvtest::message(pal->addChild(main, CTextString("test:palette"), CTextString("main"), false)), "");
    static_cast<CPaletteObject*>(main)->setPalette(new CPalette());
}

inline std::string tree(const std::string& textViews, const std::string& before = "")
{
    registerTextTags();
    addPalette();
    return std::string(kFont) + R"(<test:key-window name="win"/>)" + before +
           R"(<ui:view name="root" is-root-view="true" width="400" height="200" palette="main" window="ui.win">)" +
           textViews + "</ui:view>";
}

struct TextTree {
    /// before: objects built ahead of the root view (sources, lists).
    TextTree(const std::string& name, const std::string& views, const std::string& before = "",
             const std::string& sharedTag = "test:window-clock")
        : t(name, tree(views, before), sharedTag)
    {
    }
    CTextView* view(const char* name = "t") const { return t.find<CTextView>(std::string("ui.root.") + name); }
    ViewTree t;
};

/// One pass of the view into the 256 × 128 sector at the window's corner on
/// black: the pixels as 0xAARRGGBB-ordered words of the bitmap, kept as
/// build/<tree>/screenshots/<png> when png is not empty.
inline std::vector<std::uint32_t> drawSector(CTextView& view, std::int32_t pass, const std::string& png)
{
    view.updateAreaRects();
    prepareForPass(view.render(), pass);
    CSectorDrawContext context;
    CLinearBitmap picture;
    std::vector<std::uint32_t> pixels;
    if (picture.resize(256, 128) != nullptr)
        return pixels;
    std::memset(picture.pixels(), 0, std::size_t(picture.stride()) * 128);
    context.target = &picture;
    context.clipRect = {0, 0, 256, 128};
    renderSector(view.render(), context);
    pixels.resize(256 * 128);
    platform::gui::SharedImage image = platform::gui::SharedImage::allocate(256, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            std::memcpy(&pixels[std::size_t(y * 256 + x)], picture.pixelAt(x, y), 4);
            image.row(y)[x] = pixels[std::size_t(y * 256 + x)] | 0xff000000u;
        }
    if (!png.empty()) {
        std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
        platform::gui::writePngFile(platform::gui::PixelView::of(image), std::string(LMX_SCREENSHOT_DIR) + "/" + png);
    }
    return pixels;
}

} // namespace texttest
