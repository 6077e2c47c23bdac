// The text view in a view tree built from a compiled definition: the font
// object it names, its attribute words and numbers, the title rules, the
// paragraphs of its definition, its compact size, and a pass that draws
// its snapshot into a sector (kept as build/<tree>/screenshots/nrv-text-list.png).
#include "TextViewTestSupport.h"

#include "Core/CClassRecord.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Core/CApplication.h"
#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Params/CValueList.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewWindowService.h"
#include "UI/Render/CViewPass.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Text/CTextView.h"
#include "UI/Text/CTextViewAutoScroll.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/PngWriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace nrv;
using viewtest::ViewTree;

using namespace texttest;

namespace {

// A failed ASSERT in a helper ends the helper, not the test that called it, so the calling test
// runs on after a refused tag.
void registerGlobalSettings()
{
    // The function-local static registers the tag at the first call in the process; later calls
    // compare the stored result again and do not register twice.
    static const std::string refused =
        nrvtest::registerTags({{"ui:global-settings", &CGlobalSettings::create, &CGlobalSettings::registerHandlers}});
    ASSERT_EQ(refused, "");
}

} // namespace

// The title is markup, so the tests compare it with its tags: the paragraph text keeps [B] and
// [/B], while the tag shows up as a font slot of its own.
TEST(TextView, TheFontTitleAndCompactSizeFollowTheText)
{
    TextTree tt("TextViewTitle.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="Hello [B]world[/B]"
        text-alignment="left"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView* view = tt.view();
    ASSERT_NE(view, nullptr);
    CTextEditor& editor = *view->editor();
    // This has to stop the test when it fails: with no regular font, the italic comparison below
    // would hold for two null pointers.
    ASSERT_NE(editor.font(CTextWrapper::kRegular), nullptr);
    EXPECT_NE(editor.font(CTextWrapper::kBold), editor.font(CTextWrapper::kRegular));
    // The italic slot falls back to the regular font.
    EXPECT_EQ(editor.font(CTextWrapper::kItalic), editor.font(CTextWrapper::kRegular));
    ASSERT_EQ(editor.paragraphCount(), 1);
    EXPECT_EQ(editor.paragraphText(0), "Hello [B]world[/B]");
    double w = 0, h = 0;
    // Both numbers are filled in by the call. They are the text's own measure, from which the two
    // compact attributes checked below are derived.
    editor.getTextSize(w, h);
    // Editable and not wrapped: two pixels for the caret.
    EXPECT_DOUBLE_EQ(view->getAttrDouble(CTextString("compact-width")), w + 2);
    // The height is rounded up to a whole pixel, the width is not: a text 17.2 high gives a
    // compact height of 18.
    EXPECT_DOUBLE_EQ(view->getAttrDouble(CTextString("compact-height")), std::ceil(h));
    EXPECT_EQ(editor.alignment(), CTextWrapper::kLeft);
}

// The view is shared by all rows and numbers of this test, so each step starts from what the steps
// before it have left.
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
    // The rows build on one another: the last two expect kRight because the row before them set
    // it, and so show that the vertical word leaves the horizontal one alone. The words are
    // case-sensitive: "Left" reports no error but gives centre.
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
    // The line height modifier is multiplied by the view's text scale, so 2 becomes 3 at a scale
    // of 1.5. The paragraph spacing below reaches the editor unscaled.
    EXPECT_DOUBLE_EQ(editor.lineSpacing(), 2.0 * tt.view()->textDisplayScale());
    EXPECT_EQ(tt.t.set("ui.root.t", "paragraph-spacing", "2"), "");
    EXPECT_DOUBLE_EQ(editor.paragraphSpacing(), 2.0);
    EXPECT_EQ(tt.t.set("ui.root.t", "is-text-wrapped", "true"), "");
    EXPECT_TRUE(editor.isWrapped());
    EXPECT_EQ(tt.t.set("ui.root.t", "is-paragraph-selectable", "true"), "");
    EXPECT_TRUE(editor.isParagraphSelectable);
    // The limit is read back from the view, not from the editor as the values above are.
    EXPECT_EQ(tt.t.set("ui.root.t", "max-text-height", "95"), "");
    EXPECT_DOUBLE_EQ(tt.view()->maxTextHeight(), 95.0);
}

// An attribute error comes back as the text of its message, an empty string means success. A
// failed name must not cost the view the font it already has.
TEST(TextView, FontNameErrors)
{
    TextTree tt("TextViewFonts.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="x"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    // The pointer is kept to prove that the editor holds the very same font object after the
    // failed lookups.
    const CFont* before = tt.view()->editor()->font(CTextWrapper::kRegular);
    EXPECT_EQ(tt.t.set("ui.root.t", "font-name", "ui.fonts.none"), "Font 'ui.fonts.none' not found.");
    // The name is kept: the same missing name again changes nothing.
    EXPECT_EQ(tt.t.set("ui.root.t", "font-name", "ui.fonts.none"), "");
    EXPECT_EQ(tt.view()->editor()->font(CTextWrapper::kRegular), before);
    // An empty name is refused with a message of its own and is not looked up as a font.
    EXPECT_EQ(tt.t.set("ui.root.t", "font-name", ""), "Attribute 'font-name' is empty");
}

// The title is the text of a view with a single paragraph. Setting it replaces whatever the editor
// holds, except while the user is editing.
TEST(TextView, TitleRules)
{
    TextTree tt("TextViewTitles.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="one"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    CTextEditor& editor = *view.editor();
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "two[BR]lines"), "");
    EXPECT_EQ(editor.paragraphCount(), 1);
    // [BR] breaks the line inside the paragraph: "two[BR]lines" is one paragraph with two lines,
    // not two paragraphs.
    EXPECT_EQ(editor.paragraph(0).lines.size(), 2u);
    // Three paragraphs and the same title as the first: replaced by one.
    editor.addParagraph(CTextString("b"));
    // With three paragraphs in the editor, a comparison with the first one alone would find the
    // title unchanged and leave the two extra ones in place.
    editor.addParagraph(CTextString("c"));
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "two[BR]lines"), "");
    EXPECT_EQ(editor.paragraphCount(), 1);
    // While edited, a new title waits unless asked for.
    view.isEditing = true;
    // A title that has to wait is not an error: the call succeeds and the editor keeps the old
    // text.
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "typed over"), "");
    EXPECT_EQ(editor.paragraphText(0), "two[BR]lines");
    view.doUpdateWhenFocused = true;
    // The same words are set a second time and now reach the editor, so a title equal to the last
    // one set is not skipped the way a repeated font name is.
    EXPECT_EQ(tt.t.set("ui.root.t", "title", "typed over"), "");
    EXPECT_EQ(editor.paragraphText(0), "typed over");
}

// Covers the way from the definition to pixels: the paragraphs are loaded, the snapshot is taken
// by a pass, and the snapshot is drawn into a bitmap whose bytes are then counted.
TEST(TextView, ParagraphsFromTheDefinitionAndAListDrawnInASector)
{
    // Paragraph numbers start at 0, so selected-paragraph="1" means "Second". The view is 300 wide
    // but the sector drawn below has 256 columns, so its right end is cut off.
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
    // The [N/A] mark at the start of the content disables the paragraph; no attribute is needed
    // for it.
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
    // The ramps are filled from three channel values. The colour table hands on the addresses of
    // these objects, as the snapshot checks show, so they have to live until the sector is drawn.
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
    // The hovered paragraph is set before this and the pass comes after it, because the snapshot
    // holds the state found when the pass is prepared.
    view.updateAreaRects();
    prepareForPass(view.render(), 1);
    const CTextSnapshot& shot = view.snapshot();
    // One line each for "First preset", "Second preset" and "Not available" and two for "Third",
    // which has a [BR]: 1 + 1 + 2 + 1 = 5.
    ASSERT_EQ(shot.lines.size(), 5u);
    EXPECT_EQ(shot.selectedParagraph, 1);
    EXPECT_EQ(shot.hoverColor, &hover);
    // The test for an empty list turns a missing colour into a failed comparison with null instead
    // of a read past the end.
    EXPECT_EQ(shot.colors.empty() ? nullptr : shot.colors[0], &text);
    // A view with nothing visible or nearly transparent would draw an empty picture. Checking clip
    // and opacity first tells that case apart from a drawing fault.
    const CRealRect vis = view.render().visibleClip();
    EXPECT_GT(vis.width, 1.0) << vis.height;
    EXPECT_GT(view.render().opacityInTree(), 0.5);
    CSectorDrawContext context;
    CLinearBitmap picture;
    // A null result means the bitmap was made; anything else is an error, and there would be no
    // pixels to write to.
    ASSERT_EQ(picture.resize(256, 128), nullptr);
    // The clearing goes by the stride, which may be larger than 256 pixels take. The counts below
    // need it, since they look for bytes that differ from a black ground.
    std::memset(picture.pixels(), 0, std::size_t(picture.stride()) * 128);
    context.target = &picture;
    context.clipRect = {0, 0, 256, 128};
    renderSector(view.render(), context);
    // The selected row is filled across the area; text lies on every line.
    const CRealRect row = shot.selectRect;
    // Counts the columns one pixel below the top edge of the selected row whose first or second
    // byte is not zero. More than 200 of 256 must be hit, which letters alone would not reach.
    int filled = 0;
    // The bitwise or binds tighter than the conditional, so the two bytes are joined first and a
    // column adds 1 at most, whatever the byte values are.
    for (int x = 0; x < 256; ++x)
        filled += picture.pixelAt(x, int(row.y + 1))[0] | picture.pixelAt(x, int(row.y + 1))[1] ? 1 : 0;
    EXPECT_GT(filled, 200);
    // Column 255 gives the ground of its own row, so the blue fill of the selected row does not
    // count as ink; what differs from it in the third byte does.
    for (const CTextSnapshot::Line& line : shot.lines) {
        int ink = 0;
        // The loop also ends at row 128, the height of the bitmap, because a line may reach below
        // it and pixelAt would then be asked for a row that is not there.
        for (int y = int(line.y); y < int(line.y + line.height) && y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                ink += picture.pixelAt(x, y)[2] != picture.pixelAt(255, y)[2];
        EXPECT_GT(ink, 10) << "line at " << line.y;
    }

    platform::gui::SharedImage image = platform::gui::SharedImage::allocate(256, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            // The four bytes are copied with memcpy because a byte pointer may not simply be read
            // as a 32-bit number: alignment and aliasing rules forbid it.
            std::uint32_t v;
            std::memcpy(&v, picture.pixelAt(x, y), 4);
            // The top byte is set to full, which makes the kept picture opaque whatever the
            // drawing has left there. The other three bytes are unchanged.
            image.row(y)[x] = v | 0xff000000u;
        }
    // Makes missing parent directories too and does nothing when the directory is already there,
    // so a repeated run passes.
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(image),
                                            std::string(LMX_SCREENSHOT_DIR) + "/nrv-text-list.png"));
}

