// The text view in a view tree built from a compiled definition: the font
// object it names, its attribute words and numbers, the title rules, the
// paragraphs of its definition, its compact size, and a pass that draws
// its snapshot into a sector (kept as build/<tree>/screenshots/nrv-text-list.png).
#include "ViewTreeSupport.h"

#include "Core/CClassRecord.h"
#include "NrvGraphicsResources.h"
#include "Core/CApplication.h"
#include "Other/CColor.h"
#include "Other/CPalette.h"
#include "Other/CPaletteObject.h"
#include "UI/CViewColorTable.h"
#include "UI/CViewPass.h"
#include "UI/CLinearBitmap.h"
#include "UI/Text/CTextView.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/PngWriter.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace nrv;
using viewtest::ViewTree;

namespace {

void registerTextTags()
{
    static const std::string refused = [] {
        nrvgfx::registerGraphicsResources();
        viewtest::registerTestWindow();
        // "ui:textview" and its paragraph elements are shared creator rows.
        return nrvtest::registerTags({{"test:palette", &CPaletteObject::create, &registerObjectClass}});
    }();
    ASSERT_EQ(refused, "");
}

const char* kFont = R"(<core:object name="fonts"><font name="base">
    <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
    <core:object name="bold" is-font-style="true" file="../../../Gfx/Fonts/base_b.fnt"/>
  </font></core:object>)";

// "shared::pal.main", a palette the root views bind (the view colours of the
// tests are given directly, as "RAW" colours, on top of it).
void addPalette()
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

std::string tree(const std::string& textViews)
{
    registerTextTags();
    addPalette();
    return std::string(kFont) + R"(<ui:view name="root" is-root-view="true" width="400" height="200" palette="main">)" +
           textViews + "</ui:view>";
}

struct TextTree {
    explicit TextTree(const std::string& name, const std::string& views) : t(name, tree(views)) {}
    CTextView* view(const char* name = "t") const { return t.find<CTextView>(std::string("ui.root.") + name); }
    ViewTree t;
};

} // namespace

TEST(TextView, TheFontTitleAndCompactSizeFollowTheText)
{
    TextTree tt("TextViewTitle.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="Hello [B]world[/B]"
        text-alignment="left"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView* view = tt.view();
    ASSERT_NE(view, nullptr);
    CTextEditor& editor = *view->editor();
    ASSERT_NE(editor.font(CTextWrapper::kRegular), nullptr);
    EXPECT_NE(editor.font(CTextWrapper::kBold), editor.font(CTextWrapper::kRegular));
    // The italic slot falls back to the regular font.
    EXPECT_EQ(editor.font(CTextWrapper::kItalic), editor.font(CTextWrapper::kRegular));
    ASSERT_EQ(editor.paragraphCount(), 1);
    EXPECT_EQ(editor.paragraphText(0), "Hello [B]world[/B]");
    double w = 0, h = 0;
    editor.getTextSize(w, h);
    // Editable and not wrapped: two pixels for the caret.
    EXPECT_DOUBLE_EQ(view->getAttrDouble(CTextString("compact-width")), w + 2);
    EXPECT_DOUBLE_EQ(view->getAttrDouble(CTextString("compact-height")), std::ceil(h));
    EXPECT_EQ(editor.alignment(), CTextWrapper::kLeft);
}

TEST(TextView, AttributeWordsAndNumbers)
{
    TextTree tt("TextViewAttrs.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="x"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextEditor& editor = *tt.view()->editor();
    struct Case {
        const char* name;
        const char* value;
        std::int32_t alignment;
        bool top;
    };
    const Case cases[] = {
        {"text-alignment", "Left", CTextWrapper::kCentre, true},
        {"text-alignment", "center", CTextWrapper::kCentre, true},
        {"text-alignment", "justify", CTextWrapper::kJustify, true},
        {"text-alignment", "right", CTextWrapper::kRight, true},
        {"text-alignment-v", "bottom", CTextWrapper::kRight, false},
        {"text-alignment-v", "top", CTextWrapper::kRight, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        EXPECT_EQ(tt.t.set("ui.root.t", c.name, c.value), "");
        EXPECT_EQ(editor.alignment(), c.alignment);
        EXPECT_EQ(editor.isTopAligned(), c.top);
    }
    EXPECT_EQ(tt.t.set("ui.root.t", "line-height-modifier", "2"), "");
    EXPECT_DOUBLE_EQ(editor.lineSpacing(), 2.0 * tt.view()->textDisplayScale());
    EXPECT_EQ(tt.t.set("ui.root.t", "paragraph-spacing", "2"), "");
    EXPECT_DOUBLE_EQ(editor.paragraphSpacing(), 2.0);
    EXPECT_EQ(tt.t.set("ui.root.t", "is-text-wrapped", "true"), "");
    EXPECT_TRUE(editor.isWrapped());
    EXPECT_EQ(tt.t.set("ui.root.t", "is-paragraph-selectable", "true"), "");
    EXPECT_TRUE(editor.isParagraphSelectable);
    EXPECT_EQ(tt.t.set("ui.root.t", "max-text-height", "95"), "");
    EXPECT_DOUBLE_EQ(tt.view()->maxTextHeight(), 95.0);
}

TEST(TextView, FontNameErrors)
{
    TextTree tt("TextViewFonts.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="x"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    const CFont* before = tt.view()->editor()->font(CTextWrapper::kRegular);
    EXPECT_EQ(tt.t.set("ui.root.t", "font-name", "ui.fonts.none"), "Font 'ui.fonts.none' not found.");
    // The name is kept: the same missing name again changes nothing.
    EXPECT_EQ(tt.t.set("ui.root.t", "font-name", "ui.fonts.none"), "");
    EXPECT_EQ(tt.view()->editor()->font(CTextWrapper::kRegular), before);
    EXPECT_EQ(tt.t.set("ui.root.t", "font-name", ""), "Attribute 'font-name' is empty");
}

TEST(TextView, TitleRules)
{
    TextTree tt("TextViewTitles.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="one"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    CTextEditor& editor = *view.editor();
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "two[BR]lines"), "");
    EXPECT_EQ(editor.paragraphCount(), 1);
    EXPECT_EQ(editor.paragraph(0).lines.size(), 2u);
    // Three paragraphs and the same title as the first: replaced by one.
    editor.addParagraph(CTextString("b"));
    editor.addParagraph(CTextString("c"));
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "two[BR]lines"), "");
    EXPECT_EQ(editor.paragraphCount(), 1);
    // While edited, a new title waits unless asked for.
    view.isEditing = true;
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "typed over"), "");
    EXPECT_EQ(editor.paragraphText(0), "two[BR]lines");
    view.doUpdateWhenFocused = true;
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "typed over"), "");
    EXPECT_EQ(editor.paragraphText(0), "typed over");
}

