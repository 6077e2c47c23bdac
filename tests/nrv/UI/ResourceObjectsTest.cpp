// The definition data's resource objects: colour swatches, font objects and
// image-set objects, created through the shared creator rows from compiled
// definitions and loading the fonts and image sets the modules embed.
#include "Core/CApplication.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"
#include "DefinitionWriter.h"
#include "NrvGraphicsResources.h"
#include "NrvTestSupport.h"
#include "Other/AudioCreatorTable.h"
#include "Other/CImage.h"
#include "Other/CImageLayer.h"
#include "Other/CImageSet.h"
#include "UI/CColorSwatch.h"
#include "UI/Controls/CFontObject.h"
#include "UI/Controls/CImageSetObject.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace nrv;

namespace {

// The tests find these objects by name attributes joined with dots below the shared root, such as
// "font.base" or "is.knob", so renaming an element breaks the lookups. The counts checked later
// depend on this text too: three styles in base, one in compact, and seven swatch children of
// which four qualify.
const char* const kSharedData = R"(<shared>
  <core:object name="font">
    <font name="base">
      <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
      <core:object name="bold" is-font-style="true" file="../../../Gfx/Fonts/base_b.fnt"/>
      <core:object name="superscript" is-font-style="true" file="../../../Gfx/Fonts/small.fnt"/>
    </font>
    <font name="compact">
      <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/compact.fnt"/>
    </font>
  </core:object>
  <core:object name="is">
    <imageset name="button" file="../../../Gfx/Imagesets/button.is"/>
    <imageset name="checkbox" file="../../../Gfx/Imagesets/checkbox.is"/>
    <imageset name="knob" file="../../../Gfx/Imagesets/knob.is"/>
  </core:object>
  <ui:color-swatch name="swatch">
    <core:object name="a" is-color="true" index="3" color="#ff0000"/>
    <core:object name="b" is-color="true" index="3" color="#00ff00"/>
    <core:object name="c" is-color="true" color="#0000ff"/>
    <core:object name="d" is-color="false" index="5" color="#111111"/>
    <core:object name="e" is-color="maybe" index="6" color="#222222"/>
    <core:object name="f" index="7" color="#333333"/>
    <core:object name="g" is-color="1" index="-2" color="Panel|2"/>
  </ui:color-swatch>
  <ui:color-swatch name="empty"/>
</shared>)";

// Owns the compiled bytes of each registered definition. The resource table is handed a raw
// pointer into a block, and push_back on a deque leaves the blocks already stored where they are.
std::deque<std::vector<std::uint8_t>>& blocks()
{
    // Built on first use and destroyed at program exit, which comes after the environment's
    // TearDown has finalized the application.
    static std::deque<std::vector<std::uint8_t>> all;
    return all;
}

// Parses the XML, compiles it to the binary form and registers that under `name`. A failed ASSERT
// returns from this function alone: the test is marked as failed, but the caller carries on with a
// name that was not registered.
void registerDefinition(const char* name, const std::string& xml)
{
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError xmlError;
    ASSERT_TRUE(nrvdefc::parseXml(xml, root, xmlError)) << xmlError.line << ": " << xmlError.message;
    std::vector<std::uint8_t> block;
    std::string error;
    ASSERT_TRUE(nrvdefc::compileDefinition(*root, nrvdefc::CompileOptions{}, block, error)) << error;
    // The block is stored before it is registered, and the address is read from the stored one,
    // because the local vector is gone when this function returns.
    blocks().push_back(std::move(block));
    CResourceTable::instance().registerBytes(CTextString(name), blocks().back().data(),
                                             std::int32_t(blocks().back().size()));
}

// The application with the shared creator rows, once for the program.
class ApplicationEnvironment : public ::testing::Environment {
public:
    // The embedded graphics and the shared definition are registered before init runs, and the
    // check after init makes sure there is a shared object for the lookups in the tests.
    void SetUp() override
    {
        nrvgfx::registerGraphicsResources();
        registerDefinition("SharedData.xml", kSharedData);
        // Static, so that the creator rows passed to init stay in memory after SetUp returns and
        // through finalize in TearDown.
        static CCreatorTable table(nullptr, 0);
        ASSERT_EQ(nrvtest::message(CApplication::init(table.entries(), nullptr)), "");
        ASSERT_NE(CApplication::sharedObject(), nullptr);
    }
    void TearDown() override { CApplication::finalize(); }
};