// A layer's colour is found by the name in the image tag together with the layer's number: number
// 0 asks for "go", number 3 for "go[3]".
TEST(TextView, LinkedImageLayersTakeTheColoursOfTheViewsPalette)
{
    TextTree tt("TextLinkedImage.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="x"
        text-alignment="left"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    // A two-layer image: colour numbers 0 and 3.
    static CImage image(nullptr);
    // The image is static and outlives one run of the test. Without this check a repeated run in
    // the same process would add two more layers, and the count of two colours below would fail.
    if (image.layerCount() == 0) {
        image.addLayer().data.width = 4;
        // The reference is taken from the last call of addLayer, so no later growth of the layer
        // list can move the layer while it is being filled in.
        CImageLayer& second = image.addLayer();
        second.data.width = 4;
        second.colorSlot = 3;
    }
    // The lookup ignores both names and returns the static image, which a lambda can use without
    // capturing it. The pointer stays valid for as long as the editor may ask.
    view.editor()->setImageLookup([](const CTextString&, const CTextString&) -> const CImage* { return &image; });
    ASSERT_EQ(nrvtest::message(view.setAttrText(CTextString("title"), CTextString("[IMG=set#img:go]"), true)), "");
    // The first pass runs before "go" exists in the palette; the second one below has to pick up
    // the colour added in between.
    prepareForPass(view.render(), 1);
    const CPalette* palette = view.colorTable()->palette();
    ASSERT_NE(palette, nullptr);
    // The table hands out its palette as const, and the cast lets the test add a colour to that
    // same object. A copy would not do, as the checks below compare addresses.
    auto* editable = const_cast<CPalette*>(palette);
    CColor& go = editable->obtainColor(CTextString("go"));
    // A new pass takes a new snapshot. The colours are looked up again here, so the entry added
    // after the first pass is found.
    prepareForPass(view.render(), 2);
    const CTextSnapshot& shot = view.snapshot();
    // One entry per layer, in the order of the layers, which makes the two indexes below layer 0
    // and layer 1.
    ASSERT_EQ(shot.colors.size(), 2u);
    EXPECT_EQ(shot.colors[0], &go);
    // "go[3]" is not in the palette: its default colour.
    EXPECT_EQ(shot.colors[1], &palette->defaultColor);
}

// Offsets are fractions of the text's height and the ratio is the share of the text that is
// visible, so the largest offset is 1 - ratio. A view 40 high over a text 200 high has a ratio of
// 0.2 and offsets from 0 to 0.8.
TEST(TextView, AScrollableViewKeepsItsOffsetsAndScrollsAParagraphIntoTheMiddle)
{
    std::string items;
    for (int n = 0; n < 10; ++n)
        items += "<ui:textview-p name=\"p" + std::to_string(n) + "\" content=\"Item " + std::to_string(n) + "\"/>";
    TextTree tt("TextScroll.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" text-alignment="left" width="200"
        height="40" is-read-only="true" is-scrollable="true">)" +
                                      items + "</ui:textview>");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    const double clipHeight = view.area()->clipRect().height;
    ASSERT_GE(clipHeight, 1.0);
    double w = 0, h = 0;
    view.editor()->getTextSize(w, h);
    // With the text more than twice as high as the view, the ratio is below 0.5 and the largest
    // offset above 0.5. The offset 0.3 used below is then a valid one that no clamping changes.
    ASSERT_GT(h, 2 * clipHeight);
    ASSERT_EQ(nrvtest::message(view.clampScroll()), "");
    // The view divides by the text height rounded to whole pixels, so the expected value has to
    // round as well.
    const double ratio = clipHeight / std::round(h);
    EXPECT_NEAR(view.getAttrDouble(CTextString("ratio-y")), ratio, 1e-6);
    // The text is not wider than the view, and the ratio stops at 1 instead of going above it.
    EXPECT_DOUBLE_EQ(view.getAttrDouble(CTextString("ratio-x")), 1.0);
    // An offset past the end is pulled back.
    ASSERT_EQ(nrvtest::message(view.setAttrDouble(CTextString("offset-y"), 0.99)), "");
    // 0.99 would show rows below the end of the text, so it comes back as the largest offset, 1 -
    // ratio.
    ASSERT_EQ(nrvtest::message(view.clampScroll()), "");
    EXPECT_NEAR(view.getAttrDouble(CTextString("offset-y")), 1 - ratio, 1e-6);

    // Paragraph 5 in the middle of the view.
    view.scrollTargetParagraph = 5;
    // The argument decides whether paragraph 0 counts as a target: with 1 it is passed over, with
    // 0 it is scrolled to, as the two calls further down show. Target 5 is followed here with 1.
    ASSERT_EQ(nrvtest::message(view.scrollToParagraph(1)), "");
    // The start of the next paragraph serves as the end of this one, which is why the target must
    // not be the last paragraph for this sum.
    const double top = view.editor()->paragraph(5).startY, next = view.editor()->paragraph(6).startY;
    // Half of top + next is the paragraph's middle, less half the view's height it is the upper
    // edge wanted, and the division makes it a fraction. With 100, 120, a view of 40 and a text of
    // 200: (220 - 40) * 0.5 / 200 = 0.45.
    EXPECT_NEAR(view.getAttrDouble(CTextString("offset-y")), (top + next - clipHeight) * 0.5 / h, 1e-6);
    // The first paragraph stays put unless asked for by an edit.
    ASSERT_EQ(nrvtest::message(view.setAttrDouble(CTextString("offset-y"), 0.3)), "");
    view.scrollTargetParagraph = 0;
    ASSERT_EQ(nrvtest::message(view.scrollToParagraph(1)), "");
    EXPECT_NEAR(view.getAttrDouble(CTextString("offset-y")), 0.3, 1e-6);
    ASSERT_EQ(nrvtest::message(view.scrollToParagraph(0)), "");
    // Centring a first paragraph lower than the view would need a negative offset, so the result
    // ends at 0.
    EXPECT_NEAR(view.getAttrDouble(CTextString("offset-y")), 0.0, 1e-6);
    // Past the end: the end, by the area's stored ratio.
    view.scrollTargetParagraph = 10;
    // The ten paragraphs have the numbers 0 to 9, so 10 is one past the last. The result is
    // compared with a wider margin than the others because it comes from a stored ratio, not from
    // the heights.
    ASSERT_EQ(nrvtest::message(view.scrollToParagraph(1)), "");
    EXPECT_NEAR(view.getAttrDouble(CTextString("offset-y")), 1 - ratio, 1e-4);
}

