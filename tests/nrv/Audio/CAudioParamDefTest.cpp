/*
 * Checks how the attribute sets handed to ConverterTree::addDef() turn into the CAudioParamInfo of
 * a parameter definition, and which error text comes back when a set is refused. The table tests
 * push many definitions through one tree, so the rows take fresh names built from a counter. Two
 * tests work on CAudioParamInfo itself: they parse state-name text, save an info to bytes, read it
 * back against a converter tree and feed it damaged records. The last test fills the application
 * data stores before it adds a definition, because a state-names value starting with "@" is
 * resolved from there while the definition is built.
 */
#include "Audio/Params/CAudioParamDef.h"

#include "AudioTestSupport.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "ConverterFixture.h"
#include "Core/CSharedAttribute.h"

#include <gtest/gtest.h>

using audiotest::Attrs;
using audiotest::ConverterTree;
using audiotest::S;
using audiotest::VectorWriter;

namespace {

// A valid definition with one value per element, from which most rows depart by a few attributes,
// so an expected error comes from those changes alone. It sets is-storable but neither
// is-persistent nor is-global.
Attrs gainBand()
{
    return {{"element-size", "1"}, {"converter", "gain"}, {"min-values", "-12"}, {"max-values", "12"},
            {"def-values", "0.0"}, {"is-storable", "true"}, {"visual-name", "Band gain"}};
}

// Takes the set by value, so the caller's base stays as it was and calls can be nested. An
// existing key has its first entry replaced, and a new key is appended: with(gainBand(),
// "element-size", "0") overwrites the "1", while "is-global" is added at the end.
Attrs with(Attrs attrs, const char* key, const char* value)
{
    for (auto& a : attrs)
        if (std::string(a.first) == key) {
            a.second = value;
            return attrs;
        }
    attrs.emplace_back(key, value);
    return attrs;
}

} // namespace

TEST(CAudioParamDef, InitBuildsTheInformation)
{
    ConverterTree tree;
    std::string error;
    auto* def = tree.addDef("gains", gainBand(), &error);
    // A message here ends the test, so the checks below never read the info of a definition that
    // was refused.
    ASSERT_EQ(error, "");
    const auto& info = def->getInfo();
    EXPECT_EQ(info.elementSize, 1);
    EXPECT_TRUE(info.isStorable);
    // No is-global attribute was given: the flag follows from is-storable.
    EXPECT_TRUE(info.isGlobal);
    // The bounds are kept as linear gain, not in decibels: 10^(-12/20) is 0.251188643 and
    // 10^(12/20) is 3.981071706. The default of 0.0 dB is converted in the same way and becomes
    // 1.0.
    EXPECT_NEAR(info.minValue(0), 0.251188643, 1e-9);
    EXPECT_NEAR(info.maxValue(0), 3.981071706, 1e-9);
    EXPECT_EQ(info.defaults.getGroupCount(), 1);
    EXPECT_EQ(info.defaults.getValue(0, 0, -1), 1.0);
    EXPECT_EQ(S(info.visualName), "Band gain");
    EXPECT_EQ(S(info.name), S(def->getFullName()));
}

