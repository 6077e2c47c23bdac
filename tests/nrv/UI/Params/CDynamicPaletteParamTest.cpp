/*
 * Follows a palette colour from the editor to the raw audio parameter and back. An edit of the
 * tone must arrive in the parameter's bytes, new bytes must change the colour, and the undo
 * history must restore it. The Skin fixture loads a palette with one editable colour, "Panel",
 * bound through a parameter bridge, and poll() carries changes between the two sides. The palette
 * cache is kept in a temporary folder, so the tests neither read nor change a user's files.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "Core/CAppData.h"
#include "NrvTagRegistration.h"
#include "ObjectTestSupport.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Palette/CDynamicPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using nrv::CDynamicPalette;
using nrv::CTextString;

namespace {

void registerTags()
{
    // The local static makes the registration happen once per process, although each test builds
    // its own Skin.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:dynamic-palette", &CDynamicPalette::create, &CDynamicPalette::registerClass},
                      {"ui:dynamic-color", &nrv::CDynamicColor::create, &nrv::CDynamicColor::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

/// An editable colour whose values travel in the palette's UI parameter,
/// bound to the raw audio parameter through "palette-bridge".
const char* const kSkin = R"(<d>
  <ui:dynamic-palette name="palette" color-list=".color-list">
    <ui:value-list-manual name="color-list"/>
    <ui:ui-param name="ui-param-palette" bridge="palette-bridge"/>
    <ui:dynamic-color name="Panel" palette="skin.palette" tone="454545" brightness="0" contrast="0.5" opacity="1"
        gradient-size="1" is-editable="true"/>
  </ui:dynamic-palette>
</d>)";

/// The editor of the interface fixture with the skin above loaded as a
/// finished definition, its palette cache in a folder of its own.
struct Skin {
    Skin() : store(CTextString("palette-param-tests"))
    {
        registerTags();
        // The name holds the process id and no counter, so one Skin can exist at a time. Leftovers
        // are removed before the folder is created.
        folder =
            (std::filesystem::temp_directory_path() / ("lmx-palette-param-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store.setRootFolders(CTextString((folder + "/").c_str()), CTextString(""));
        // The cache store is set for the class as a whole, so it has to be there before the skin
        // creates its palette.
        CDynamicPalette::setCacheStore(&store);
        // The name has to match the bridge named in the skin's "ui-param-palette", and the bridge
        // is added and polled before the skin is loaded.
        bridge = t.addBridge("palette-bridge", "plugin.modMain.ui-palette");
        t.poll();
        objtest::registerDefinition("CDynamicPaletteParamTest.xml", kSkin);
        skin = t.add(t.ui.root, "core:object", "skin", {});
        if (skin)
            load = audiotest::message(skin->loadXMLData(CTextString("CDynamicPaletteParamTest.xml"), false));
        t.poll();
        palette = skin ? dynamic_cast<CDynamicPalette*>(skin->findChild(CTextString("palette"))) : nullptr;
        panel = palette ? dynamic_cast<nrv::CDynamicColor*>(palette->findChild(CTextString("Panel"))) : nullptr;
    }
    ~Skin()
    {
        // The palette goes first, while its cache store and the editor still exist. The class then
        // lets go of the store, and the folder is deleted last.
        if (skin)
            nrv::CObject::destroyTree(skin);
        CDynamicPalette::setCacheStore(nullptr);
        std::filesystem::remove_all(folder);
    }
    /// The Panel record of the raw data the audio side holds now.
    CDynamicPalette::ColorValues stored()
    {
        // Decodes the bytes the bridge holds, not the colour object, so it shows what has really
        // travelled. Call poll() first after an edit. A missing record counts as a failure and
        // yields default values, and the test goes on.
        std::vector<CDynamicPalette::ColorValues> records;
        EXPECT_EQ(audiotest::message(CDynamicPalette::readPaletteData(bridge->getRawData(0, 0, 0), records)), "");
        for (const auto& r : records)
            if (r.name == CTextString("Panel"))
                return r;
        ADD_FAILURE() << "no Panel record";
        return {};
    }
    std::string folder;
    nrv::CAppDataLocal store;
    uiparamtest::Editor t;
    nrv::CParamBridge* bridge = nullptr;
    nrv::CObject* skin = nullptr;
    std::string load;
    CDynamicPalette* palette = nullptr;
    nrv::CDynamicColor* panel = nullptr;
};

TEST(CDynamicPalette, ColourEditsTravelThroughTheRawParameterAndItsChangesComeBack)
{
    Skin s;
    ASSERT_EQ(s.load, "");
    ASSERT_NE(s.panel, nullptr);
    // Parses the attribute's hexadecimal text, so "808080" compares as the number 0x808080.
    auto tone = [&s] { return nrv::CDynamicColor::parseTone(s.panel->getAttrText(CTextString("tone"))); };
    ASSERT_EQ(s.panel->setAttrText(CTextString("tone"), CTextString("808080"), true), nullptr);
    s.t.poll();
    const CDynamicPalette::ColorValues edited = s.stored();
    EXPECT_EQ(edited.tone, 0x808080) << "the edit reached the audio side";
    // The contrast was not edited and still has the 0.5 of the definition, so an edit of one value
    // sends the colour's whole record.
    EXPECT_EQ(edited.contrast, 0.5);

    // New bytes on the audio side (a preset load) reach the editor, and the
    // palette gives them to its colour.
    nrv::CAudioParam* raw = s.t.audio.param("plugin.modMain.ui-palette");
    // Starts from the stored record, so the name still matches "Panel" and just the tone and
    // brightness differ.
    CDynamicPalette::ColorValues loaded = edited;
    loaded.tone = 0x102030;
    loaded.brightness = 3;
    nrv::CByteArray bytes;
    CDynamicPalette::writePaletteData({loaded}, bytes);
    nrv::CByteArray sent(bytes); // the parameter takes the bytes it is given
    raw->setRawValue(0, 0, sent, nullptr, nullptr, nullptr);
    s.t.poll();
    EXPECT_EQ(tone(), 0x102030);
    EXPECT_EQ(s.panel->getAttrDouble(CTextString("brightness")), 3.0);

    // Bytes cut inside a record change nothing; data of another version
    // gives the colours their definition values back.
    nrv::CByteArray cut;
    // Ten bytes end inside the first record. The palette has to refuse them as a whole: the colour
    // keeps tone 0x102030 and brightness 3 from the previous bytes.
    cut.setSize(10);
    std::memcpy(cut.data(), bytes.data(), cut.size());
    raw->setRawValue(0, 0, cut, nullptr, nullptr, nullptr);
    s.t.poll();
    EXPECT_EQ(tone(), 0x102030);
    EXPECT_EQ(s.panel->getAttrDouble(CTextString("brightness")), 3.0);
    nrv::CByteArray other(bytes);
    // Flips one bit in the first byte and leaves the length and the records as they were. Unlike
    // cut data, this sets the colour back to the definition: tone 0x454545 and brightness 0.
    other.data()[0] ^= 0x40;
    raw->setRawValue(0, 0, other, nullptr, nullptr, nullptr);
    s.t.poll();
    EXPECT_EQ(tone(), 0x454545);
    EXPECT_EQ(s.panel->getAttrDouble(CTextString("brightness")), 0.0);
}

TEST(CDynamicPalette, UndoingAColourEditRestoresTheColour)
{
    Skin s;
    ASSERT_EQ(s.load, "");
    ASSERT_NE(s.panel, nullptr);
    auto tone = [&s] { return nrv::CDynamicColor::parseTone(s.panel->getAttrText(CTextString("tone"))); };
    // Positions are compared with this starting point, since setting up the editor may already
    // have added steps.
    const std::int32_t before = s.t.ui.client->getUndoPosition();
    ASSERT_EQ(s.panel->setAttrText(CTextString("tone"), CTextString("808080"), true), nullptr);
    s.t.poll();
    ASSERT_EQ(s.t.ui.client->getUndoPosition(), before + 1) << "the edit is one undo step";
    // Moves the history itself instead of editing the colour, so the old tone has to come back
    // through the parameter. The later move to before + 1 is the redo and brings 0x808080 again.
    s.t.ui.client->setUndoHistoryPos(before);
    s.t.poll();
    EXPECT_EQ(tone(), 0x454545);
    s.t.ui.client->setUndoHistoryPos(before + 1);
    s.t.poll();
    EXPECT_EQ(tone(), 0x808080);
}

} // namespace
