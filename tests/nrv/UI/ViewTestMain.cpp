// The application every view test runs in.
#include "ViewTreeSupport.h"

[[maybe_unused]] ::testing::Environment* const kViewEnvironment =
    ::testing::AddGlobalTestEnvironment(new viewtest::ApplicationEnvironment());
