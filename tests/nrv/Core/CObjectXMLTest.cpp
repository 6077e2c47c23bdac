/*
 * Loads compiled definition blocks into object trees and checks the result, from attributes,
 * lifecycle order and templates to damaged input. A definition goes from XML text through the
 * compiler into a block, is registered under a name and is then loaded under that name by
 * loadXMLData or initRootObject. Registering the same name again replaces the block, which the
 * truncation test relies on. With loadXMLData the test owns the root and destroys it even after a
 * failure. The last tests cover string decoding, the shared tree and creator registration.
 */
#include "Core/CNotifyServer.h"
#include "Core/CXMLStringPool.h"
#include "ObjectTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace objtest;
using nrv::CObject;

namespace {

/// The definition "TestTree.xml" that the build compiled with nrvdefc and embedded.
struct LoadedTree {
    // Both a null root and a load error are recorded without stopping the test, so tests that need
    // the tree check root themselves.
    explicit LoadedTree(const char* name = "TestTree.xml")
    {
        root = makeRoot(name, &error);
        EXPECT_EQ(error, "");
    }
    ~LoadedTree() { CObject::destroyTree(root); }
    // Gives null, with a failure naming the path, when the tree did not load or the path leads
    // nowhere.
    CObject* find(const char* path) const
    {
        CObject* o = root ? root->findObject(T(path)) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    CObject* root = nullptr;
    std::string error;
};

TEST(CObjectXML, TheCompiledDefinitionGivesTheTreeItDescribes)
{
    // The lifecycle lines are written while the tree loads, so the journal has to be cleared
    // before the tree is made.
    journal().clear();
    LoadedTree t;
    ASSERT_NE(t.root, nullptr);
    struct Case {
        const char* path;
        const char* attribute;
        const char* text;
    };
    // The three children named p are told apart by number, p being the first. The last path goes
    // through the links object and reads the same 2 as panel.p#1.
    const Case cases[] = {
        {".", "title", "Main"},
        {"panel", "title", "Panel & co"},
        {"panel.p", "value", "1"},
        {"panel.p#1", "value", "2"},
        {"panel.p#2", "value", "100"},
        {"panel.label", "caption", "Panel & co"},
        {"panel.label", "inherited", "12"},
        {"panel.label", "missing", "fallback"},
        {"panel.label", "follow", "100"},
        {"panel.label", "own", "none"},
        {"panel.label", "full-name", "panel.label"},
        {"flags", "on", "true"},
        {"links.to-panel.p#1", "value", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.attribute);
        CObject* o = t.find(c.path);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(S(o->getAttrText(T(c.attribute))), c.text);
    }
    // Values arrive as text in the definition and get their type on loading, so 100 is stored as
    // an integer.
    EXPECT_EQ(t.find("panel.p#2")->findAttr(T("value"))->kind(), nrv::CAttrValue::kInteger);
    EXPECT_FALSE(t.find("flags")->hasAttr(T("off"))) << "\"false\" on a new attribute is skipped";
    EXPECT_FALSE(t.find("flags")->hasAttr(T("empty")));
    EXPECT_EQ(S(t.find("panel.p")->getTag()), "test:probe");
    EXPECT_EQ(t.root->getChild(0)->childCount(), 4u);

    // Lifecycle order: attributes (queued), init, createChilds running the
    // queued handler, the children, initChilds.
    const std::vector<std::string> probeOrder = {
        "init panel.p",   "value panel.p=1",   "create panel.p",   "initChilds panel.p",
        "init panel.p#1", "value panel.p#1=2", "create panel.p#1", "initChilds panel.p#1",
        "init panel.p#2", "value panel.p#2=100", "create panel.p#2", "initChilds panel.p#2"};
    std::vector<std::string> seen;
    // The substring keeps the lines of p, p#1 and p#2 and leaves out those of panel itself and of
    // panel.label. What remains shows that a sibling runs through its whole lifecycle before the
    // next one starts.
    for (const auto& line : journal())
        if (line.find("panel.p") != std::string::npos)
            seen.push_back(line);
    EXPECT_EQ(seen, probeOrder);
    for (const char* path : {".", "panel", "panel.p", "panel.label", "links", "flags"})
        EXPECT_EQ(t.find(path)->getInitStage(), 4) << path;
}

TEST(CObjectXML, TemplatesAreKeptPackedAndResident)
{
    LoadedTree t;
    CObject* row = t.root->findTemplate(T("row"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getTemplateDef(), nullptr);
    // The template object itself is a holder; the type it stands for is kept in its packed
    // definition and is used when a child is created from it.
    EXPECT_EQ(S(row->getTemplateDef()->typeTag()), "test:probe");
    EXPECT_TRUE(row->getTemplateDef()->isResident());
    EXPECT_EQ(row->getInitStage(), 4);
    EXPECT_EQ(row->childCount(), 0u) << "a packed element is not expanded";

    LoadedTree second;
    // The same address from two separate trees shows that the packed bytes are not copied for each
    // tree.
    const nrv::CTemplateDef* again = second.root->findTemplate(T("row"))->getTemplateDef();
    EXPECT_EQ(again->blob(), row->getTemplateDef()->blob()) << "both point into the embedded block";

    CObject* made = nullptr;
    // The new object belongs to panel and is freed together with t. Its child cell comes from
    // unpacking the template.
    ASSERT_EQ(nrvtest::message(t.find("panel")->createChild(made, T("row"), T("r"), true)), "");
    CObject* cell = made->findChild(T("cell"));
    ASSERT_NE(cell, nullptr);
    const nrv::CTextString text = cell->getAttrText(T("text"));
    // The text has two characters. The code 0xE9 would fit into one byte, but 0x20AC does not, so
    // the whole string is wide.
    EXPECT_TRUE(text.isWide());
    ASSERT_EQ(text.length(), 2u);
    EXPECT_EQ(text.at(0), 0xE9u);
    EXPECT_EQ(text.at(1), 0x20ACu);
    EXPECT_EQ(S(made->getAttrText(T("kind"))), "row");
}

TEST(CObjectXML, ABlockReadFromAFileOwnsItsTemplateCopies)
{
    // The embedded bytes of "TestTree.xml" written to a file of another name.
    nrv::CResourceTable::Resource resource;
    ASSERT_TRUE(nrv::CResourceTable::instance().find(T("TestTree.xml"), resource));
    lmx::test::TempFolder dir;
    const std::string path = dir.file("tree.blk");
    {
        // The inner block closes the stream, so the bytes are in the file before it is loaded.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(resource.data), resource.size);
    }
    LoadedTree fromFile(path.c_str());
    // The file goes away while the tree is in use, so everything read below has to come from
    // memory that the tree holds.
    std::remove(path.c_str());
    ASSERT_NE(fromFile.root, nullptr);
    const nrv::CTemplateDef* def = fromFile.root->findTemplate(T("row"))->getTemplateDef();
    // Not resident means that the template has its own copy of the bytes, as the block read from
    // the file does not stay for the life of the program.
    EXPECT_FALSE(def->isResident());
    LoadedTree embedded;
    const nrv::CTemplateDef* residentDef = embedded.root->findTemplate(T("row"))->getTemplateDef();
    // Equal lengths are required first, as the comparison below reads that many bytes from both
    // blobs.
    ASSERT_EQ(def->blobLength(), residentDef->blobLength());
    EXPECT_EQ(0, std::memcmp(def->blob(), residentDef->blob(), def->blobLength()));
    EXPECT_EQ(S(fromFile.find("panel.label")->getAttrText(T("caption"))), "Panel & co");
}

TEST(CObjectXML, BindingsFollowChangesAndEndAtTeardown)
{
    LoadedTree t;
    CObject* panel = t.find("panel");
    CObject* label = t.find("panel.label");
    // One binding, seen from both ends: follow on label watches width on panel.
    EXPECT_EQ(panel->observerCount(), 1u);
    EXPECT_EQ(label->observedCount(), 1u);
    ASSERT_EQ(nrvtest::message(panel->setAttrInt(T("width"), 250)), "");
    EXPECT_EQ(label->getAttrInt(T("follow")), 250);
    // The value passes on with its type and not as text; when width becomes a word, follow turns
    // into text with it.
    EXPECT_EQ(label->findAttr(T("follow"))->kind(), nrv::CAttrValue::kInteger) << "a typed copy";
    ASSERT_EQ(nrvtest::message(panel->setAttrText(T("width"), T("wide"), true)), "");
    EXPECT_EQ(S(label->getAttrText(T("follow"))), "wide");
    // Destroying the observer must also remove it from the source's list. Otherwise the next
    // change of width would reach a freed label.
    CObject::destroyTree(label);
    EXPECT_EQ(panel->observerCount(), 0u);
    ASSERT_EQ(nrvtest::message(panel->setAttrInt(T("width"), 3)), "");
}

TEST(CObjectXML, RootLifecycleRunsOnlyWhenAsked)
{
    registerDefinition("CObjectXML.empty.xml", "<d/>");
    // The flag decides whether the root goes through its own lifecycle: with true it ends at stage
    // 4, with false it stays at 0 so that the caller can run the steps later.
    for (bool run : {true, false}) {
        SCOPED_TRACE(run);
        CObject* root = new CObject();
        root->initAsRoot(new nrv::CNotifyServer());
        ASSERT_EQ(nrvtest::message(root->loadXMLData(T("CObjectXML.empty.xml"), run)), "");
        EXPECT_EQ(root->getInitStage(), run ? 4 : 0);
        CObject::destroyTree(root);
    }
}

TEST(CObjectXML, FalseAndEmptyValuesApplyOnlyToExistingAttributes)
{
    registerDefinition("CObjectXML.false.xml", R"(<d a="false" b="" c="False" d="0"/>)");
    CObject* root = new CObject();
    root->initAsRoot(new nrv::CNotifyServer());
    // Setting a beforehand makes the difference: false in the definition then replaces x, while it
    // would be skipped on an attribute that does not exist.
    ASSERT_EQ(nrvtest::message(root->setAttrText(T("a"), T("x"), true)), "");
    ASSERT_EQ(nrvtest::message(root->loadXMLData(T("CObjectXML.false.xml"), true)), "");
    EXPECT_EQ(root->findAttr(T("a"))->kind(), nrv::CAttrValue::kBoolean);
    EXPECT_FALSE(root->getAttrBool(T("a")));
    // The empty value of b meets no existing attribute and is skipped.
    EXPECT_FALSE(root->hasAttr(T("b")));
    // The lower-case word false is the one that is treated specially. False with a capital is
    // ordinary text, and 0 is an ordinary number that creates its attribute.
    EXPECT_EQ(S(root->getAttrText(T("c"))), "False");
    EXPECT_EQ(root->getAttrInt(T("d")), 0);
    EXPECT_TRUE(root->hasAttr(T("d")));
    CObject::destroyTree(root);
}

TEST(CObjectXML, AFailureInTheThirdChildKeepsTheFirstTwo)
{
    registerDefinition("CObjectXML.fail.xml", R"(<d>
        <test:probe name="one"/><test:probe name="two"><core:object name="kid"/></test:probe>
        <test:probe name="three" fail-init="true"><core:object name="never"/></test:probe>
        <test:probe name="four"/></d>)");
    CObject* root = new CObject();
    root->initAsRoot(new nrv::CNotifyServer());
    // The first entry is the original error from the probe; the loader adds its own entries behind
    // it.
    auto entries = nrvtest::entries(root->loadXMLData(T("CObjectXML.fail.xml"), true));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], "probe init failed");
    bool trail = false;
    for (const auto& e : entries)
        trail = trail || e.find("CObjectXML") != std::string::npos;
    EXPECT_TRUE(trail) << "the loader adds its location";
    // Loading stops at the failing child, which is removed again, and four is not reached. The two
    // finished children stay, including the kid below two.
    ASSERT_EQ(root->childCount(), 2u);
    EXPECT_EQ(root->findObject(T("two.kid"))->getInitStage(), 4);
    EXPECT_EQ(root->findObject(T("three")), nullptr);
    CObject::destroyTree(root);
}

TEST(CObjectXML, RootObjectsWithAFailingLifecycleAreTornDown)
{
    registerDefinition("CObjectXML.rootfail.xml", R"(<d><test:probe name="x" fail-init="true"/></d>)");
    nrv::CObject* root = nullptr;
    // Unlike loadXMLData on a root of the test's own, this call makes the root itself. After a
    // failure it hands back null, so there is nothing here to destroy.
    nrv::CError* error = nrv::CApplication::initRootObject(root, T("CObjectXML.rootfail.xml"));
    EXPECT_EQ(nrvtest::message(error), "probe init failed");
    EXPECT_EQ(root, nullptr);
}

TEST(CObjectXML, EveryTruncationOfABlockFailsCleanly)
{
    // The definition has attributes, a nested object and a template, so the cuts fall into
    // different kinds of data.
    const std::vector<std::uint8_t> block = compile(R"(<d a="1"><core:object name="x" b="two">
        <template name="t" type="core:object" c="3"><core:object name="y"/></template></core:object></d>)");
    ASSERT_FALSE(block.empty());
    // Covers lengths from one byte up to one byte short of the whole block.
    for (std::size_t size = 1; size < block.size(); ++size) {
        SCOPED_TRACE(size);
        registerBlock("CObjectXML.cut.xml", std::vector<std::uint8_t>(block.begin(), block.begin() + long(size)));
        // A fresh root for each length, because a failed load can leave finished children behind.
        CObject* root = new CObject();
        root->initAsRoot(new nrv::CNotifyServer());
        const std::string message = nrvtest::message(root->loadXMLData(T("CObjectXML.cut.xml"), true));
        EXPECT_NE(message.find("Definition data is damaged"), std::string::npos) << message;
        CObject::destroyTree(root);
    }
    // The whole block loads under the same name, which shows that the errors above came from the
    // cuts and not from the definition.
    registerBlock("CObjectXML.cut.xml", block);
    CObject* root = new CObject();
    root->initAsRoot(new nrv::CNotifyServer());
    EXPECT_EQ(nrvtest::message(root->loadXMLData(T("CObjectXML.cut.xml"), true)), "");
    CObject::destroyTree(root);
}

TEST(CObjectXML, DamagedBlocksGiveClearErrors)
{
    std::vector<std::uint8_t> good = compile(R"(<d a="1"><core:object name="x"/></d>)");
    // The code below reads header bytes by index, so the block has to be longer than the header of
    // 12 bytes.
    ASSERT_GT(good.size(), 12u);
    const std::uint32_t n = good[0];
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        const char* expected;
    };
    // The size of the string table is read low byte first. Bytes 0x20 and 0x01, for example, give
    // 0x0120, or 288, and the first element then starts at 12 + 288 = 300. Two bytes are enough
    // for a table below 65536 bytes.
    const std::size_t tableBytes = std::size_t(good[4]) | std::size_t(good[5]) << 8;
    const std::size_t element = 12 + tableBytes;
    // The positions of the last two rows count from the start of the root element and depend on
    // its content, so a change to the definition above can move them.
    const Case cases[] = {
        {"string count beyond the table", 0, 0xFF, "do not fit"},
        {"offset outside the area", 8, 0xF0, "outside the string area"},
        {"attribute name index", element + 3, 0xFF, "string index"},
        {"child tag index", element + 9, 0xEE, "string index"},
    };
    (void)n;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row damages a single byte of a fresh copy, so an error can be traced to that byte.
        std::vector<std::uint8_t> bad = good;
        ASSERT_LT(c.at, bad.size());
        bad[c.at] = c.value;
        registerBlock("CObjectXML.bad.xml", bad);
        CObject* root = new CObject();
        root->initAsRoot(new nrv::CNotifyServer());
        const std::string message = nrvtest::message(root->loadXMLData(T("CObjectXML.bad.xml"), true));
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        CObject::destroyTree(root);
    }
}