namespace {

// A tree with one text view titled "abc" and a window that writes down what it hears. The tests
// send events to the view directly and compare the window's list, in which the order of the
// entries counts.
struct Keys {
    // attrs is placed inside the view's tag and must be attributes; before goes to the tree as
    // markup of its own.
    explicit Keys(const char* name, const std::string& attrs, const std::string& before = "")
        : tt(name, std::string(R"(<ui:textview name="t" font-name="ui.fonts.base" title="abc" )") + attrs + "/>",
             before)
    {
        // A constructor cannot use ASSERT, so a broken definition is reported here but the test
        // goes on.
        EXPECT_EQ(tt.t.errors, std::vector<std::string>{});
        window = tt.t.find<KeyWindow>("ui.win");
        // Notifications reach listeners on the thread that owns the tree.
        tt.t.root->becomeThreadOwner(nullptr);
        // The third name is the event the window itself receives when the view sends the second
        // one. The listening has to be set up before the first event, or its notices are missed.
        window->listenObject(tt.view()->getFullName(), CTextString("editbox-text-changed"), CTextString("heard-edit"));
        window->listenObject(tt.view()->getFullName(), CTextString("text-changed"), CTextString("heard-text"));
    }
    // Sends one event with whole-number arguments and returns the message of its result, which is
    // empty on success.
    std::string run(const char* event, std::initializer_list<std::pair<const char*, std::int32_t>> values)
    {
        CAttrMap args;
        for (const auto& [name, value] : values)
            args.obtain(CTextString(name))->value.setInteger(value);
        return nrvtest::message(tt.view()->runEvent(CTextString(event), args));
    }
    // Shift is sent as 0 in all cases; a test that needs it has to build its own arguments.
    std::string key(std::int32_t code, bool ctrl = false)
    {
        return run("key-press", {{"keycode", code}, {"is-ctrl", ctrl ? 1 : 0}, {"is-shift", 0}});
    }
    // Reads paragraph 0 alone. After a split by Enter the rest of the text is in the next
    // paragraph and does not show up here.
    std::string text() const { return tt.view()->editor()->paragraphText(0).toUtf8(); }
    TextTree tt;
    KeyWindow* window = nullptr;
};

} // namespace

// An edit is reported when the focus goes, not while typing: the window's list after the blur
// holds the notice of the change first and then the full report with the text.
TEST(TextViewKeys, FocusEditsAndBlurReportsTheText)
{
    Keys k("TextKeysEdit.xml", "");
    CTextEditor& editor = *k.tt.view()->editor();
    // Focus by a click selects nothing; by Tab everything.
    EXPECT_EQ(k.run("focus", {{"is-tab", 0}}), "");
    EXPECT_TRUE(k.tt.view()->isEditing);
    EXPECT_TRUE(editor.caretVisible);
    EXPECT_EQ(editor.selectedText().toUtf8(), "");
    // Puts the caret behind "abc". The selection is then collapsed onto it, so that the key
    // inserts a letter and does not replace a selected range.
    editor.positionFromIndex(0, 3, editor.caret, false, true, false);
    editor.collapseSelection(false);
    EXPECT_EQ(k.key('d'), "");
    EXPECT_EQ(k.text(), "abcd");
    EXPECT_EQ(k.run("blur", {}), "");
    EXPECT_FALSE(k.tt.view()->isEditing);
    // Without the focus the caret has no line, so nothing is left for a later key or draw to use.
    EXPECT_FALSE(editor.caret.hasLine());
    EXPECT_EQ(k.window->heard,
              (std::vector<std::string>{"text-changed:",
                                        "editbox-text-changed:is-cancelled=0;paragraph-index=0;text=abcd;"}));

    EXPECT_EQ(k.run("focus", {{"is-tab", 1}}), "");
    // The whole text is selected, including the letter typed in the first round, since the edit
    // was kept by the blur.
    EXPECT_EQ(editor.selectedText().toUtf8(), "abcd");
}

// Escape works in two steps: the key sets a flag and asks the window to drop the focus, and the
// blur that follows puts the old text back. The test sends that blur itself.
TEST(TextViewKeys, EscapeDropsTheFocusAndBlurRestoresTheText)
{
    Keys k("TextKeysEscape.xml", "");
    CTextEditor& editor = *k.tt.view()->editor();
    EXPECT_EQ(k.run("focus", {{"is-tab", 1}}), "");
    EXPECT_EQ(k.key('z'), ""); // replaces the selected text
    EXPECT_EQ(k.text(), "z");
    EXPECT_EQ(k.key(CTextEditor::kEscape), "");
    // The list has this one entry although "z" has already replaced the text: typing alone sends
    // no text-changed.
    ASSERT_EQ(k.window->heard, std::vector<std::string>{"focus-lost:"});
    // The flag has to last until the blur, which reads from it that the edit was cancelled and not
    // finished.
    EXPECT_TRUE(editor.escapePressed);
    EXPECT_EQ(k.run("blur", {}), "");
    EXPECT_EQ(k.text(), "abc");
    // A cancelled edit is reported too, with is-cancelled=1 and the restored text "abc", so a
    // listener must look at the flag and not just at the text.
    EXPECT_EQ(k.window->heard.back(), "editbox-text-changed:is-cancelled=1;paragraph-index=0;text=abc;");
}

TEST(TextViewKeys, AcceptEnterTabAndTheOnScreenKeyboard)
{
    // With is-accept-enter the view takes Enter as the end of the input and asks the window to
    // move the key focus to no view at all.
    Keys enter("TextKeysEnter.xml", R"(is-accept-enter="true")");
    EXPECT_EQ(enter.run("focus", {{"is-tab", 0}}), "");
    EXPECT_EQ(enter.key(CTextEditor::kEnter), "");
    EXPECT_EQ(enter.window->heard, std::vector<std::string>{"change-key-focus:is-tab=0;key-focus-view=;"});
    EXPECT_EQ(enter.text(), "abc"); // the editor never saw the key

    Keys k("TextKeysBoard.xml", "");
    CTextEditor& editor = *k.tt.view()->editor();
    EXPECT_EQ(k.run("focus", {{"is-tab", 0}}), "");
    editor.positionFromIndex(0, 3, editor.caret, false, true, false);
    editor.collapseSelection(false);
    // Tab without Ctrl stays with the view (no group here); Ctrl+Tab types.
    EXPECT_EQ(k.key(CTextEditor::kTab), "");
    EXPECT_EQ(k.text(), "abc");
    // The Tab is typed as four spaces, which is why the loop below needs four presses of backspace
    // to get back to "abc".
    EXPECT_EQ(k.key(CTextEditor::kTab, true), "");
    EXPECT_EQ(k.text(), "abc    ");
    // The caps-button argument is the full name of an object, not a state: the view looks that
    // object up and reads its is-active to choose between small and capital letters.
    auto press = [&](const char* key, const char* caps) {
        CAttrMap args;
        args.obtain(CTextString("key"))->value.setText(CTextString(key));
        args.obtain(CTextString("caps-button"))->value.setText(CTextString(caps));
        return nrvtest::message(k.tt.view()->runEvent(CTextString("virtual-keyboard-press"), args));
    };
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(press("Bkspace", ""), "");
    EXPECT_EQ(k.text(), "abc");
    EXPECT_EQ(press("A", ""), ""); // no caps key: small
    EXPECT_EQ(press("7", ""), "");
    EXPECT_EQ(press("CAPS", ""), ""); // no caps key: nothing at all
    EXPECT_EQ(press("", ""), "");
    EXPECT_EQ(k.text(), "abca7");
    k.window->setAttrInt(CTextString("is-active"), 1); // the window stands in for a caps key that is on
    EXPECT_EQ(press("A", "ui.win"), "");
    EXPECT_EQ(k.text(), "abca7A");
    // The caps key flips the named object's is-active, here from on to off, and types nothing.
    EXPECT_EQ(press("CAPS", "ui.win"), "");
    EXPECT_FALSE(k.window->getAttrBool(CTextString("is-active")));
    EXPECT_EQ(k.text(), "abca7A");
    // The OK key is handed on as Enter. This view does not have is-accept-enter, so the caret at
    // the end of the text starts a second paragraph.
    EXPECT_EQ(press("OK", "ui.win"), "");
    EXPECT_EQ(k.tt.view()->editor()->paragraphCount(), 2); // Enter went to the editor: a split
}

// Views with the same tab-group share one value list of their full names, made from the template
// named in value-list-manual-tag. Tab walks through that list and passes over members that cannot
// be edited.
TEST(TextViewKeys, TabMovesTheFocusThroughTheGroup)
{
    // The text begins and ends with a blank because it is pasted between other attributes of the
    // tags below.
    const std::string member = R"( font-name="ui.fonts.base" tab-group="a.b#c" value-list-manual-tag="vl" )";
    TextTree tt("TextTabGroup.xml", R"(<template name="vl" type="ui:value-list-manual"/>)"
                                    R"(<template name="no-list" type="core:object"/>)"
                                    "<ui:textview name=\"t1\" title=\"one\"" +
                                        member + "/><ui:textview name=\"t2\"" + member +
                                        "is-disabled=\"true\"/><ui:textview name=\"t3\"" + member +
                                        "/><ui:textview name=\"t4\" is-read-only=\"true\" "
                                        "is-editbox-on-singleclick=\"true\"" +
                                        member + "/>");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    // The list's name is made from the group's name. The characters "." and "#" become "--", since
    // the object is found by a dotted path: "a.b#c" gives "a--b--c".
    auto* list = tt.t.find<CValueList>("ui.root.tab-group-value-list-a--b--c");
    ASSERT_NE(list, nullptr);
    // The list keeps the order of the definition. A disabled view such as t2 is a member as well;
    // it is passed over at the key press, not when the list is built.
    std::vector<std::string> names;
    for (std::uint32_t k = 0; k < list->values.count(); ++k)
        names.push_back(list->values[k].toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"ui.root.t1", "ui.root.t2", "ui.root.t3", "ui.root.t4"}));

    auto* window = tt.t.find<KeyWindow>("ui.win");
    auto tab = [&](const char* view, bool shift) {
        CAttrMap args;
        args.obtain(CTextString("keycode"))->value.setInteger(CTextEditor::kTab);
        args.obtain(CTextString("is-shift"))->value.setInteger(shift ? 1 : 0);
        return nrvtest::message(tt.view(view)->runEvent(CTextString("key-press"), args));
    };
    // Forwards past the disabled view; backwards to the view edited through its box.
    EXPECT_EQ(tab("t1", false), "");
    // From t1 the next member is t2, which is disabled, so the window is asked to focus t3. The
    // view does not take the focus itself.
    EXPECT_EQ(window->heard, std::vector<std::string>{"change-key-focus:is-tab=1;key-focus-view=ui.root.t3;"});
    EXPECT_FALSE(tt.view("t4")->editRequested());
    EXPECT_EQ(tab("t1", true), "");
    // Going back from the first member wraps round to the last. As t4 is read-only and edited
    // through its box, it gets a request for that box, and the window hears nothing new.
    EXPECT_TRUE(tt.view("t4")->editRequested());
    EXPECT_EQ(window->heard.size(), 1u);
    EXPECT_EQ(tt.view("t1")->editor()->paragraphText(0), "one"); // the editor never saw the key

    // Leaving the tree leaves the group.
    CObject::destroyTree(tt.view("t3"));
    // The destroyed view takes its own name out of the list. The names after it move up, so t4 is
    // now at index 2, and no later Tab can run into a view that is gone.
    EXPECT_EQ(list->values.count(), 3u);
    EXPECT_EQ(list->values[2], "ui.root.t4");
}

