// The application every view test runs in, and a private per-user store:
// shared attributes of local storage write below the build tree, never into
// the user's own configuration.
#include "ViewTreeSupport.h"

#include "Core/CSharedAttribute.h"

#include <filesystem>
#include <unistd.h>

namespace {

class PrivateStoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        nrv::appDataLocal().setRootFolders(nrv::CTextString((folder.string() + "/").c_str()), nrv::CTextString(""));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

private:
    std::filesystem::path folder =
        std::filesystem::path(LMX_SCREENSHOT_DIR).parent_path() / ("nrv-views-appdata-" + std::to_string(::getpid()));
};

} // namespace

[[maybe_unused]] ::testing::Environment* const kViewEnvironment =
    ::testing::AddGlobalTestEnvironment(new viewtest::ApplicationEnvironment());
[[maybe_unused]] ::testing::Environment* const kStoreEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivateStoreEnvironment());
