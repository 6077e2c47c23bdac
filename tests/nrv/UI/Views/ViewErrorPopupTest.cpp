// The error message popup: the "popup-toggle" arguments an error becomes.
#include "ViewTreeSupport.h"

using nrv::CAttrMap;
using nrv::CError;
using nrv::CTextString;

namespace {

/// "test:toggle-view": keeps the arguments of its last "popup-toggle".
class CToggleView : public nrv::CView {
public:
    static nrv::CObject* create() { return new CToggleView; }
    // Flattens the arguments to "key=value;" in the map's own iteration order, so the expected
    // strings below must list their keys in that order. Returning nullptr reports no error.
    CError* onPopupToggle(CAttrMap& args) override
    {
        ++toggles;
        last.clear();
        for (auto* e = args.first(); e; e = args.next(e))
            last += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        return nullptr;
    }
    int toggles = 0;
    std::string last;
};

CError* errorWith(const char* message)
{
    return nrv::addError(nullptr, "tests/nrv/UI/ViewErrorPopupTest", 1, CTextString(), CTextString(message));
}

} // namespace

TEST(ViewErrorPopup, AnErrorBecomesThePopupsArguments)
{
    // Static, so the tag is registered once per process; a repeated run checks the stored result
    // instead of registering again.
    static const std::string refused =
        nrvtest::registerTags({{"test:toggle-view", &CToggleView::create, &nrv::CView::registerHandlers}});
    ASSERT_EQ(refused, "");
    viewtest::ViewTree tree("ErrorPopup.xml", R"(<ui:view name="root" is-root-view="true">
      <test:toggle-view name="with" win-error-message-tag="ui:error-box"/><test:toggle-view name="without"/>
    </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* with = tree.find<CToggleView>("ui.root.with");
    auto* without = tree.find<CToggleView>("ui.root.without");
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    struct Case {
        CToggleView* view;
        const char* message;
        const char* title;
        bool copy;
        const char* args;
    };
    // The message loses its outer spaces and line ends, and a blank one still opens the popup with
    // an empty title-message. An empty title leaves the "title" key out, while "   " keeps the key
    // with an empty value. The copy flag arrives inverted: true gives
    // is-copy-to-clipboard-hidden=false. Without a win-error-message-tag, popup-tag is present but
    // empty.
    const Case cases[] = {
        {with, "  Disk full  \r\n", "Saving", true,
         "do-showerror=false;is-copy-to-clipboard-hidden=false;is-popup-toggle-always-create=true;"
         "owner-window=ui.root;popup-tag=ui:error-box;title=Saving;title-message=Disk full;"},
        {with, " \r\n ", "", false,
         "do-showerror=false;is-copy-to-clipboard-hidden=true;is-popup-toggle-always-create=true;"
         "owner-window=ui.root;popup-tag=ui:error-box;title-message=;"},
        {without, "Oops", "   ", true,
         "do-showerror=false;is-copy-to-clipboard-hidden=false;is-popup-toggle-always-create=true;"
         "owner-window=ui.root;popup-tag=;title=;title-message=Oops;"},
    };
    for (const Case& c : cases) {
        // Compared as a difference because two cases share the view "with", whose count carries
        // over.
        const int before = c.view->toggles;
        EXPECT_TRUE(nrv::CView::showErrorPopup(*c.view, errorWith(c.message), CTextString(c.title), c.copy));
        EXPECT_EQ(c.view->toggles, before + 1);
        EXPECT_EQ(c.view->last, c.args) << c.message;
    }
    // A null error returns false and toggles nothing, so the count stays at the 2 from the table's
    // first two cases.
    EXPECT_FALSE(nrv::CView::showErrorPopup(*with, nullptr, CTextString("x"), true));
    EXPECT_EQ(with->toggles, 2);
}