TEST(CObjectXML, MissingDefinitionsReportTheOpenError)
{
    CObject* root = nullptr;
    // The message depends on why the file cannot be opened, so the test asks just for some message
    // and a null root.
    EXPECT_NE(nrvtest::message(nrv::CApplication::initRootObject(root, T("/nonexistent/none.xml"))), "");
    EXPECT_EQ(root, nullptr);
}

TEST(CXMLStringPool, DecodesNarrowUntilTheFirstWideCode)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool wide;
        std::vector<std::uint32_t> codes;
    };
    // C3 A9 decodes to 0xE9, which fits into a byte and keeps the text narrow. E2 82 AC gives
    // 0x20AC, which makes the text wide, and codes already decoded are carried over, as 0xFF and b
    // show. Stray bytes such as 0x80 and 0xF8 are skipped, and a sequence cut off by the end is
    // dropped. Codes are kept to 16 bits, so 0x1F600 becomes 0xF600. Decoding ends at the first
    // zero byte or at the end of the range.
    const Case cases[] = {
        {{'a', 0xC3, 0xA9, 0}, false, {'a', 0xE9}},
        {{'a', 0xE2, 0x82, 0xAC, 0}, true, {'a', 0x20AC}},
        {{0xC3, 0xBF, 'b', 0xE2, 0x82, 0xAC, 0}, true, {0xFF, 'b', 0x20AC}},
        {{0x80, 'x', 0xF8, 'y', 0}, false, {'x', 'y'}},
        {{0xF0, 0x9F, 0x98, 0x80, 0}, true, {0xF600}},
        {{'z', 0xE2, 0x82}, false, {'z'}},
        {{0}, false, {}},
        {{'a', 'b', 0, 'c', 0}, false, {'a', 'b'}},
        {{'a', 'b', 'c'}, false, {'a', 'b', 'c'}},
        {{'k', 0xC3, 0xA9, 'k', 0}, false, {'k', 0xE9, 'k'}},
        {std::vector<std::uint8_t>(40, 'q'), false, std::vector<std::uint32_t>(40, 'q')},
    };
    for (const auto& c : cases) {
        // A text that held a long wide string before: nothing of it may remain.
        nrv::CTextString text("a long text from before, longer than the inline room");
        // Starting from a wide text means that a narrow result is reached only if the decoder
        // switches the text back.
        text.widen();
        nrv::decodeDefinitionString(c.bytes.data(), c.bytes.data() + c.bytes.size(), text);
        EXPECT_EQ(text.isWide(), c.wide);
        ASSERT_EQ(text.length(), c.codes.size());
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(text.at(std::uint32_t(i)), c.codes[i]);
    }
}

