// The window closer: a window closes once every view of its queue
// confirmed; a deny, at once or later, ends the request for good; a view
// whose question fails stops it silently; stray answers change nothing.
#include "UI/Window/CWindowCloser.h"
#include "ViewTreeSupport.h"

using nrv::CAttrMap;
using nrv::CError;
using nrv::CTextString;
using nrv::CWindowCloser;

namespace {

// The answer views and the closing window write to this one list, so the order of questions and
// the close can be compared as a whole. The static lives until the program ends, so a test clears
// it before it starts a queue.
std::vector<std::string>& closeLog()
{
    static std::vector<std::string> log;
    return log;
}

/// "test:answer-view": answers "pre-close-window" as its "answer" says:
/// confirm or deny at once, fail, or later (the test answers for it).
class CAnswerView : public nrv::CView {
public:
    static nrv::CObject* create() { return new CAnswerView; }
    CError* onPreCloseWindow(CAttrMap& args) override
    {
        // Logged before the answer is read, so a view that fails or waits still shows that it was
        // asked.
        closeLog().push_back(getShortName().toUtf8() + ":asked");
        const std::string answer = getAttrText(CTextString("answer")).toUtf8();
        if (answer == "fail")
            return nrv::addError(nullptr, "tests/nrv/UI/CWindowCloserTest", __LINE__, getFullName(),
                                 CTextString("cannot close"));
        // No error and no reply leaves this view's question open; the test answers for it later
        // through answerFor.
        if (answer == "later")
            return nullptr;
        CAttrMap reply;
        // The reply carries back the queue's id and the view's full name, the same form addToQueue
        // was given, such as "ui.root.a". An answer whose id or view does not match the queue
        // changes nothing.
        nrv::setMapInteger(reply, "queue-id", nrv::getMapInteger(args, "queue-id"));
        nrv::setMapText(reply, "window", getFullName());
        nrv::CObject* closer = findObject(nrv::getMapText(args, "window-closer"));
        // An immediate answer reaches the closer from inside its own question, before the next
        // view is asked, which is why a deny from "a" leaves "b" and "c" out of the log.
        return closer ? closer->runEvent(CTextString(answer == "deny" ? "deny-close-window" : "confirm-close-window"),
                                         reply)
                      : nullptr;
    }
};

void registerTags()
{
    // The static initialiser registers the tags once per process, although each test calls this
    // function; later calls check the stored result again.
    static const std::string refused = nrvtest::registerTags({
        {"test:answer-view", &CAnswerView::create, &nrv::CView::registerHandlers},
        {"test:closing-window", []() -> nrv::CObject* { return new nrv::CObject(); },
         [](nrv::CClassRecord& record) {
             nrv::registerObjectClass(record);
             // Stands in for a real window: it logs the closer's final event and destroys nothing,
             // so a second close would show as a second "window:closed".
             record.addEvent("perform-close-window", [](nrv::CObject*) -> CError* {
                 closeLog().push_back("window:closed");
                 return nullptr;
             });
         }},
    });
    ASSERT_EQ(refused, "");
}

// Sends a view's late answer straight to the closer and returns the first error's text, which is
// empty when the answer was accepted or ignored.
std::string answerFor(CWindowCloser& closer, std::int32_t id, const char* view, bool confirm)
{
    CAttrMap args;
    nrv::setMapInteger(args, "queue-id", id);
    nrv::setMapText(args, "window", CTextString(view));
    return nrvtest::message(closer.runEvent(CTextString(confirm ? "confirm-close-window" : "deny-close-window"), args));
}

} // namespace