TEST(CAudioParamDef, AttributeCases)
{
    // The data type and the three flags are compared only in rows that expect no error; in refused
    // rows they are mere fillers.
    struct Case {
        const char* name;
        Attrs attrs;
        const char* error;
        int dataType;
        bool storable, persistent, global;
    };
    // Has no range attributes and no flags, so the accepted rows built from it also show that text
    // and raw definitions do without min-values and max-values.
    const Attrs text = {{"element-size", "1"}, {"converter", "text"}, {"def-values", "Default"}};
    // Type words are matched by case: "raw" gives 2, but "Raw" gives 0, the same as no data-type
    // at all. In "persistent wins" is-storable is still true from gainBand(), yet the expected
    // storable flag is false. Each value of an element needs its own converter, so size 3 with two
    // converters fails on the third, whose name is empty in the message. Minima and maxima are
    // counted against the element size: "1 2" yields 2 where 3 are needed.
    const Case cases[] = {
        {"str", with(text, "data-type", "str"), "", 1, false, false, false},
        {"1", with(text, "data-type", "1"), "", 1, false, false, false},
        {"string", with(text, "data-type", "string"), "", 1, false, false, false},
        {"raw", with(text, "data-type", "raw"), "", 2, false, false, false},
        {"Raw is real", with(with(gainBand(), "data-type", "Raw"), "is-storable", "false"), "", 0, false, false, false},
        {"persistent wins", with(gainBand(), "is-persistent", "true"), "", 0, false, true, true},
        {"global", with(with(gainBand(), "is-storable", "false"), "is-global", "true"), "", 0, false, false, true},
        {"string of size 2", with(with(text, "data-type", "string"), "element-size", "2"),
         "Invalid element size 2 for non-float data specified.", 1, false, false, false},
        {"size 0", with(gainBand(), "element-size", "0"), "Invalid element size 0 specified.", 0, true, false, true},
        {"size text", with(gainBand(), "element-size", "abc"), "Invalid element size abc specified.", 0, true, false, true},
        {"missing converter", with(gainBand(), "converter", "nowhere"), "Audio parameter converter 'nowhere' not found.",
         0, true, false, true},
        {"size 3 two converters",
         with(with(with(gainBand(), "element-size", "3"), "converter2", "real"), "def-values", "1 2 3"),
         "Audio parameter converter '' not found.", 0, true, false, true},
        {"two minima for three",
         with(with(with(with(with(gainBand(), "element-size", "3"), "converter2", "real"), "converter3", "real"),
                   "min-values", "1 2"),
              "max-values", "3 4 5"),
         "Not enough minimum values defined 2 (should be 3).", 0, true, false, true},
        {"no maxima", with(gainBand(), "max-values", ""), "Not enough maximum values defined 0 (should be 1).", 0, true,
         false, true},
        {"zero range", with(with(with(gainBand(), "converter", "real"), "min-values", "1"), "max-values", "1"),
         "Zero default min-max values difference detected in element 0.", 0, true, false, true},
        {"no defaults", with(gainBand(), "def-values", ""), "Default values parsing error.", 0, true, false, true},
        {"app-data states", with(gainBand(), "state-names", "@/routing"),
         "No state names data available in '@/routing'.", 0, true, false, true},
    };
    // Refused definitions stay in the same tree as the accepted ones, so a failure must not
    // disturb the rows after it.
    ConverterTree tree;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto* def = tree.addDef(("p" + std::to_string(n++)).c_str(), c.attrs, &error);
        // An object comes back even for a refused set. Only the error text tells success from
        // failure, so callers can't rely on a null check.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(error, c.error);
        if (!*c.error) {
            EXPECT_EQ(def->getInfo().dataType, c.dataType);
            EXPECT_EQ(def->getInfo().isStorable, c.storable);
            EXPECT_EQ(def->getInfo().isPersistent, c.persistent);
            EXPECT_EQ(def->getInfo().isGlobal, c.global);
        }
    }
}