// The variable exists for the side effect of its initializer, which registers the environment
// before main reaches RUN_ALL_TESTS. GoogleTest takes ownership of the object and deletes it, so
// nothing here may.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment());

// The dynamic_cast yields null for an object of another class just as it does for a null pointer,
// so a test's ASSERT_NE on the result checks the type as well as the presence.
template <typename T> T* shared(const char* path)
{
    return dynamic_cast<T*>(CApplication::sharedObject()->findObject(CTextString(path)));
}

// A root built from a definition of its own; the error's entries when it fails.
struct Root {
    // Construction does not stop at a failure: the outcome is left in `errors`, which is empty on
    // success, so a test can either require success or examine the entries.
    explicit Root(const char* name, const std::string& xml)
    {
        registerDefinition(name, xml);
        errors = nrvtest::entries(CApplication::initRootObject(object, CTextString(name)));
    }
    // Takes the tree down at the end of the scope. The pointer starts as null, so a root that was
    // never created is skipped.
    ~Root()
    {
        if (object)
            CObject::destroyTree(object);
    }
    CObject* object = nullptr;
    std::vector<std::string> errors;
};

} // namespace

TEST(CColorSwatch, EntriesComeFromChildrenWithIsColor)
{
    auto* swatch = shared<CColorSwatch>("swatch");
    ASSERT_NE(swatch, nullptr);
    struct Case {
        std::int32_t index;
        const char* color; // null: no entry
    };
    // Each row is one lookup by index. Child g has is-color="1", which counts as true, and its
    // negative index is kept as a key like the others.
    const Case cases[] = {
        {3, "#00ff00"},  // the later child of index 3 wins
        {0, "#0000ff"},  // no index: colour 0
        {5, nullptr},    // is-color false
        {6, nullptr},    // is-color not a boolean
        {7, nullptr},    // no is-color
        {-2, "Panel|2"}, // the text as written
    };
    for (const Case& c : cases) {
        const CTextString* color = swatch->findColor(c.index);
        if (c.color) {
            ASSERT_NE(color, nullptr) << c.index;
            EXPECT_EQ(color->toUtf8(), c.color);
        } else {
            EXPECT_EQ(color, nullptr) << c.index;
        }
    }
    // Children a and b share key 3, c takes key 0 and g takes key -2, while d, e and f add
    // nothing: seven children, three entries.
    EXPECT_EQ(swatch->colors.size(), 3u);
    auto* empty = shared<CColorSwatch>("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->colors.empty());
}

TEST(CFontObject, StylesComeFromTheirChildren)
{
    auto* base = shared<CFontObject>("font.base");
    ASSERT_NE(base, nullptr);
    // The slots are there whether or not a style was loaded: five slots here, with three filled
    // and italic and bold-italic null.
    EXPECT_EQ(base->styleSlots(), 5u);
    ASSERT_NE(base->style(CFontObject::kRegular), nullptr);
    ASSERT_NE(base->style(CFontObject::kBold), nullptr);
    ASSERT_NE(base->style(CFontObject::kSuperscript), nullptr);
    EXPECT_EQ(base->style(CFontObject::kItalic), nullptr);
    EXPECT_EQ(base->style(CFontObject::kBoldItalic), nullptr);
    // One figure is checked from each of the three loaded styles, which shows that the font
    // contents were read and not merely that an object exists.
    EXPECT_DOUBLE_EQ(base->style(CFontObject::kRegular)->ascent, 14.5);
    EXPECT_DOUBLE_EQ(base->style(CFontObject::kSuperscript)->height, 7.5);
    EXPECT_EQ(base->style(CFontObject::kBold)->slotCount(), 8711u);

    auto* compact = shared<CFontObject>("font.compact");
    ASSERT_NE(compact, nullptr);
    int present = 0;
    // Counts the loaded styles over every index, so a style landing in an unexpected slot would
    // raise the count above the one that compact defines.
    for (std::int32_t i = 0; i < CFontObject::kStyleCount; ++i)
        present += compact->style(i) ? 1 : 0;
    EXPECT_EQ(present, 1);
    EXPECT_EQ(compact->style(CFontObject::kBold), nullptr);
}

TEST(CFontObject, StyleNamesAreExact)
{
    EXPECT_EQ(CFontObject::styleIndex("bold"), CFontObject::kBold);
    EXPECT_EQ(CFontObject::styleIndex("bold-italic"), CFontObject::kBoldItalic);
    EXPECT_EQ(CFontObject::styleIndex("superscript"), CFontObject::kSuperscript);
    // Matching is case-sensitive and an unknown name gives -1. The next test builds on this by
    // using "Bold" as its bad style name.
    EXPECT_EQ(CFontObject::styleIndex("Bold"), -1);
    EXPECT_EQ(CFontObject::styleIndex(""), -1);
}

TEST(CFontObject, AnUnknownStyleEndsTheStylesAndKeepsThoseBefore)
{
    // The bad name stands between two good ones, so the error arises after "regular" has been
    // handled and before "italic" is reached.
    Root root("FontBadStyle.xml", R"(<root>
      <font name="f">
        <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
        <core:object name="Bold" is-font-style="true" file="../../../Gfx/Fonts/base_b.fnt"/>
        <core:object name="italic" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
      </font>
    </root>)");
    ASSERT_FALSE(root.errors.empty());
    EXPECT_EQ(root.errors[0], "Unknown font style 'Bold'.");
    // Entry 0 is the message and entry 1 the place it was raised. The comparison stops after the
    // "//", so the text behind it may vary.
    EXPECT_NE(root.errors[1].find("libnrv/Sources/UI/Resources/CFontObject( 56 ) // "), std::string::npos)
        << root.errors[1];
}

TEST(CFontObject, AChildWithoutIsFontStyleIsIgnoredAndAMissingFileFails)
{
    {
        // The inner block destroys this root before the second one is built. One child lacks
        // is-font-style and the other sets it to false; both name font files that load elsewhere
        // in these tests, so the null styles below come from the attribute.
        Root root("FontIgnored.xml", R"(<root>
          <font name="f">
            <core:object name="bold" file="../../../Gfx/Fonts/base_b.fnt"/>
            <core:object name="regular" is-font-style="false" file="../../../Gfx/Fonts/base.fnt"/>
          </font>
        </root>)");
        // The streamed errors[0] is evaluated only when the assertion fails, which means the
        // vector has an entry by then.
        ASSERT_TRUE(root.errors.empty()) << root.errors[0];
        auto* font = dynamic_cast<CFontObject*>(root.object->findObject("f"));
        ASSERT_NE(font, nullptr);
        for (std::int32_t i = 0; i < CFontObject::kStyleCount; ++i)
            EXPECT_EQ(font->style(i), nullptr);
    }
    Root root("FontMissing.xml", R"(<root>
      <font name="f">
        <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/none.fnt"/>
      </font>
    </root>)");
    ASSERT_GE(root.errors.size(), 2u);
    bool located = false;
    // The whole list is searched because the position of this entry is not part of what the test
    // fixes.
    for (const std::string& e : root.errors)
        located |= e.find("libnrv/Sources/UI/Resources/CFontObject( 62 )") != std::string::npos;
    EXPECT_TRUE(located);
}

TEST(CImageSetObject, LoadsItsSetAndKeepsItWhenANewFileIsMissing)
{
    auto* button = shared<CImageSetObject>("is.button");
    ASSERT_NE(button, nullptr);
    // Kept to compare identity: after the failed load the object must still return this same set,
    // not an equal one loaded again. Once checkbox.is has replaced the set, the pointer is not
    // used again.
    CImageSet* before = button->imageSet();
    ASSERT_NE(before, nullptr);
    EXPECT_NE(before->findGroup("HR"), nullptr);

    const auto errors = nrvtest::entries(button->setAttrText("file", "../../../Gfx/Imagesets/missing.is", true));
    ASSERT_GE(errors.size(), 3u);
    EXPECT_EQ(button->imageSet(), before);
    // Two places must appear among the entries, the load itself and the attribute handler that
    // called it, so the error is shown to pass up through both.
    bool load = false, handler = false;
    for (const std::string& e : errors) {
        load |= e.find("libnrv/Sources/UI/Resources/CImageSetObject( 53 ) // ") != std::string::npos;
        handler |= e.find("libnrv/Sources/UI/Resources/CImageSetObject( 54 )") != std::string::npos;
    }
    EXPECT_TRUE(load);
    EXPECT_TRUE(handler);

    // An empty name changes nothing; another set replaces the old one.
    EXPECT_EQ(nrvtest::message(button->setAttrText("file", "", true)), "");
    EXPECT_EQ(button->imageSet(), before);
    EXPECT_EQ(nrvtest::message(button->setAttrText("file", "../../../Gfx/Imagesets/checkbox.is", true)), "");
    ASSERT_NE(button->imageSet(), nullptr);
    EXPECT_NE(button->imageSet()->findGroup("Tick"), nullptr);
    // Puts the original set back. The object is shared by the whole program, and the next test
    // looks up button images through the same "is.button".
    EXPECT_EQ(nrvtest::message(button->setAttrText("file", "../../../Gfx/Imagesets/button.is", true)), "");
}

TEST(CImageSetObject, FindImageByNameWithAndWithoutFallback)
{
    CImageSetObject* button = shared<CImageSetObject>("is.button");
    ASSERT_NE(button, nullptr);
    CImageSet* set = button->imageSet();
    // The static lookup resolves the object path and then the image name, and must return the very
    // image that the set holds at that index.
    EXPECT_EQ(CImageSetObject::findImage("is.button", "HR", false), set->image(30));
    EXPECT_EQ(CImageSetObject::findImage("is.button", "GlyphClose", false), set->image(31));
    EXPECT_EQ(CImageSetObject::findImage("is.button", "NoSuchImage", false), nullptr);
    // The fallback covers an image name missing from an existing set and gives image 1. The two
    // lines below show that it does not cover a path to another class of object or to no object.
    EXPECT_EQ(CImageSetObject::findImage("is.button", "NoSuchImage", true), set->image(1));
    EXPECT_EQ(CImageSetObject::findImage("font.base", "HR", true), nullptr);
    EXPECT_EQ(CImageSetObject::findImage("is.nothing", "HR", true), nullptr);
}

TEST(CImageSetObject, KnobStripHasItsFramesLayersAndLabelBackgrounds)
{
    CImageSet* set = shared<CImageSetObject>("is.knob")->imageSet();
    ASSERT_NE(set, nullptr);
    struct Group {
        const char* name;
        std::int32_t first, last;
    };
    // Ranges include both ends: the unnamed group 0 to 84 is the strip of 85 frames, followed by
    // two groups of a single image each.
    const Group groups[] = {{"", 0, 84}, {"LabelBG", 85, 85}, {"LabelSmallBG", 86, 86}};
    for (const Group& g : groups) {
        const CImageSet::Range* range = set->findGroup(CTextString(g.name));
        ASSERT_NE(range, nullptr) << g.name;
        EXPECT_EQ(range->first, g.first) << g.name;
        EXPECT_EQ(range->last, g.last) << g.name;
    }
    EXPECT_EQ(set->findGroup(CTextString("BG")), nullptr); // a strip, not parts
    // Body (slot 0) and pointer (slot 2) on every frame, ticks (slot 3) on the first.
    for (std::uint32_t k = 0; k < 85; ++k) {
        const CImage* image = set->image(k);
        ASSERT_NE(image, nullptr) << k;
        // Layers are numbered without gaps although colour slots are not: layer 1 has slot 2, and
        // the extra layer of frame 0 is layer 2 with slot 3.
        ASSERT_EQ(image->layerCount(), k == 0 ? 3u : 2u) << k;
        EXPECT_EQ(image->layer(0).colorSlot, 0) << k;
        EXPECT_EQ(image->layer(1).colorSlot, 2) << k;
    }
    EXPECT_EQ(set->image(0)->layer(2).colorSlot, 3);
}
