/*
 * Gives the object-model tests one running application and a way to turn XML text into live object
 * trees. A global test environment starts the application with the creator table before the tests
 * run and finalizes it after them. registerDefinition compiles XML to a block and registers the
 * bytes under a name, and makeRoot then builds a root from that name, so registration has to come
 * first. Probe objects append what happens to them to one shared journal, which nothing here
 * clears between tests.
 */
#include "ObjectTestSupport.h"

#include "XmlReader.h"

#include <memory>

namespace objtest {
namespace {

void note(const char* what, nrv::CObject* object)
{
    journal().push_back(std::string(what) + " " + S(object->getFullName()));
}

nrv::CError* valueHandler(nrv::CObject* object, nrv::CAttrValue* value)
{
    journal().push_back("value " + S(object->getFullName()) + "=" + S(value->getText()));
    return nullptr;
}

nrv::CError* failHandler(nrv::CObject* object, nrv::CAttrValue*)
{
    return nrv::addError(nullptr, "test", 1, object->getFullName(), T("handler failed"));
}

nrv::CError* ping(nrv::CObject* object)
{
    ++static_cast<CProbe*>(object)->pings;
    return nullptr;
}

nrv::CError* poke(nrv::CObject* object, nrv::CAttrMap& args)
{
    static_cast<CProbe*>(object)->pokes.push_back(S(nrv::getMapText(args, "sender")));
    return nullptr;
}

// The base registration runs first, then the probe adds its own handlers to the same record.
// "value" logs and succeeds, while "bad" returns an error on each call.
void registerProbe(nrv::CClassRecord& record)
{
    nrv::registerObjectClass(record);
    record.addAttrHandler("value", &valueHandler);
    record.addAttrHandler("bad", &failHandler);
    record.addEvent("ping", &ping);
    record.addArgEvent("poke", &poke);
}

nrv::CObject* createProbe()
{
    return new CProbe();
}

nrv::CObject* createObject()
{
    return new nrv::CObject();
}

const nrv::CCreatorTableEntry kCreators[] = {
    {"core:object", &createObject, &nrv::registerObjectClass},
    {"test:probe", &createProbe, &registerProbe},
    {nullptr, nullptr, nullptr},
};

// The resource table is handed a bare pointer into these blocks. Nothing removes a block, and a
// deque leaves its elements in place when one is added at the end.
std::deque<std::vector<std::uint8_t>>& blocks()
{
    static std::deque<std::vector<std::uint8_t>> all;
    return all;
}

/// Starts the application once for the whole program: the creators above and
/// the "SharedData.xml" compiled and embedded by the build.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        nrv::CError* error = nrv::CApplication::init(kCreators, nullptr);
        ASSERT_EQ(nrvtest::message(error), "");
        ASSERT_NE(nrv::CApplication::sharedObject(), nullptr);
    }
    void TearDown() override { nrv::CApplication::finalize(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment());
} // namespace

std::vector<std::string>& journal()
{
    static std::vector<std::string> entries;
    return entries;
}

nrv::CError* CProbe::init()
{
    if (nrv::CError* error = CObject::init())
        return error;
    // Noted before the fail-init check, so a probe told to fail still leaves its "init" entry.
    note("init", this);
    if (getAttrBool(T("fail-init")))
        return nrv::addError(nullptr, "test", 2, getFullName(), T("probe init failed"));
    return nullptr;
}

nrv::CError* CProbe::createChilds()
{
    if (nrv::CError* error = CObject::createChilds())
        return error;
    note("create", this);
    return nullptr;
}

nrv::CError* CProbe::initChilds()
{
    if (nrv::CError* error = CObject::initChilds())
        return error;
    note("initChilds", this);
    return nullptr;
}

std::vector<std::uint8_t> compile(const std::string& xml, bool checkTags)
{
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError xmlError;
    // An ASSERT would need a void function, so a parse error marks the test as failed and an empty
    // block is returned.
    EXPECT_TRUE(nrvdefc::parseXml(xml, root, xmlError)) << xmlError.line << ": " << xmlError.message;
    if (!root)
        return {};
    nrvdefc::CompileOptions options;
    options.checkTags = checkTags;
    // Keep in step with the names in kCreators, or checkTags and the application disagree on which
    // tags exist.
    options.knownTags = {"core:object", "test:probe"};
    std::vector<std::uint8_t> block;
    std::string error;
    EXPECT_TRUE(nrvdefc::compileDefinition(*root, options, block, error)) << error;
    return block;
}

void registerBlock(const std::string& name, std::vector<std::uint8_t> block)
{
    blocks().push_back(std::move(block));
    const auto& kept = blocks().back();
    nrv::CResourceTable::instance().registerBytes(T(name.c_str()), kept.data(), std::int32_t(kept.size()));
}

void registerDefinition(const std::string& name, const std::string& xml)
{
    registerBlock(name, compile(xml));
}

nrv::CObject* makeRoot(const std::string& name, std::string* message)
{
    nrv::CObject* root = nullptr;
    nrv::CError* error = nrv::CApplication::initRootObject(root, T(name.c_str()));
    const std::string text = nrvtest::message(error);
    if (message)
        *message = text;
    // The error text decides the result: on failure null is returned even if root was set.
    return text.empty() ? root : nullptr;
}

} // namespace objtest