// Pins down the grammar of def-values: ";" starts a new group, "," a new element, and a space
// separates the values inside one element. So "1,2;3,4" with size 1 is two groups of two elements,
// while "1 2,3 4" with size 2 is one group of two elements.
TEST(CAudioParamDef, DefValuesCases)
{
    struct Case {
        const char* text;
        int elementSize;
        const char* error;
        int groups;
        int elementsOfLast;
    };
    // An element must have exactly the values its size asks for. In "1 2,3" with size 2 the second
    // element lacks a value, and the message gives position 5, the end of the text. In "1 2 3" the
    // third value stands where a separator or the end is due, which is a plain parsing error. A
    // trailing or doubled comma is refused too, not read as an empty element.
    const Case cases[] = {
        {"0.0", 1, "", 1, 1},
        {"1,2,0,0,0,0,0,0", 1, "", 1, 8},
        {"1,2;3,4", 1, "", 2, 2},
        {"1 2,3 4", 2, "", 1, 2},
        {"1,,2", 1, "Default values parsing error.", 0, 0},
        {"1,", 1, "Default values parsing error.", 0, 0},
        {"", 1, "Default values parsing error.", 0, 0},
        {"1 2", 1, "Default values parsing error.", 0, 0},
        {"1 2,3", 2, "Not enough default elements at pos 5.", 0, 0},
        {"1 2 3", 2, "Default values parsing error.", 0, 0},
        {"oops", 1, "Default values parsing error.", 0, 0},
    };
    ConverterTree tree;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Two converters and two bounds are passed even when the size is 1. The accepted rows show
        // that the surplus does no harm, so only size and text vary.
        Attrs attrs = {{"element-size", std::to_string(c.elementSize)}, {"converter", "real"}, {"converter2", "real"},
                       {"min-values", "-100 -100"}, {"max-values", "100 100"}, {"def-values", c.text}};
        std::string error;
        auto* def = tree.addDef(("d" + std::to_string(n++)).c_str(), attrs, &error);
        EXPECT_EQ(error, c.error);
        if (!*c.error) {
            const auto& d = def->getInfo().defaults;
            EXPECT_EQ(d.getGroupCount(), c.groups);
            EXPECT_EQ(d.getElementCount(c.groups - 1), c.elementsOfLast);
            // The flat list from getDefaults() covers group 0 alone. For "1,2;3,4" it has 2
            // values, not 4; for "1 2,3 4" with size 2 it has 2 elements times 2 values, so 4.
            EXPECT_EQ(int(d.getDefaults().size()), d.getElementCount(0) * c.elementSize);
        }
    }
    // Values are clamped into the slot's range and strings become items.
    std::string error;
    auto* def = tree.addDef("clamped", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"},
                                        {"max-values", "10"}, {"def-values", "50,-3"}}, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(def->getInfo().defaults.getValue(0, 0, -1), 10.0);
    EXPECT_EQ(def->getInfo().defaults.getValue(0, 1, -1), 0.0);
    def = tree.addDef("names", {{"element-size", "1"}, {"data-type", "string"}, {"converter", "text"},
                                {"def-values", "L,R;C"}}, &error);
    ASSERT_EQ(error, "");
    const auto& d = def->getInfo().defaults;
    // For string data a stored value is the id of an item, so it has to go through getString() of
    // the same defaults object to become text. Group 1 is what follows the ";".
    EXPECT_EQ(S(d.getData().getString(std::int32_t(d.getValue(1, 0, 0)))), "C");
    EXPECT_EQ(S(d.getData().getString(std::int32_t(d.getDefaults()[1]))), "R");
    // The definition has no max-values attribute, so this upper bound, 2 to the power of 23, is
    // supplied for it.
    EXPECT_EQ(def->getInfo().maxValue(0), 8388608.0);
}

TEST(CAudioParamInfo, StateNameTexts)
{
    nrv::CAudioParamInfo info;
    // The text splits at ";" into four pieces, and the empty one between the two semicolons is
    // dropped, which leaves three. Inside a piece "|" parts the long name from the short one, and
    // blanks around both are trimmed.
    ASSERT_EQ(audiotest::message(info.parseStateNames(nrv::CTextString(" First long | F ;;Second|Sec; Fourteen chars"))), "");
    ASSERT_EQ(info.stateNames.count(), 3u);
    EXPECT_EQ(S(info.stateNames[0]), "First long");
    EXPECT_EQ(S(info.stateShortNames[0]), "F");
    EXPECT_EQ(S(info.stateShortNames[1]), "Sec");
    EXPECT_EQ(S(info.stateNames[2]), "Fourteen chars");
    // Without a "|" the short name is made from the first seven characters of the trimmed long
    // name: "Fourteen chars" gives "Fourtee". A name that is shorter, such as "B" below, is taken
    // whole.
    EXPECT_EQ(S(info.stateShortNames[2]), "Fourtee");
    // An entry made of separators only keeps its text as the long name and
    // has no short name.
    ASSERT_EQ(audiotest::message(info.parseStateNames(nrv::CTextString("A;||;B"))), "");
    ASSERT_EQ(info.stateNames.count(), 3u);
    EXPECT_EQ(S(info.stateNames[1]), "||");
    EXPECT_EQ(S(info.stateShortNames[1]), "");
    EXPECT_EQ(S(info.stateShortNames[2]), "B");
    // Empty text is no error. It also removes the three names of the call before, so parsing
    // replaces the lists and does not add to them.
    ASSERT_EQ(audiotest::message(info.parseStateNames(nrv::CTextString(""))), "");
    EXPECT_EQ(info.stateNames.count(), 0u);
}

