/*
 * Builds small object trees from XML definitions and checks attributes kept in an application data
 * store, doublers that pass a value on to other objects, and data sets loaded from a named
 * resource. Each tree test registers the classes first, then a definition, and then builds the
 * tree by the definition's name. A stored value reaches the attributes through the message queue,
 * so the tests pump the queue before they look at the result. Stores and registrations last for
 * the whole process, which is why a later tree can find a value that an earlier one stored.
 */
#include "Core/CDataSet.h"
#include "Core/CSharedAttribute.h"
#include "Core/CStdEventBridge.h"
#include "ObjectTestSupport.h"

#include <platform/os/MessageQueue.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace objtest;
using nrv::CObject;
namespace fs = std::filesystem;

namespace {

void registerSharedClasses()
{
    // The initializer of a local static runs once per process, so each test can call this function
    // without registering the classes again.
    static const bool done = [] {
        // The class records are static because their addresses are handed to registerCreator and
        // must stay valid after this lambda returns.
        static nrv::CClassRecord shared;
        nrv::CSharedAttribute::registerClass(shared);
        static nrv::CClassRecord doubler;
        nrv::CAttrDoubler::registerClass(doubler);
        static nrv::CClassRecord bridge;
        nrv::CStdEventBridge::registerClass(bridge);
        nrvtest::message(nrv::registerCreator(T("core:shared-attribute"), &nrv::CSharedAttribute::create, &shared));
        nrvtest::message(nrv::registerCreator(T("core:attr-doubler"), &nrv::CAttrDoubler::create, &doubler));
        nrvtest::message(nrv::registerCreator(T("test:sa-bridge"), &nrv::CStdEventBridge::create, &bridge));
        // The process-wide stores of this program write below a private folder.
        const fs::path root = fs::temp_directory_path() / ("nrv-shared-" + std::to_string(getpid()));
        // The process id keeps parallel runs apart. Clearing the folder removes what an earlier
        // run with the same id may have left, since a leftover value would win over the def-value
        // the tests expect.
        fs::remove_all(root);
        for (nrv::CAppData* store : {&nrv::appDataGlobal(), &nrv::appDataGroup(), &nrv::appDataLocal()})
            store->setRootFolders(T(root.string().c_str()), T(""));
        return true;
    }();
    (void)done;
}

// Registers the same tree under the given definition name and builds it. Trees built under
// different names still share their stored items, because an item is named after its element or
// its data-name and not after the definition. The caller destroys the returned tree. A build error
// is reported here without ending the test, so callers that go on to use the root check it for
// null.
CObject* buildEditor(const char* name)
{
    registerDefinition(name, R"(<editor>
        <test:sa-bridge name="ui">
          <core:object name="palette">
            <core:shared-attribute name="color" storage-type="global" attribute="color" def-value="red"/>
          </core:object>
          <core:shared-attribute name="named" storage-type="group" attribute="size" data-name="ui-size" def-value="3"/>
        </test:sa-bridge></editor>)");
    std::string message;
    CObject* root = makeRoot(name, &message);
    EXPECT_EQ(message, "");
    return root;
}

TEST(CSharedAttribute, AStoredValueReloadsInEveryTreeOfTheItem)
{
    registerSharedClasses();
    platform::os::MessageQueue queue;
    CObject* first = buildEditor("CSharedAttribute.first.xml");
    CObject* second = buildEditor("CSharedAttribute.second.xml");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CObject* ui1 = first->findObject(T("ui"));
    auto* a = dynamic_cast<nrv::CSharedAttribute*>(first->findObject(T("ui.palette.color")));
    auto* b = dynamic_cast<nrv::CSharedAttribute*>(second->findObject(T("ui.palette.color")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(S(a->dataName()), "color") << "the last part of the full name";
    EXPECT_EQ(S(a->getAttrText(T("color"))), "red");
    // Child 1 is the second element under "ui". Its data-name "ui-size" takes the place of the
    // name that would otherwise come from the element, "named".
    EXPECT_EQ(S(static_cast<nrv::CSharedAttribute*>(ui1->getChild(1))->dataName()), "ui-size");
    EXPECT_EQ(ui1->getChild(1)->getAttrInt(T("size")), 3);

    EXPECT_EQ(nrvtest::message(a->storeString(T("blue"))), "");
    EXPECT_EQ(S(b->getAttrText(T("color"))), "red") << "the reload runs from the owner's loop";
    // A zero timeout means the pump does not wait. The loop repeats until a pass handles nothing,
    // so messages posted while others are being handled are delivered too.
    while (queue.pump(std::chrono::milliseconds(0)) > 0) {
    }
    EXPECT_EQ(S(a->getAttrText(T("color"))), "blue");
    EXPECT_EQ(S(b->getAttrText(T("color"))), "blue");

    // Storing once more with one tree gone checks that the remaining attribute still reloads, and
    // that the destroyed one is no longer called.
    CObject::destroyTree(second);
    EXPECT_EQ(nrvtest::message(a->storeString(T("green"))), "");
    while (queue.pump(std::chrono::milliseconds(0)) > 0) {
    }
    EXPECT_EQ(S(a->getAttrText(T("color"))), "green");
    CObject::destroyTree(first);

    // With the earlier trees destroyed, "green" can come only from the store; the definition
    // itself still says "red".
    CObject* third = buildEditor("CSharedAttribute.third.xml");
    EXPECT_EQ(S(third->findObject(T("ui.palette.color"))->getAttrText(T("color"))), "green") << "the value persists";
    CObject::destroyTree(third);
}

// An item an older release kept in another store (its "legacy-storage-type")
// is read from there while its own store has none, so the user's value
// holds; a value stored now goes to its own store and wins from then on.
TEST(CSharedAttribute, AValueKeptInTheLegacyStoreHoldsUntilANewOneIsStored)
{
    registerSharedClasses();
    platform::os::MessageQueue queue;
    // Tells whether a store holds a value for the item by reading its data directly, without going
    // through a shared attribute. An item that is not there leaves the array empty.
    const auto kept = [](nrv::CAppData& store, const char* item) {
        nrv::CByteArray data;
        store.readData(T(item), data, nrv::blockId("dstr"), false);
        return data.size() > 0;
    };
    // As the older release stored it: a shared attribute of the local store.
    registerDefinition("CSharedAttribute.old.xml", R"(<d><test:sa-bridge name="ui">
        <core:shared-attribute name="rate" storage-type="local" attribute="rate" def-value="40"/>
        </test:sa-bridge></d>)");
    std::string message;
    CObject* old = makeRoot("CSharedAttribute.old.xml", &message);
    ASSERT_NE(old, nullptr) << message;
    EXPECT_EQ(
        nrvtest::message(static_cast<nrv::CSharedAttribute*>(old->findObject(T("ui.rate")))->storeString(T("60"))), "");
    // The old tree goes before the new one is built, so the value can pass between them only
    // through the store.
    CObject::destroyTree(old);

    // The item keeps the name "rate" while its store changes from local to global. The default is
    // 40, the older value 60 and the value stored below 30, so each expected number shows which
    // source was used.
    registerDefinition("CSharedAttribute.new.xml", R"(<d><test:sa-bridge name="ui">
        <core:shared-attribute name="rate" storage-type="global" legacy-storage-type="local" attribute="rate"
                               def-value="40"/>
        </test:sa-bridge></d>)");
    CObject* now = makeRoot("CSharedAttribute.new.xml", &message);
    ASSERT_NE(now, nullptr) << message;
    auto* rate = static_cast<nrv::CSharedAttribute*>(now->findObject(T("ui.rate")));
    EXPECT_EQ(S(rate->getAttrText(T("rate"))), "60") << "the older store's value, not the default";
    EXPECT_FALSE(kept(nrv::appDataGlobal(), "rate")) << "reading moves nothing";

    EXPECT_EQ(nrvtest::message(rate->storeString(T("30"))), "");
    while (queue.pump(std::chrono::milliseconds(0)) > 0) {
    }
    EXPECT_EQ(S(rate->getAttrText(T("rate"))), "30");
    EXPECT_TRUE(kept(nrv::appDataGlobal(), "rate"));
    CObject::destroyTree(now);
    // A fresh tree has to look the value up again, which shows the order of the sources: 30 from
    // the item's own store comes before the legacy store and the default.
    now = makeRoot("CSharedAttribute.new.xml", &message);
    ASSERT_NE(now, nullptr) << message;
    EXPECT_EQ(S(now->findObject(T("ui.rate"))->getAttrText(T("rate"))), "30") << "its own store wins";
    CObject::destroyTree(now);
}

TEST(CSharedAttribute, InitRefusesBadConfigurations)
{
    registerSharedClasses();
    struct Case {
        const char* attributes;
        const char* expected;
    };
    // Each row breaks one rule. A missing storage-type is reported like an unknown one, with an
    // empty name. In the last row "global" is a valid type, but a legacy store must differ from
    // the item's own store.
    const Case cases[] = {
        {R"(attribute="x")", "Invalid storage type \"\" specified."},
        {R"(storage-type="roaming" attribute="x")", "Invalid storage type \"roaming\" specified."},
        {R"(storage-type="local")", "No attached attribute name specified."},
        {R"(storage-type="global" legacy-storage-type="roaming" attribute="x")",
         "Invalid legacy storage type \"roaming\" specified."},
        {R"(storage-type="global" legacy-storage-type="global" attribute="x")",
         "Invalid legacy storage type \"global\" specified."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A separate definition name per row keeps one row from being built from the definition of
        // another.
        const std::string name = "CSharedAttribute.bad" + std::to_string(n++) + ".xml";
        registerDefinition(name, std::string("<d><core:shared-attribute name=\"s\" ") + c.attributes + "/></d>");
        std::string message;
        // One object that refuses its configuration fails the whole build: no root comes back, and
        // the reason arrives through the message argument.
        EXPECT_EQ(makeRoot(name, &message), nullptr);
        EXPECT_EQ(message, c.expected);
    }
}

TEST(CAttrDoubler, CopiesValueToEveryTargetInOrder)
{
    registerSharedClasses();
    // Two spaces between the targets must not count as an empty name, hence the target count of 2
    // below. The value 5 in the definition already reaches both targets while the tree is built.
    registerDefinition("CAttrDoubler.xml", R"(<d>
        <core:object name="a"/><test:probe name="b"/>
        <core:attr-doubler name="dbl" target="a  b" attr="value" value="5"/></d>)");
    CObject* root = makeRoot("CAttrDoubler.xml");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->findObject(T("a"))->getAttrInt(T("value")), 5);
    EXPECT_EQ(root->findObject(T("b"))->getAttrInt(T("value")), 5);
    auto* doubler = static_cast<nrv::CAttrDoubler*>(root->findObject(T("dbl")));
    EXPECT_EQ(doubler->targetCount(), 2u);
    // Drops what the build recorded, so that the journal shows the effect of the next call alone.
    // Only "b" is a probe that writes to it; "a" takes the value without an entry.
    journal().clear();
    ASSERT_EQ(nrvtest::message(doubler->setAttrText(T("value"), T("9"), true)), "");
    EXPECT_EQ(root->findObject(T("a"))->getAttrInt(T("value")), 9);
    EXPECT_EQ(journal(), (std::vector<std::string>{"value b=9"})) << "the target's handler ran at once";
    CObject::destroyTree(root);

    struct Case {
        const char* target;
        const char* expected;
    };
    // A target of blanks is present but names nothing. In the second row "a" is found, so the
    // error must name the part that failed, not the whole list.
    const Case cases[] = {{"   ", "No target objects specified."}, {"a missing", "Target object 'missing' not found."}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "CAttrDoubler.bad" + std::to_string(n++) + ".xml";
        registerDefinition(name, std::string("<d><core:object name=\"a\"/><core:attr-doubler name=\"d\" target=\"") +
                                     c.target + "\" attr=\"v\"/></d>");
        std::string message;
        EXPECT_EQ(makeRoot(name, &message), nullptr);
        EXPECT_EQ(message, c.expected);
    }
}

TEST(CAttrDoubler, AFailingFirstTargetLeavesTheSecondUnchanged)
{
    registerSharedClasses();
    // The doubler listens on its own "value" and writes to the attribute named by attr, here
    // "bad". Targets are served in list order, so the failing handler of "a" stops the copy before
    // "b" is reached.
    registerDefinition("CAttrDoubler.fail.xml", R"(<d>
        <test:probe name="a"/><core:object name="b" bad="old"/>
        <core:attr-doubler name="dbl" target="a b" attr="bad"/></d>)");
    CObject* root = makeRoot("CAttrDoubler.fail.xml");
    ASSERT_NE(root, nullptr);
    CObject* doubler = root->findObject(T("dbl"));
    // The error of the target's handler comes back to the caller that set the doubler's value.
    EXPECT_EQ(nrvtest::message(doubler->setAttrText(T("value"), T("x"), true)), "handler failed");
    EXPECT_EQ(S(root->findObject(T("b"))->getAttrText(T("bad"))), "old");
    CObject::destroyTree(root);
}

// The smallest useful data set: loadResource opens the resource and passes the stream to read,
// whose error goes back to the caller.
struct TextSet : nrv::CDataSet {
    nrv::CError* read(nrv::CInputStream& stream) override { return stream.readString(text); }
    nrv::CTextString text;
};

TEST(CDataSet, LoadsAResourceByName)
{
    // The count 3 is part of the registered data here, seven bytes in all, and readString consumes
    // it. The array is static because its entry stays in the table after the test.
    static const std::vector<std::uint8_t> bytes = {3, 0, 0, 0, 'a', 'b', 'c'};
    nrv::CResourceTable::instance().registerBytes(T("CDataSet.test"), bytes.data(), std::int32_t(bytes.size()));
    TextSet set;
    EXPECT_EQ(nrvtest::message(set.loadResource(T("CDataSet.test"))), "");
    EXPECT_EQ(S(set.text), "abc");
    EXPECT_NE(nrvtest::message(set.loadResource(T("/nonexistent/CDataSet"))), "");
}

} // namespace