// The template exists and can be built, but a plain core:object is no value list. The failure is
// reported while the tree is loaded, not at the first Tab.
TEST(TextViewKeys, ATabGroupTemplateThatMakesNoValueListFails)
{
    TextTree tt("TextTabGroupBad.xml", R"(<template name="no-list" type="core:object"/>
        <ui:textview name="t" font-name="ui.fonts.base" tab-group="g" value-list-manual-tag="no-list"/>)");
    // Stops here when there is no error, because the next line reads the first one.
    ASSERT_FALSE(tt.t.errors.empty());
    EXPECT_NE(tt.t.errors[0].find("Unable to create tab group value list"), std::string::npos) << tt.t.errors[0];
}

// The view finds the timer by its path in the window, so the test provides an object of that name
// and sends the ticks by hand, without waiting for real time.
TEST(TextViewKeys, TheCaretBlinksWithTheWindowTimerWhileFocused)
{
    TextTree tt("TextCursorTimer.xml", R"(<core:object name="window-renderer"><core:object name="cursor-timer"/>
        </core:object><ui:textview name="t" font-name="ui.fonts.base" title="abc"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    tt.t.root->becomeThreadOwner(nullptr);
    CObject* timer = tt.t.find<CObject>("ui.root.window-renderer.cursor-timer");
    ASSERT_NE(timer, nullptr);
    CTextEditor& editor = *tt.view()->editor();
    ASSERT_EQ(nrvtest::message(tt.view()->runEvent(CTextString("focus"))), "");
    ASSERT_TRUE(editor.caretVisible);
    std::vector<bool> shown;
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(nrvtest::message(timer->notify(CTextString("tick"))), "");
        shown.push_back(editor.caretVisible);
    }
    // The first tick after the caret moved keeps it.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    // After the blur the view must no longer follow the timer. The caret is switched on by hand
    // first, so that a tick still taken for a blink would show up as false.
    ASSERT_EQ(nrvtest::message(tt.view()->runEvent(CTextString("blur"))), "");
    editor.caretVisible = true;
    ASSERT_EQ(nrvtest::message(timer->notify(CTextString("tick"))), "");
    EXPECT_TRUE(editor.caretVisible);
}

// Both events run on a view without the focus. They go through the system clipboard, so the test
// overwrites what was on it.
TEST(TextViewKeys, CopyAndPasteEvents)
{
    Keys k("TextKeysClip.xml", "");
    // Nothing is selected here, and then the copy takes the whole text.
    EXPECT_EQ(k.run("copy", {}), "");
    CTextString clip;
    clip.pasteFromClipboard();
    EXPECT_EQ(clip, "abc");
    CTextString("new[BR]text").copyToClipboard();
    EXPECT_EQ(k.run("paste", {}), "");
    // The paste replaces the whole text. The [BR] arrives as a line feed inside one paragraph, not
    // as a second paragraph.
    EXPECT_EQ(k.text(), "new\ntext");
    EXPECT_FALSE(k.tt.view()->editor()->caret.hasLine());
    // A paste outside of editing sends its notice at once; there is no blur to wait for.
    EXPECT_EQ(k.window->heard, std::vector<std::string>{"text-changed:"});
}