TEST(CAudioParamInfo, SaveLoadRoundTripAndRefusals)
{
    ConverterTree tree;
    std::string error;
    // Two converters, two groups, state names, a registry name and the single-group flag together
    // give the saved record something in its optional parts.
    auto* def = tree.addDef("pairs", {{"element-size", "2"}, {"converter", "freq"}, {"converter2", "gain"},
                                      {"min-values", "20 -12"}, {"max-values", "20000 12"},
                                      {"def-values", "100 0,1000 3;200 -3"}, {"state-names", "a|A;b"},
                                      {"param-registry", "reg"}, {"is-single-group", "true"}}, &error);
    ASSERT_EQ(error, "");
    VectorWriter w;
    ASSERT_EQ(audiotest::message(def->getInfo().save(w)), "");
    nrv::CAudioParamInfo* back = nullptr;
    nrv::CMemoryReader r(w.bytes.data(), std::int32_t(w.bytes.size()));
    ASSERT_EQ(audiotest::message(nrv::CAudioParamInfo::create(back, r, tree.root())), "");
    VectorWriter again;
    ASSERT_EQ(audiotest::message(back->save(again)), "");
    // Comparing the bytes of a second save finds a saved field that loading drops or alters,
    // without a check for each one.
    EXPECT_EQ(again.bytes, w.bytes);
    // The record holds converter names, and loading looks them up in the tree passed in. The
    // result is the tree's own converter object, so the tree must outlive the info.
    EXPECT_EQ(back->converter(1), tree.converter("gain"));
    EXPECT_TRUE(back->isSingleGroup);
    // Group 0 is "100 0,1000 3", two elements of two values, so index 2 is the first value of the
    // second element.
    ASSERT_EQ(back->defaults.getDefaults().size(), 4u);
    EXPECT_EQ(back->defaults.getDefaults()[2], 1000.0);
    // create() leaves the loaded info to the caller, who has to delete it.
    delete back;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    auto corrupt = w.bytes;
    // The record begins with its version, as the hand-built rows below do with u32(1), so changing
    // the first byte turns 1 into 2.
    corrupt[0] = 2;
    // A message of "*" accepts any error text that isn't empty. The hand-built records stop soon
    // after the field in question, so an unknown converter or an oversized element has to be
    // refused at that field; reading on would run out of bytes.
    const Case cases[] = {
        {"version 2", corrupt, "Unsupported data set version 2."},
        {"truncated", std::vector<std::uint8_t>(w.bytes.begin(), w.bytes.begin() + 40), "*"},
        {"unknown converter", audiotest::Bytes().u32(1).u32(0).u32(0).u32(0).str("").str("").str("")
                                  .u32(1).u32(0).u32(0).u32(0).str("nothing").f64(0).f64(1).v,
         "Audio parameter converter 'nothing' not found."},
        {"huge element size", audiotest::Bytes().u32(1).u32(0).u32(0).u32(0).str("").str("").str("")
                                  .u32(100000).u32(0).u32(0).u32(0).v,
         "Unsupported storage format (esize=100000, dtype=0)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::CAudioParamInfo* holder = nullptr;
        nrv::CMemoryReader reader(c.bytes.data(), std::int32_t(c.bytes.size()));
        const std::string m = audiotest::message(nrv::CAudioParamInfo::create(holder, reader, tree.root()));
        if (std::string(c.message) == "*")
            EXPECT_FALSE(m.empty());
        else
            EXPECT_EQ(m, c.message);
        // A refused record leaves the caller's pointer null, so nothing has to be deleted.
        EXPECT_EQ(holder, nullptr);
    }
}

namespace {

/// An "alst" preset list of one bank whose presets carry the names given.
std::vector<std::uint8_t> stateList(const std::vector<const char*>& names, std::uint32_t banks = 1)
{
    nrv::CAudioPresetBank bank;
    bank.name = "Modes";
    for (const char* n : names)
        bank.addPreset()->name = n;
    audiotest::VectorWriter w;
    // The list starts with a four-byte bank count. At most one bank record follows, so a count
    // other than 0 or 1 would not agree with the bytes written.
    EXPECT_EQ(audiotest::message(w.write(&banks, 4)), "");
    if (banks) {
        EXPECT_EQ(audiotest::message(bank.save(w)), "");
    }
    return w.bytes;
}

} // namespace

TEST(CAudioParamDef, StateNamesFromApplicationDataLists)
{
    // The part up to the ":" is cut from a preset name. In what remains ";" parts the long name
    // from the short one, unlike state-names text, where it parts the states. A name with nothing
    // after the colon stays as an empty entry, so later states keep their index. The last one is
    // trimmed, its short name is cut to "Plate R", and the third field is ignored.
    const std::vector<std::uint8_t> modes =
        stateList({"25w3A:Large Hall;Hall", "25w3A:Chamber", "25w3A:", "25w3A:  Plate Reverb ; Plate Reverb ;x"});
    struct Case {
        const char* name;
        nrv::CAppData* store;
        std::vector<std::uint8_t> item;
        const char* attr;
        std::string error;
        std::vector<std::string> longs, shorts;
    };
    // "@" reads the local store and "@/" the global one. A list of zero banks is valid and gives
    // no names, while an empty item counts as missing data. An error of "x" stands for any
    // message: "short count" has two bytes where the count takes four, and "cut bank" lacks its
    // last three.
    const Case cases[] = {
        {"local", &nrv::appDataLocal(), modes, "@states-local", "",
         {"Large Hall", "Chamber", "", "Plate Reverb"}, {"Hall", "Chamber", "", "Plate R"}},
        {"global", &nrv::appDataGlobal(), modes, "@/states-global", "",
         {"Large Hall", "Chamber", "", "Plate Reverb"}, {"Hall", "Chamber", "", "Plate R"}},
        {"no banks", &nrv::appDataLocal(), stateList({}, 0), "@states-none", "", {}, {}},
        {"empty item", &nrv::appDataLocal(), {}, "@states-empty", "No state names data available in '@states-empty'.", {}, {}},
        // The local item is not looked for in the global store.
        {"other store", &nrv::appDataLocal(), modes, "@/states-other", "No state names data available in '@/states-other'.", {}, {}},
        {"short count", &nrv::appDataLocal(), {1, 0}, "@states-short", "x", {}, {}},
        {"cut bank", &nrv::appDataLocal(), std::vector<std::uint8_t>(modes.begin(), modes.end() - 3), "@states-cut", "x", {}, {}},
    };
    ConverterTree tree;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string item = c.attr[1] == '/' ? c.attr + 2 : c.attr + 1;
        if (std::string(c.name) == "other store")
            item = "states-other";
        nrv::CByteArray bytes;
        bytes.assign(c.item.data(), std::uint32_t(c.item.size()));
        // The item has to be in the store before addDef() runs, since the names are fetched while
        // the definition is being built.
        c.store->writeData(nrv::CTextString(item.c_str()), bytes, nullptr, nrv::blockId("alst"));
        std::string error;
        auto* def = tree.addDef(("sn" + std::to_string(n++)).c_str(),
                                {{"element-size", "1"}, {"converter", "enum"}, {"min-values", "0"}, {"max-values", "3"},
                                 {"def-values", "0"}, {"state-names", c.attr}},
                                &error);
        ASSERT_NE(def, nullptr);
        if (c.error == "x") { // a stream error of the list, passed on
            EXPECT_NE(error, "");
            continue;
        }
        EXPECT_EQ(error, c.error);
        if (!c.error.empty())
            continue;
        std::vector<std::string> longs, shorts;
        for (std::uint32_t i = 0; i < def->getInfo().stateNames.count(); ++i) {
            longs.push_back(S(def->getInfo().stateNames[i]));
            shorts.push_back(S(def->getInfo().stateShortNames[i]));
        }
        EXPECT_EQ(longs, c.longs);
        EXPECT_EQ(shorts, c.shorts);
    }
}