TEST(CApplication, TheSharedTreeAndItsErrors)
{
    CObject* shared = nrv::CApplication::sharedObject();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(S(shared->getAttrText(T("theme"))), "dark");
    EXPECT_EQ(shared->getInitStage(), 4);
    // The shared tree was made before the tests ran; a second call is refused, and the existing
    // tree stays in place.
    EXPECT_EQ(nrvtest::message(nrv::CApplication::initSharedObject(T(""))), "Shared object already exists.");
    // The entry with a null tag marks the end of the table, which is passed without a length.
    const nrv::CCreatorTableEntry duplicates[] = {
        {"test:dup", [] { return new CObject(); }, nullptr},
        {"test:dup", [] { return new CObject(); }, nullptr},
        {nullptr, nullptr, nullptr},
    };
    EXPECT_EQ(nrvtest::message(nrv::CApplication::init(duplicates, nullptr)),
              "Creator for 'test:dup' has already been registered.");
    nrv::CCreatorFunction creator = nullptr;
    const nrv::CClassRecord* record = nullptr;
    // Registration is not undone when a later entry fails, so test:dup stays known for the rest of
    // the program run.
    EXPECT_TRUE(nrv::CApplication::findCreator(T("test:dup"), creator, record)) << "the first stays registered";
}

} // namespace