TEST(TextView, ParagraphsFromTheDefinitionAndAListDrawnInASector)
{
    TextTree tt("TextViewList.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" text-alignment="left"
        width="300" height="120" is-read-only="true" is-paragraph-selectable="true" selected-paragraph="1"
        paragraph-hover-color="RAW" paragraph-select-color="RAW" paragraph-select-text-color="RAW" text-color="RAW" disabled-paragraph-opacity="0.5">
        <ui:textview-p name="a" content="First preset"/>
        <ui:textview-p name="b" content="[B]Second[/B] preset"/>
        <ui:textview-p name="c" content="Third[BR]on two lines"/>
        <ui:textview-p name="d" content="[N/A]Not available"/>
      </ui:textview>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    CTextEditor& editor = *view.editor();
    ASSERT_EQ(editor.paragraphCount(), 4);
    EXPECT_EQ(editor.paragraphText(2), "Third[BR]on two lines");
    EXPECT_TRUE(editor.paragraph(3).isDisabled);
    EXPECT_EQ(editor.selectedParagraph, 1);
    EXPECT_DOUBLE_EQ(editor.availableWidth(), 300.0);
    // Read-only: the compact width is the text width itself.
    double w = 0, h = 0;
    editor.getTextSize(w, h);
    EXPECT_DOUBLE_EQ(view.getAttrDouble(CTextString("compact-width")), w);

    // Colours given directly: grey hover, blue selection, yellow selected
    // text, white text.
    CColor hover, select, selectText, text;
    buildLinearRamp(selectText, 255, 230, 80);
    view.colorTable()->setRawColor(CTextView::kSelectTextColor, &selectText);
    buildLinearRamp(hover, 60, 60, 60);
    buildLinearRamp(select, 40, 40, 160);
    buildLinearRamp(text, 255, 255, 255);
    view.colorTable()->setRawColor(CTextView::kHoverColor, &hover);
    view.colorTable()->setRawColor(CTextView::kSelectColor, &select);
    view.colorTable()->setRawColor(CTextView::kTextColor, &text);

    // One pass into the sector at the window's corner.
    editor.hoveredParagraph = 0;
    view.updateAreaRects();
    prepareForPass(view.render(), 1);
    const CTextSnapshot& shot = view.snapshot();
    ASSERT_EQ(shot.lines.size(), 5u);
    EXPECT_EQ(shot.selectedParagraph, 1);
    EXPECT_EQ(shot.hoverColor, &hover);
    EXPECT_EQ(shot.colors.empty() ? nullptr : shot.colors[0], &text);
    const CRealRect vis = view.render().visibleClip();
    EXPECT_GT(vis.width, 1.0) << vis.height;
    EXPECT_GT(view.render().opacityInTree(), 0.5);
    CSectorDrawContext context;
    CLinearBitmap picture;
    ASSERT_EQ(picture.resize(256, 128), nullptr);
    std::memset(picture.pixels(), 0, std::size_t(picture.stride()) * 128);
    context.target = &picture;
    context.clipRect = {0, 0, 256, 128};
    renderSector(view.render(), context);
    // The selected row is filled across the area; text lies on every line.
    const CRealRect row = shot.selectRect;
    int filled = 0;
    for (int x = 0; x < 256; ++x)
        filled += picture.pixelAt(x, int(row.y + 1))[0] | picture.pixelAt(x, int(row.y + 1))[1] ? 1 : 0;
    EXPECT_GT(filled, 200);
    for (const CTextSnapshot::Line& line : shot.lines) {
        int ink = 0;
        for (int y = int(line.y); y < int(line.y + line.height) && y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                ink += picture.pixelAt(x, y)[2] != picture.pixelAt(255, y)[2];
        EXPECT_GT(ink, 10) << "line at " << line.y;
    }

    platform::gui::SharedImage image = platform::gui::SharedImage::allocate(256, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint32_t v;
            std::memcpy(&v, picture.pixelAt(x, y), 4);
            image.row(y)[x] = v | 0xff000000u;
        }
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(image),
                                            std::string(LMX_SCREENSHOT_DIR) + "/nrv-text-list.png"));
}
