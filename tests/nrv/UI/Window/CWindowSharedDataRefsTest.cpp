// The window shared data holds its children "window-closer" and
// "window-opener" as required typed references resolved at every closing
// and opening: a child added after the tree was built is found, one taken
// away gives the lookup's error and the log's "NULL pointer usage" lines,
// whichever of the two is missing.
#include "UI/Window/CWindowCloser.h"
#include "UI/Window/CWindowOpener.h"
#include "UI/Window/CWindowSharedData.h"
#include "ViewTreeSupport.h"

#include <string>

using nrv::CTextString;

TEST(CWindowSharedData, OpenerAndCloserAreFoundAtEveryUseAndMissedWhenGone)
{
    struct Case {
        const char* child;
        const char* tag;
    };
    const Case cases[] = {{"window-closer", "ui:window-closer"}, {"window-opener", "ui:window-opener"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        viewtest::ViewTree tree(std::string("SharedRefs-") + c.child + ".xml", "", "ui:window-shared-data");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        auto* shared = tree.find<nrv::CWindowSharedData>("ui.window-shared-data");
        ASSERT_NE(shared, nullptr);
        // Closing no window asks the closer only; opening asks the opener
        // to open nothing it knows, which it refuses in its own words.
        const auto use = [&](std::string& error) {
            viewtest::LogCapture log;
            nrv::CAttrMap args;
            error = std::string(c.child) == "window-closer"
                        ? nrvtest::message(shared->closeWindow(nullptr))
                        : nrvtest::message(shared->openPopup(CTextString(), CTextString(), CTextString(), args,
                                                             CTextString(), false));
            return log.has("NULL pointer usage detected!");
        };
        std::string error;
        EXPECT_TRUE(use(error)) << "missing at first";
        EXPECT_NE(error.find("Unable to find object"), std::string::npos) << error;
        EXPECT_NE(error.find(c.child), std::string::npos) << error;

        nrv::CObject* child = nullptr;
        ASSERT_EQ(nrvtest::message(shared->addChild(child, CTextString(c.tag), CTextString(c.child), false)), "");
        EXPECT_FALSE(use(error)) << "found once added";
        EXPECT_EQ(error.find("Unable to find object"), std::string::npos) << error;

        nrv::CObject::destroyTree(child);
        EXPECT_TRUE(use(error)) << "missed once gone";
        EXPECT_NE(error.find("Unable to find object"), std::string::npos) << error;
    }
}