// A press alone changes no selection: the release does, and it reports to listeners and to the
// result target. Hover and selection pass over disabled paragraphs.
TEST(TextViewMouse, HoverClickReportsAndDoubleClicks)
{
    TextTree tt("TextMouse.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" text-alignment="left" width="300"
        height="120" is-read-only="true" is-paragraph-hoverable="true" is-paragraph-selectable="true"
        result-target="ui.win" result-target-index-attr="chosen" result-target-redirect-attr="receiver">
        <ui:textview-p name="a" content="One"/><ui:textview-p name="b" content="Two"/>
        <ui:textview-p name="c" content="[N/A]Three"/></ui:textview>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    auto* window = tt.t.find<KeyWindow>("ui.win");
    // The attribute named in result-target-redirect-attr holds the name of the object that gets
    // the result event. Here the window names itself, so both reports end up in the same list.
    ASSERT_EQ(nrvtest::message(window->setAttrText(CTextString("receiver"), CTextString("ui.win"), true)), "");
    tt.t.root->becomeThreadOwner(nullptr);
    window->listenObject(tt.view()->getFullName(), CTextString("selected-paragraph-changed"),
                         CTextString("heard-selected"));
    window->listenObject(tt.view()->getFullName(), CTextString("paragraph-dbl-clicked"), CTextString("heard-dbl"));
    CTextView& view = *tt.view();
    CTextEditor& editor = *view.editor();
    // Two pixels below the start of a paragraph is inside its first line, clear of the border with
    // the paragraph before.
    const double y1 = editor.paragraph(1).startY + 2, y2 = editor.paragraph(2).startY + 2;
    auto mouse = [&](const char* event, double y, bool dbl = false) {
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(10);
        args.obtain(CTextString("y"))->value.setReal(y);
        args.obtain(CTextString("is-double-click"))->value.setInteger(dbl ? 1 : 0);
        return nrvtest::message(view.runEvent(CTextString(event), args));
    };
    EXPECT_EQ(mouse("mouse-move", y1), "");
    EXPECT_EQ(editor.hoveredParagraph, 1);
    EXPECT_EQ(mouse("mouse-press", y1), "");
    EXPECT_EQ(mouse("mouse-release", y1), "");
    EXPECT_EQ(editor.selectedParagraph, 1);
    // The index is written to the attribute that result-target-index-attr names, in addition to
    // the event checked below.
    EXPECT_EQ(window->getAttrInt(CTextString("chosen")), 1);
    // The notice to listeners comes before the result event. The result carries the index, the
    // list's id, -1 here, and the paragraph's text.
    EXPECT_EQ(window->heard, (std::vector<std::string>{"selected:", "popup-result:index=1;list-id=-1;text=Two;"}));
    // The same paragraph again reports nothing; a disabled one is ignored.
    window->heard.clear();
    EXPECT_EQ(mouse("mouse-release", y1), "");
    EXPECT_EQ(mouse("mouse-move", y2), "");
    // Moving onto the disabled paragraph does not keep the old hover on the paragraph before it;
    // it becomes -1, which means none.
    EXPECT_EQ(editor.hoveredParagraph, -1);
    EXPECT_EQ(mouse("mouse-release", y2), "");
    EXPECT_EQ(editor.selectedParagraph, 1);
    EXPECT_TRUE(window->heard.empty());
    // A double click on a read-only list is reported.
    EXPECT_EQ(mouse("mouse-press", y1, true), "");
    EXPECT_EQ(window->heard, std::vector<std::string>{"paragraph-dbl-clicked:"});
    // Leaving the view clears the hover.
    EXPECT_EQ(mouse("mouse-move", y1), "");
    EXPECT_EQ(nrvtest::message(view.runEvent(CTextString("mouse-exit"))), "");
    EXPECT_EQ(editor.hoveredParagraph, -1);

    // The selection kept on an existing, enabled paragraph.
    editor.selectedParagraph = -1;
    window->heard.clear();
    // With nothing selected the first enabled paragraph is taken, number 0 here. Listeners are
    // told, but the target gets no result event as it does after a click.
    EXPECT_EQ(nrvtest::message(view.validateSelection(true)), "");
    EXPECT_EQ(editor.selectedParagraph, 0);
    EXPECT_EQ(window->heard, std::vector<std::string>{"selected:"});
    // A selection that is already valid is left as it is and sends no second notice.
    EXPECT_EQ(nrvtest::message(view.validateSelection(true)), "");
    EXPECT_EQ(window->heard.size(), 1u);
}

namespace {

// A read-only list with the paragraphs "One" and "Two" whose text is changed through an edit box.
// The tests send the box's events by hand, so most of them need no real box.
struct EditBoxTree {
    // attrs may also end the view's tag and add children. It must then leave off its own last
    // bracket, because the text that follows begins with one: "...</template" becomes
    // "...</template>".
    EditBoxTree(const char* name, const std::string& attrs)
        : tt(name, std::string(R"(<ui:textview name="t" font-name="ui.fonts.base" text-alignment="left" width="300"
            height="120" is-read-only="true" is-paragraph-selectable="true" editbox-empty-value=" (none) " )") +
                       attrs + R"(><ui:textview-p name="a" content="One"/><ui:textview-p name="b" content="Two"/>
            </ui:textview>)")
    {
        EXPECT_EQ(tt.t.errors, std::vector<std::string>{});
        window = tt.t.find<KeyWindow>("ui.win");
        tt.t.root->becomeThreadOwner(nullptr);
        const CTextString view = tt.view()->getFullName();
        window->listenObject(view, CTextString("text-changed"), CTextString("heard-text"));
        window->listenObject(view, CTextString("editbox-hidden"), CTextString("heard-hidden"));
        window->listenObject(view, CTextString("paragraph-text-changed"), CTextString("heard-paragraph"));
    }
    // Plays the message a box sends at the end of an edit. The window's list is emptied first, so
    // the checks after a call see what this one edit has caused.
    std::string ended(const char* text, std::int32_t index, bool cancelled = false)
    {
        window->heard.clear();
        CAttrMap args;
        args.obtain(CTextString("text"))->value.setText(CTextString(text));
        args.obtain(CTextString("paragraph-index"))->value.setInteger(index);
        args.obtain(CTextString("is-cancelled"))->value.setInteger(cancelled ? 1 : 0);
        return nrvtest::message(tt.view()->runEvent(CTextString("editbox-text-changed"), args));
    }
    // The height is worked out from the paragraph's present start, so a test names a paragraph by
    // its number; the number must be an existing one.
    std::string mouse(const char* event, std::int32_t paragraph, bool dbl = false)
    {
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(10);
        args.obtain(CTextString("y"))->value.setReal(tt.view()->editor()->paragraph(paragraph).startY + 2);
        args.obtain(CTextString("is-double-click"))->value.setInteger(dbl ? 1 : 0);
        return nrvtest::message(tt.view()->runEvent(CTextString(event), args));
    }
    std::string text(std::int32_t index) const { return tt.view()->editor()->paragraphText(index).toUtf8(); }
    TextTree tt;
    KeyWindow* window = nullptr;
};

} // namespace

// The owner decides what becomes of the text the box hands back: it trims it, compares it with the
// paragraph, stores it if it differs, and tells listeners after that.
TEST(TextViewEditBox, TheResultIsTrimmedStoredAndReported)
{
    EditBoxTree e("TextEditBoxResult.xml", "");
    CTextView& view = *e.tt.view();
    EXPECT_FALSE(view.editRequested());
    EXPECT_EQ(nrvtest::message(view.requestEditBox(1, true)), ""); // no rename event: no check
    EXPECT_TRUE(view.editRequested());
    EXPECT_EQ(view.editRequestParagraph(), 1);

    EXPECT_EQ(e.ended("  New \t", 1), "");
    // Blanks and the tab are cut off at both ends before the text is stored.
    EXPECT_EQ(e.text(1), "New");
    EXPECT_EQ(e.window->heard, (std::vector<std::string>{
                                   "editbox-hidden:", "text-changed:", "paragraph-text-changed:paragraph-index=1;"}));
    // Unchanged text, a cancelled edit: only the box goes.
    EXPECT_EQ(e.ended("New ", 1), "");
    // "New " is "New" after trimming, which is what the paragraph already holds, so there is no
    // notice of a change.
    EXPECT_EQ(e.window->heard, std::vector<std::string>{"editbox-hidden:"});
    EXPECT_EQ(e.ended("Other", 1, true), "");
    EXPECT_EQ(e.text(1), "New");
    EXPECT_EQ(e.window->heard, std::vector<std::string>{"editbox-hidden:"});
    // Only spaces: the owner's empty value, trimmed.
    EXPECT_EQ(e.ended("   ", 0), "");
    // The empty value is written with blanks around it in the definition and goes through the same
    // trimming as a typed text.
    EXPECT_EQ(e.text(0), "(none)");
    EXPECT_EQ(e.window->heard.back(), "paragraph-text-changed:paragraph-index=0;");
    // -1 means that no paragraph is being edited, and so the list paints all its rows itself
    // again.
    EXPECT_EQ(view.editedParagraph, -1);
}

// Three trees for three ways to open a box: one on a single click, one on a double click with a
// rename target that is asked first, and one whose rename target does not exist.
TEST(TextViewEditBox, ClickEditsAndTheRenameCheck)
{
    // A single-click box always writes the first paragraph, and a press asks for it.
    EditBoxTree single("TextEditBoxSingle.xml", R"(is-editbox-on-singleclick="true")");
    EXPECT_TRUE(single.tt.view()->isEditboxOnSingleclick());
    EXPECT_EQ(single.mouse("mouse-press", 1), "");
    EXPECT_TRUE(single.tt.view()->editRequested());
    // The press was on paragraph 1 but the request is for paragraph 0.
    EXPECT_EQ(single.tt.view()->editRequestParagraph(), 0);
    // Index 3 does not exist in a list of two. It does no harm here, because this kind of view
    // ignores the index it is handed.
    EXPECT_EQ(single.ended("Three", 3), "");
    EXPECT_EQ(single.text(0), "Three");
    EXPECT_EQ(single.text(1), "Two");

    // A double-click box rules out the others; the rename target decides.
    EditBoxTree rename("TextEditBoxRename.xml", R"(is-editbox-on-dblclick="true" is-editbox-on-singleclick="true"
        editbox-can-rename-event="can-rename" editbox-can-rename-target="ui.win")");
    CTextView& view = *rename.tt.view();
    EXPECT_FALSE(view.isEditboxOnSingleclick());
    EXPECT_EQ(rename.mouse("mouse-press", 0), "");
    EXPECT_FALSE(view.editRequested());
    EXPECT_EQ(rename.mouse("mouse-press", 0, true), "");
    EXPECT_FALSE(view.editRequested());
    // The target has heard the question once. The first, single press did not ask it, since a
    // single click is ruled out in this view.
    EXPECT_EQ(rename.window->heard, std::vector<std::string>{"can-rename:"});
    // Asked without the check, the box is requested.
    EXPECT_EQ(nrvtest::message(view.requestEditBox(0, false)), "");
    EXPECT_TRUE(view.editRequested());

    EditBoxTree gone("TextEditBoxNoTarget.xml", R"(is-editbox-on-dblclick="true"
        editbox-can-rename-event="can-rename" editbox-can-rename-target="ui.nobody")");
    EXPECT_EQ(gone.mouse("mouse-press", 0, true), "");
    // A target that cannot be found counts as a refusal: no request, and no error either, as the
    // line above shows.
    EXPECT_FALSE(gone.tt.view()->editRequested());
    EXPECT_TRUE(gone.window->heard.empty());
}

// The first click selects, and a second one on the same paragraph is meant to start a timer. The
// timer's template is missing on purpose: the error proves that the release tried to start it.
TEST(TextViewEditBox, ASecondClickOnTheSelectedParagraphNeedsTheDelayTimer)
{
    EditBoxTree e("TextEditBoxDelay.xml",
                  R"(is-editbox-on-click="true" interval-timer-tag="no-such-timer" is-paragraph-hoverable="true")");
    EXPECT_EQ(e.mouse("mouse-move", 1), "");
    EXPECT_EQ(e.mouse("mouse-press", 1), "");
    EXPECT_EQ(e.mouse("mouse-release", 1), "");
    EXPECT_EQ(e.tt.view()->editor()->selectedParagraph, 1);
    EXPECT_EQ(e.mouse("mouse-press", 1), "");
    const std::string error = e.mouse("mouse-release", 1);
    EXPECT_NE(error.find("Run-time template 'no-such-timer' does not exist."), std::string::npos) << error;
    // The click itself must not ask for the box. It waits for the timer, and there is none after
    // the error.
    EXPECT_FALSE(e.tt.view()->editRequested());
    // The timer's tick asks for the box over the selected paragraph.
    EXPECT_EQ(nrvtest::message(e.tt.view()->runEvent(CTextString("editbox-timer"))), "");
    EXPECT_TRUE(e.tt.view()->editRequested());
    // The request carries no paragraph number of its own: -1 means the paragraph selected at the
    // time.
    EXPECT_EQ(e.tt.view()->editRequestParagraph(), -1);
}

// A double click on a laid-out view that stays where it is: the request is
// carried out by the next layout pass of its window, not only when the
// view's rectangle moves.
TEST(TextViewEditBox, ADoubleClickOpensTheBoxAtTheNextLayoutPass)
{
    // The template is given inside attrs and its closing tag is left without the last bracket,
    // which the fixture adds.
    EditBoxTree e("TextEditBoxPass.xml", R"(is-editbox-on-dblclick="true" editbox-popup-tag="box"
        editbox-placement="overlay"><template name="box" type="ui:view">
        <ui:textview name="readout" font-name="ui.fonts.base"/></template)");
    CTextView& view = *e.tt.view();
    CView* root = e.tt.t.find("ui.root");
    ASSERT_NE(root, nullptr);
    // One full layout is done first, so that the view's rectangle does not move in the later pass
    // and cannot be the reason why the box opens.
    ASSERT_EQ(nrvtest::message(root->updateNow()), "");
    ASSERT_EQ(e.mouse("mouse-press", 0, true), "");
    EXPECT_TRUE(view.editRequested());
    // The double click has queued an update for the area, and running the queue opens the box.
    // Without that entry the request would wait until the view is moved or resized.
    ASSERT_EQ(nrvtest::message(view.area()->flushPendingUpdates()), "");
    EXPECT_FALSE(view.editRequested());
    EXPECT_EQ(view.editBoxName.toUtf8(), "ui.root.t.temp-editbox");
    EXPECT_NE(e.tt.t.find<CObject>("ui.root.t.temp-editbox"), nullptr);
}

// Follows one edit all the way round: the request, the box built over paragraph 1, the focus
// handed to its inner text view, and the text coming back to the owner when that view is blurred.
TEST(TextViewEditBox, TheBoxIsBuiltOverTheParagraphAndHandsTheTextBack)
{
    EditBoxTree e("TextEditBoxShown.xml", R"(editbox-popup-tag="box" editbox-text-alignment="inherit"
        editbox-placement="overlay"><template name="box" type="ui:view">
        <ui:textview name="readout" font-name="ui.fonts.base"/></template)");
    CTextView& view = *e.tt.view();
    e.window->listenObject(view.getFullName(), CTextString("editbox-shown"), CTextString("heard-shown"));
    // The paragraph is emptied to see what the box does with an empty text: its title becomes a
    // single blank.
    view.editor()->setParagraphTextIfChanged(1, CTextString());
    const double top = view.editor()->paragraph(1).startY;
    // The start must be clearly above 0, or the border checked below could not tell paragraph 1
    // from paragraph 0.
    ASSERT_GT(top, 1.0);
    ASSERT_EQ(nrvtest::message(view.requestEditBox(1, false)), "");
    e.window->heard.clear();
    // The next area update carries the request out, once.
    const CRealRect rect{0, 0, view.editor()->availableWidth(), view.editor()->availableHeight()};
    // The update is called directly with the view's own size. It clears the request, so a further
    // update does not build a second box.
    ASSERT_EQ(nrvtest::message(view.handleViewAreaUpdate(rect, rect)), "");
    EXPECT_FALSE(view.editRequested());
    EXPECT_EQ(view.editBoxName, "ui.root.t.temp-editbox");
    EXPECT_EQ(view.editedParagraph, 1);
    // The edited paragraph becomes the scroll target as well, so that it is brought into view
    // under its box.
    EXPECT_EQ(view.scrollTargetParagraph, 1);
    CObject* box = e.tt.t.find<CObject>("ui.root.t.temp-editbox");
    ASSERT_NE(box, nullptr);
    auto attr = [&](const char* name) { return box->getAttrText(CTextString(name)).toUtf8(); };
    EXPECT_EQ(attr("title"), " ");
    // Above the view's own drawing order.
    EXPECT_EQ(box->getAttrInt(CTextString("z-index")), view.render().zIndex() + 10000);
    EXPECT_EQ(box->getAttrInt(CTextString("paragraph-index")), 1);
    // "inherit" is replaced by the owner's own alignment before it reaches the box. The vertical
    // alignment was not asked for and stays empty.
    EXPECT_EQ(attr("text-alignment"), "left");
    EXPECT_EQ(attr("text-alignment-v"), "");
    EXPECT_EQ(attr("placement"), "overlay");
    EXPECT_EQ(attr("placement-match"), "ui.root.t");
    EXPECT_EQ(attr("temp-editbox-owner"), "ui.root.t");
    char border[64];
    // The box is moved down by a border as high as the paragraph's start, with four digits after
    // the point: a start of 18.5 gives "L0.0000 T18.5000".
    std::snprintf(border, sizeof border, "L0.0000 T%.4f", top);
    EXPECT_EQ(attr("outer-border"), border);
    EXPECT_EQ(attr("width"), "compact");
    // A box that may still be open is closed first, then the focus goes to the text view inside
    // the new box, and the notice that the box is shown comes last.
    EXPECT_EQ(e.window->heard,
              (std::vector<std::string>{
                  "editbox-hidden:", "change-key-focus:is-tab=1;key-focus-view=ui.root.t.temp-editbox.readout;",
                  "editbox-shown:"}));

    // The read-out's end of editing comes back to the owner.
    auto* readout = e.tt.t.find<CTextView>("ui.root.t.temp-editbox.readout");
    ASSERT_NE(readout, nullptr);
    // The box's definition hands the paragraph index on to its read-out.
    ASSERT_EQ(nrvtest::message(readout->setAttrInt(CTextString("paragraph-index"), 1)), "");
    ASSERT_EQ(nrvtest::message(readout->runEvent(CTextString("focus"))), "");
    // The blanks are there to show that the text takes the same trimming path in the owner as in
    // the test with a box played by hand.
    readout->editor()->setParagraphTextIfChanged(0, CTextString(" Renamed "));
    e.window->heard.clear();
    ASSERT_EQ(nrvtest::message(readout->runEvent(CTextString("blur"))), "");
    EXPECT_EQ(e.text(1), "Renamed");
    // The name is cleared together with the paragraph number, which leaves the owner ready for the
    // next request.
    EXPECT_EQ(view.editBoxName, "");
    EXPECT_EQ(view.editedParagraph, -1);
    EXPECT_EQ(e.window->heard.back(), "paragraph-text-changed:paragraph-index=1;");
}

// No editbox-popup-tag is given, so the template name is empty and the box cannot be built.
TEST(TextViewEditBox, AMissingTemplateLeavesTheParagraphUnpainted)
{
    EditBoxTree e("TextEditBoxNoTemplate.xml", R"(is-editbox-full="true")");
    CTextView& view = *e.tt.view();
    ASSERT_EQ(nrvtest::message(view.requestEditBox(0, false)), "");
    const std::string error = nrvtest::message(view.showEditBox());
    EXPECT_NE(error.find("Run-time template '' does not exist."), std::string::npos) << error;
    // The paragraph is marked as edited before the box is built, and the failure does not take the
    // mark back. The name, in contrast, is set for a finished box and stays empty.
    EXPECT_EQ(view.editedParagraph, 0);
    EXPECT_EQ(view.editBoxName, "");
}

// The focus asks for the keyboard, the next area update tries to open it, and the blur closes the
// popup that belongs to it. Each row goes through these steps.
TEST(TextViewEditBox, TheKeyboardRequestOfAFocusIsCarriedOutByTheNextUpdate)
{
    // The tag must be known before the first tree is built, because the definitions below use
    // ui:global-settings.
    registerGlobalSettings();
    // The keyboard needs the view's leave and the user's setting.
    struct Case {
        const char* name;
        const char* attrs;
        bool settings;
        bool settingOn;
        bool requested;
    };
    // The request needs both conditions. A window without a settings object counts as switched
    // off, not as an error.
    const Case cases[] = {
        {"both", R"(is-virtual-keyboard-allowed="true")", true, true, true},
        {"not-allowed", "", true, true, false},
        {"setting-off", R"(is-virtual-keyboard-allowed="true")", true, false, false},
        {"no-settings", R"(is-virtual-keyboard-allowed="true")", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.settings ? R"(<ui:global-settings name="global-settings"/>)" : "";
        // The file name is a temporary string that lives until the constructor has returned, so
        // the pointer to it is good for the length of the call.
        Keys k((std::string("TextKeysKeyboard-") + c.name + ".xml").c_str(), c.attrs,
               before + R"(<test:key-window name="kbd"/>)");
        CTextView& view = *k.tt.view();
        // In the row without settings the object is not found and the step is left out.
        if (auto* settings = k.tt.t.find<CGlobalSettings>("ui.global-settings")) {
            ASSERT_EQ(nrvtest::message(settings->setAttrText(CTextString("show-virtual-keyboard"),
                                                             CTextString(c.settingOn ? "true" : "false"), true)),
                      "");
        }
        // The deadline checked below is the clock's time plus 0.2: 3.0 gives 3.2. Without a
        // request it stays at -1.
        k.tt.t.clock()->now = 3.0;
        ASSERT_EQ(
            nrvtest::message(k.window->setAttrText(CTextString("last-virtual-keyboard"), CTextString("ui.gone"), true)),
            "");
        EXPECT_EQ(k.run("focus", {{"is-tab", 0}}), "");
        EXPECT_EQ(view.keyboardRequested(), c.requested);
        // The window keeps the focus while the keyboard's window opens.
        EXPECT_DOUBLE_EQ(k.window->keyFocusDeadline, c.requested ? 3.2 : -1.0);
        const CRealRect rect{0, 0, view.editor()->availableWidth(), view.editor()->availableHeight()};
        ASSERT_EQ(nrvtest::message(view.handleViewAreaUpdate(rect, rect)), "");
        // The update uses up the request even though no keyboard could be opened, so it is not
        // tried again at each later update.
        EXPECT_FALSE(view.keyboardRequested());
        // No keyboard template: no popup, and the window forgets the last one.
        EXPECT_EQ(k.window->getAttrText(CTextString("last-virtual-keyboard")), c.requested ? "" : "ui.gone");

        // The keyboard popup the view has open closes with the blur.
        CAttrMap created;
        // The test tells the view by hand that a popup has been opened, with the name of the spare
        // window placed in the tree for it.
        created.obtain(CTextString("window"))->value.setText(CTextString("ui.kbd"));
        created.obtain(CTextString("is-local-popup"))->value.setInteger(1);
        ASSERT_EQ(nrvtest::message(view.runEvent(CTextString("popup-created"), created)), "");
        EXPECT_EQ(k.run("blur", {}), "");
        // The popup is closed by the blur only if this focus asked for the keyboard; otherwise it
        // is left open.
        EXPECT_EQ(k.tt.t.find<KeyWindow>("ui.kbd")->closes, c.requested ? 1 : 0);
    }
}

// The window's deadline holds the key focus in place for a while. Escape and the wheel are wishes
// of the user and set it to 0, so that the focus may go at once.
TEST(TextViewKeys, EscapeAndTheWheelLiftTheKeyFocusGuard)
{
    Keys k("TextKeysGuard.xml", "");
    EXPECT_EQ(k.run("focus", {{"is-tab", 1}}), "");
    EXPECT_EQ(k.key('z'), "");
    k.window->keyFocusDeadline = 9.0;
    EXPECT_EQ(k.key(CTextEditor::kEscape), "");
    EXPECT_EQ(k.window->keyFocusDeadline, 0.0);
    k.window->keyFocusDeadline = 9.0;
    EXPECT_EQ(k.run("mouse-wheel", {}), "");
    EXPECT_EQ(k.window->keyFocusDeadline, 0.0);
}

// The focus event must work on the final size. It runs the queued layout first, so a click right
// after a change of title meets the new rectangle.
TEST(TextViewKeys, FocusLaysOutTheQueuedSizeFirst)
{
    Keys k("TextKeysFocusLayout.xml", R"(placement="left" width="compact" height="compact")");
    CTextView& view = *k.tt.view();
    const double before = view.area()->totalRect().width;
    // A new title queues the view's new compact size for the next pass.
    ASSERT_EQ(nrvtest::message(view.setAttrText(CTextString("title"), CTextString("a much longer title"), true)), "");
    const double compact = view.getAttrDouble(CTextString("compact-width"));
    // The new title must be clearly wider, or the last check could not tell the old rectangle from
    // the new one.
    ASSERT_GT(compact, before + 10);
    // Setting the title changes the compact width at once but leaves the rectangle alone until a
    // layout runs.
    ASSERT_DOUBLE_EQ(view.area()->totalRect().width, before);
    EXPECT_EQ(k.run("focus", {{"is-tab", 1}}), "");
    EXPECT_DOUBLE_EQ(view.area()->totalRect().width, compact);
}

namespace {

/// The window's shared data with a mouse record at a fixed window origin.
class WheelData : public CObject, public CViewWindowClock, public CViewWindowService {
public:
    static CObject* create() { return new WheelData; }
    double windowTime() const override { return 0.0; }
    // The window lies at 100, 50 with a scale of 1, so a mouse at 110, 52 is at 10, 2 inside it.
    bool windowInfo(CObject*, CViewWindowInfo& out) override
    {
        out.created = true;
        out.originX = 100.0;
        out.originY = 50.0;
        out.scale = 1.0;
        return true;
    }
    // Returns the object's own record by reference, which lets the test place the pointer by
    // writing to the public member.
    CInputState& mouseState() override { return mouse; }
    void showSystemCursor(bool) override {}
    bool monitorAt(double, double, double&, double&) override { return false; }
    CInputState mouse;
};

} // namespace

// A wheel turn moves the text under a mouse that stands still, so no mouse-move comes. The view
// has to read the pointer from the window's data and find the paragraph again.
TEST(TextViewMouse, TheHoverFollowsTheTextTheWheelScrolls)
{
    static const std::string refused = nrvtest::registerTags({{"test:wheel-data", &WheelData::create, nullptr}});
    ASSERT_EQ(refused, "");
    std::string items;
    for (int n = 0; n < 10; ++n)
        items += "<ui:textview-p content=\"Item " + std::to_string(n) + "\"/>";
    struct Case {
        const char* name;
        const char* scrollable;
        double y;
        std::int32_t hovered;
    };
    // In "over" and "fixed" y is counted from the start of paragraph 1, in "outside" from the top
    // of the view: 45 is below its height of 40. A view that cannot scroll leaves the hover alone.
    const Case cases[] = {{"over", "true", 2, 1}, {"outside", "true", 45, -1}, {"fixed", "false", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTree tt("TextWheelHover.xml",
                    std::string(R"(<ui:textview name="t" font-name="ui.fonts.base" text-alignment="left" width="200"
            height="40" is-read-only="true" is-paragraph-hoverable="true" is-scrollable=")") +
                        c.scrollable + R"(">)" + items + "</ui:textview>",
                    "", "test:wheel-data");
        ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
        CTextView& view = *tt.view();
        const CRealRect& rect = view.area()->totalRect();
        auto* data = tt.t.find<WheelData>("ui.window-shared-data");
        // The pointer rests over paragraph 1 of the text, or below the view.
        const double y = c.y < 40 ? view.editor()->paragraph(1).startY + c.y : c.y;
        // The record holds positions outside the window, so its origin and the view's place in it
        // are added: with a view at 0 the pointer is at 110.
        data->mouse.x = 100.0 + rect.x + 10;
        data->mouse.y = 50.0 + rect.y + y;
        // No mouse event has been sent yet, so a hover found after the wheel can come from nothing
        // but the wheel.
        ASSERT_EQ(view.editor()->hoveredParagraph, -1);
        CAttrMap args;
        ASSERT_EQ(nrvtest::message(view.runEvent(CTextString("mouse-wheel"), args)), "");
        EXPECT_EQ(view.editor()->hoveredParagraph, c.hovered);
    }
}

// Unlike a press and release, an auto-click selects the paragraph under the point and tells
// nobody, so code that waits for a report does not learn of it.
TEST(TextViewMouse, AutoClickMovesTheSelectionQuietly)
{
    TextTree tt("TextAutoClick.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" width="300" height="120"
        is-read-only="true" is-paragraph-selectable="true" result-target="ui.win" result-target-index-attr="chosen">
        <ui:textview-p name="a" content="One"/><ui:textview-p name="b" content="Two"/></ui:textview>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    auto* window = tt.t.find<KeyWindow>("ui.win");
    tt.t.root->becomeThreadOwner(nullptr);
    window->listenObject(tt.view()->getFullName(), CTextString("selected-paragraph-changed"),
                         CTextString("heard-selected"));
    CTextEditor& editor = *tt.view()->editor();
    auto autoClick = [&](std::int32_t paragraph) {
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(10);
        args.obtain(CTextString("y"))->value.setReal(editor.paragraph(paragraph).startY + 2);
        return nrvtest::message(tt.view()->runEvent(CTextString("auto-click"), args));
    };
    // No selected-paragraph is given in the definition, and the list starts with its first
    // paragraph selected. The click on paragraph 1 is therefore a real change.
    ASSERT_EQ(editor.selectedParagraph, 0);
    EXPECT_EQ(autoClick(1), "");
    EXPECT_EQ(editor.selectedParagraph, 1);
    EXPECT_EQ(autoClick(1), "");
    EXPECT_EQ(editor.selectedParagraph, 1);
    // No report: neither the notice nor the target's index.
    EXPECT_TRUE(window->heard.empty());
    EXPECT_EQ(window->getAttrText(CTextString("chosen")), "");
}

// The mouse's place sets a target between 0 and 1, a tick moves the position a tenth of the way
// towards it, and the text offset and the two arrows are worked out from the position.
TEST(TextViewAutoScroll, TheTextGlidesTowardsTheMouseAndTheArrowsFollow)
{
    TextTree tt("TextAutoScroll.xml", R"(<ui:textview-auto-scroll name="s" font-name="ui.fonts.base" width="100"
        height="20" text-alignment="left" is-read-only="true"
        title="A long line of text that does not fit into the view at all">
        <ui:view name="auto-scroll-arrow-left"/><ui:view name="auto-scroll-arrow-right"/>
      </ui:textview-auto-scroll>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    auto* view = tt.t.find<CTextViewAutoScroll>("ui.root.s");
    ASSERT_NE(view, nullptr);
    double w = 0, h = 0;
    view->editor()->getTextSize(w, h);
    // The text has to be at least twice as wide as the view, so that there is an overflow of more
    // than 100 pixels to glide through.
    ASSERT_GT(w, 200.0);
    EXPECT_DOUBLE_EQ(view->overflowWidth(), w - 100);
    // The text is clipped beside the right arrow, shown from the start.
    EXPECT_TRUE(view->rightArrowShown());
    EXPECT_FALSE(view->leftArrowShown());
    // The right arrow takes 12 of the 100 pixels, which leaves 88 for the text.
    EXPECT_EQ(view->render().clipArea(view->textArea())->rect().width, 100 - 12);

    // Without a timer template the enter fails and nothing scrolls by itself.
    EXPECT_NE(nrvtest::message(view->runEvent(CTextString("mouse-enter"))), "");
    // As no timer was made, the ticks in the loops below are the only ones, and the positions can
    // be worked out exactly.
    EXPECT_FALSE(view->hasTimer());

    CAttrMap move;
    move.obtain(CTextString("x"))->value.setReal(100);
    move.obtain(CTextString("y"))->value.setReal(5);
    ASSERT_EQ(nrvtest::message(view->runEvent(CTextString("mouse-move"), move)), "");
    // The mouse is at the right edge, 100 of 100 pixels, which is the far end of the range.
    EXPECT_DOUBLE_EQ(view->targetPosition(), 1.0);
    // Ticks move the position by a tenth of the way: 1 − 0.9^n after n.
    double expected = 0;
    bool leftSeen = false, rightGone = false, fullSeen = false;
    for (int n = 1; n <= 40; ++n) {
        ASSERT_EQ(nrvtest::message(view->onAutoScrollTimer()), "");
        // Same rule as in the view, in closed steps: 0.1 after one tick, 0.19 after two, 0.271
        // after three.
        expected = expected * 0.9 + 0.1;
        ASSERT_NEAR(view->scrollPosition(), expected, 1e-12);
        // Leaves a dead zone at both ends: the text stands still up to 0.3 / 1.6 = 0.1875 and is
        // fully moved from 1.3 / 1.6 = 0.8125 on. At 0.5 it is moved by half the overflow.
        const double v = std::clamp(expected * 1.6 - 0.3, 0.0, 1.0);
        EXPECT_NEAR(view->scrollX(), -v * view->overflowWidth(), 1e-9);
        // Between 0.3 and 0.7 both arrows are shown. The left one appears at tick 4 with 0.3439,
        // the right one goes at tick 12 with about 0.718.
        EXPECT_EQ(view->leftArrowShown(), expected > 0.3);
        EXPECT_EQ(view->rightArrowShown(), expected < 0.7);
        leftSeen = leftSeen || view->leftArrowShown();
        rightGone = rightGone || !view->rightArrowShown();
        fullSeen = fullSeen || (expected > 0.8125 && std::fabs(view->scrollX() + view->overflowWidth()) < 1e-9);
    }
    // Makes sure the 40 ticks went through all phases. The last of them is reached at tick 16 with
    // about 0.815; without this the checks in the loop could pass on a text that hardly moved.
    EXPECT_TRUE(leftSeen && rightGone && fullSeen);
    // With only the left arrow shown the text starts 11 pixels in.
    const CPixelRect& clip = view->render().clipArea(view->textArea())->rect();
    EXPECT_EQ(clip.width, 100 - 11);

    // Leaving: the text glides back to its start.
    ASSERT_EQ(nrvtest::message(view->runEvent(CTextString("mouse-exit"))), "");
    EXPECT_DOUBLE_EQ(view->targetPosition(), 0.0);
    // The position shrinks by a tenth at each tick and never quite gets to 0, but after 120 ticks
    // it is far below 0.001.
    for (int n = 0; n < 120; ++n)
        ASSERT_EQ(nrvtest::message(view->onAutoScrollTimer()), "");
    EXPECT_LT(view->scrollPosition(), 0.001);
    // The offset is exactly 0 although the position is not, because the position is inside the
    // dead zone at the start.
    EXPECT_DOUBLE_EQ(view->scrollX(), 0.0);
    EXPECT_TRUE(view->rightArrowShown());

    // A text that fits: no arrow, no offset.
    ASSERT_EQ(tt.t.set("ui.root.s", "title", "fits"), "");
    // The overflow is measured again after the change of title; arrows and offset follow from the
    // new measure.
    ASSERT_EQ(nrvtest::message(view->measureOverflow()), "");
    EXPECT_DOUBLE_EQ(view->overflowWidth(), 0.0);
    EXPECT_FALSE(view->rightArrowShown());
    EXPECT_FALSE(view->leftArrowShown());
    EXPECT_DOUBLE_EQ(view->scrollX(), 0.0);
}

// The view adds its own lines to the common dump of the tree. They belong between its header and
// its children and must appear once, also with a child object of another type.
TEST(TextView, TheTreeDumpCarriesTheLayoutUnderTheHeader)
{
    TextTree tt("TextDump.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" width="200" height="60">
        <ui:textview-p name="a" content="One"/><ui:textview-p name="b" content="Two"/>
        <core:object name="note"/></ui:textview>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    viewtest::LogCapture log;
    ASSERT_EQ(nrvtest::message(view.dumpTree(nullptr, 0, nullptr)), "");
    // The next lines read the first two entries, so a shorter log has to end the test here.
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "<ui:textview> // " + view.getFullName().toUtf8());
    // The layout lines follow the header, once, indented one level.
    std::vector<std::string> heads;
    // Picks the lines that begin with the given words after four blanks. FontAscent is also looked
    // for anywhere in a line, so that a second copy with another indent would be found and break
    // the comparison.
    for (const std::string& line : log.lines)
        if (line.rfind("    FontAscent ", 0) == 0 || line.rfind("    Paragraph[", 0) == 0 ||
            line.find("FontAscent") != std::string::npos)
            heads.push_back(line.substr(0, line.find_last_of(' ')));
    EXPECT_EQ(log.lines[1].rfind("    FontAscent ", 0), 0u) << log.lines[1];
    // The values were cut off at the last blank, so the list holds names alone and does not depend
    // on the size of the font.
    EXPECT_EQ(heads,
              (std::vector<std::string>{"    FontAscent", "    Paragraph[0].StartY", "    Paragraph[0].Line[0].StartY",
                                        "    Paragraph[0].Line[0].Height", "    Paragraph[1].StartY",
                                        "    Paragraph[1].Line[0].StartY", "    Paragraph[1].Line[0].Height"}));
    EXPECT_EQ(log.lines.back(), "</ui:textview>");
}

TEST(TextViewEditBox, AnEditBoxWithCaretAndSelectionDrawnInASector)
{
    // The inner border keeps 6 pixels free at both sides. In a view 256 wide the text cannot reach
    // column 250, which the last check reads as the untouched ground.
    TextTree tt("TextEditDrawn.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" title="Edit me here"
        text-alignment="left" width="256" height="30" inner-border="LR6" text-color="RAW"/>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    CTextView& view = *tt.view();
    CTextEditor& editor = *view.editor();
    CColor text;
    buildLinearRamp(text, 255, 255, 255);
    view.colorTable()->setRawColor(CTextView::kTextColor, &text);
    tt.t.root->becomeThreadOwner(nullptr);
    CAttrMap focus;
    // A focus without Tab selects nothing, so the selection drawn later is the one made below.
    focus.obtain(CTextString("is-tab"))->value.setInteger(0);
    ASSERT_EQ(nrvtest::message(view.runEvent(CTextString("focus"), focus)), "");
    // The caret after "Edit me", the word "me" selected backwards.
    editor.updateLayout();
    // Index 7 is behind the seven characters of "Edit me". Two steps to the left with the
    // selection held then cover "me", with the caret at its front end.
    editor.positionFromIndex(0, 7, editor.caret, false, true, false);
    editor.collapseSelection(false);
    for (int k = 0; k < 2; ++k)
        editor.handleKey(CTextEditor::kLeft, false, true);
    EXPECT_EQ(editor.selectedText().toUtf8(), "me");
    const std::vector<std::uint32_t> pixels = drawSector(view, 1, "nrv-text-editbox.png");
    // The picture is one row after another, so the pixel at x, y is found at y * 256 + x. The size
    // is checked before anything is read from it.
    ASSERT_EQ(pixels.size(), 256u * 128u);
    const CTextSnapshot& shot = view.snapshot();
    ASSERT_TRUE(shot.invertSelection);
    // Inverted on black: the selection's background is lit (most of its
    // pixels bright in some channel), unlike the black around the text.
    const CRealRect sel = shot.selectionRects[0];
    // The loops below leave out one pixel at each side, so a narrower rectangle would have hardly
    // any pixels to count.
    ASSERT_GT(sel.width, 4.0);
    int lit = 0, total = 0;
    for (int y = int(sel.y) + 1; y < int(sel.y + sel.height) - 1; ++y)
        for (int x = int(sel.x) + 1; x < int(sel.x + sel.width) - 1; ++x, ++total) {
            const std::uint32_t p = pixels[std::size_t(y * 256 + x)];
            // One channel above 0x80 is enough for a pixel to count as lit, so the check does not
            // depend on the tint of the inverted ground.
            lit += ((p & 0xffu) > 0x80 || ((p >> 8) & 0xffu) > 0x80 || ((p >> 16) & 0xffu) > 0x80) ? 1 : 0;
        }
    // More than half of the pixels must be lit; the letters are dark on the inverted ground. An
    // empty rectangle fails as well, since 0 is not greater than 0.
    EXPECT_GT(lit * 2, total);
    // Beside the selection, on the same line, black stays.
    EXPECT_EQ(pixels[std::size_t(int(sel.y + sel.height / 2) * 256 + 250)] & 0xffffffu, 0u);
}
