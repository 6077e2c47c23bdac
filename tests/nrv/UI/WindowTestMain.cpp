// The window-layer tests' application: the shared creator rows, the window
// layer's rows and the test's tick log.
#include "UI/CWindowCreatorRows.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <vector>

namespace windowtest {
namespace {
nrv::CError* tickLogged(nrv::CObject* object, nrv::CAttrMap&)
{
    const std::string name = object->getShortName().toUtf8();
    tickLog().push_back(name);
    if (onTick() && onTick()(name))
        return nrv::addError(nullptr, "tests/nrv/UI/WindowTestMain", __LINE__, object->getFullName(),
                             nrv::CTextString("tick failed"));
    return nullptr;
}
} // namespace

nrv::CObject* createTickLog()
{
    return new nrv::CObject();
}

void registerTickLog(nrv::CClassRecord& record)
{
    nrv::registerObjectClass(record);
    record.addArgEvent("on-tick", &tickLogged);
}
} // namespace windowtest

namespace {
class WindowApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        viewtest::registerDefinition("SharedData.xml", "<shared/>");
        static std::vector<nrv::CCreatorTableEntry> rows = [] {
            std::uint32_t count = 0;
            const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
            std::vector<nrv::CCreatorTableEntry> all(window, window + count);
            all.push_back({"test:tick-log", &windowtest::createTickLog, &windowtest::registerTickLog});
            return all;
        }();
        static nrv::CCreatorTable table(rows.data(), std::uint32_t(rows.size()));
        ASSERT_EQ(nrvtest::message(nrv::CApplication::init(table.entries(), nullptr)), "");
    }
    void TearDown() override { nrv::CApplication::finalize(); }
};
} // namespace

[[maybe_unused]] ::testing::Environment* const kWindowEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowApplication());