TEST(CWindowCloser, TheWindowClosesOnceEveryViewAgreed)
{
    registerTags();
    struct Later {
        const char* view;
        bool confirm;
        std::int32_t idOffset; // 0: the queue's own id
    };
    struct Case {
        const char* what;
        std::vector<const char*> answers; // of a, b, c
        std::vector<Later> later;
        std::vector<std::string> expected;
        bool queueLeft;
    };
    // In the fourth row "a" and "c" confirm while the queue starts and "b" is left. Its first late
    // confirm closes the window and removes the queue, so its second finds no queue and the log
    // still holds one "window:closed".
    const Case cases[] = {
        {"all confirm at once",
         {"confirm", "confirm", "confirm"},
         {},
         {"a:asked", "b:asked", "c:asked", "window:closed"},
         false},
        {"the first denies at once: nobody else asked, no close",
         {"deny", "confirm", "confirm"},
         {},
         {"a:asked"},
         false},
        {"a failing question stops the close silently",
         {"confirm", "fail", "confirm"},
         {},
         {"a:asked", "b:asked"},
         false},
        {"the last confirms while the second waits; the second's confirm closes once",
         {"confirm", "later", "confirm"},
         {{"ui.root.b", true, 0}, {"ui.root.b", true, 0}},
         {"a:asked", "b:asked", "c:asked", "window:closed"},
         false},
        {"a later deny while an earlier view has not answered removes the queue",
         {"later", "later", "confirm"},
         {{"ui.root.b", false, 0}, {"ui.root.a", true, 0}},
         {"a:asked", "b:asked", "c:asked"},
         false},
        {"answers with an unknown id or from an unknown view change nothing",
         {"confirm", "later", "confirm"},
         {{"ui.root.b", true, 99}, {"ui.root.nobody", true, 0}, {"ui.root.b", false, 99}},
         {"a:asked", "b:asked", "c:asked"},
         true},
    };
    for (const Case& c : cases) {
        // The tree is built anew for each case, with the case's three answers written into the
        // views' attributes, so no queue survives from the case before.
        viewtest::ViewTree tree("Closer.xml",
                                std::string(R"(<ui:window-closer name="window-closer"/>
            <test:closing-window name="window"/>
            <ui:view name="root" is-root-view="true">
            <test:answer-view name="a" answer=")") +
                                    c.answers[0] + R"("/>
            <test:answer-view name="b" answer=")" +
                                    c.answers[1] + R"("/>
            <test:answer-view name="c" answer=")" +
                                    c.answers[2] + R"("/></ui:view>)",
                                "ui:window-shared-data");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        auto* closer = tree.find<CWindowCloser>("ui.window-closer");
        ASSERT_NE(closer, nullptr);
        closeLog().clear();
        const std::int32_t id = closer->newQueue(CTextString("ui.window"));
        for (const char* v : {"ui.root.a", "ui.root.b", "ui.root.c"})
            closer->addToQueue(id, CTextString(v));
        ASSERT_EQ(nrvtest::message(closer->startQueue(id)), "") << c.what;
        // An offset of 99 makes an id that no queue of this closer has, while 0 addresses the
        // queue just started.
        for (const Later& l : c.later)
            ASSERT_EQ(answerFor(*closer, id + l.idOffset, l.view, l.confirm), "") << c.what;
        EXPECT_EQ(closeLog(), c.expected) << c.what;
        EXPECT_EQ(closer->hasQueue(id), c.queueLeft) << c.what;
    }
}

TEST(CWindowCloser, EmptyQueuesCloseAtOnceAndLostWindowsAreReported)
{
    registerTags();
    viewtest::ViewTree tree("CloserEmpty.xml", R"(<ui:window-closer name="window-closer"/>
        <test:closing-window name="window"/>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* closer = tree.find<CWindowCloser>("ui.window-closer");
    ASSERT_NE(closer, nullptr);
    closeLog().clear();
    // With no views added there is nobody to wait for, so startQueue itself performs the close.
    const std::int32_t first = closer->newQueue(CTextString("ui.window"));
    ASSERT_EQ(nrvtest::message(closer->startQueue(first)), "");
    EXPECT_EQ(closeLog(), (std::vector<std::string>{"window:closed"}));
    // newQueue takes a name that no object has; the lookup fails in startQueue, when the window is
    // needed.
    const std::int32_t second = closer->newQueue(CTextString("ui.gone"));
    EXPECT_GT(second, first);
    EXPECT_EQ(nrvtest::message(closer->startQueue(second)), "Unable to find object 'ui.gone' ('ui.window-closer')");
    EXPECT_TRUE(closer->hasQueue(second)); // kept, with the lookup error reported
}
