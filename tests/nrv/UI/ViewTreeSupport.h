#pragma once
// Shared pieces of the view tests: definitions compiled by nrvdefc and
// registered as resources, the application with the shared creator rows plus
// a window clock the test drives, a view tree built from a definition, and a
// capture of the debug log.
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"
#include "DefinitionWriter.h"
#include "Includes.h"
#include "NrvTagRegistration.h"
#include "NrvTestSupport.h"
#include "Plugin/AudioCreatorTable.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewWindowClock.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace viewtest {

/// The window's shared data as far as views need it: a clock set by hand.
class CTestWindowClock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new CTestWindowClock; }
    double windowTime() const override { return now; }
    double now = 0.0;
};

/// A window object as far as views need it ("test:window"): it records the
/// events views run on it with their arguments; tests notify "render" on it
/// to draw a frame.
class CTestWindow : public nrv::CObject {
public:
    static constexpr const char* kEvents[] = {"close-window", "content-ready", "focus-lost", "popup-close"};
    static nrv::CObject* create() { return new CTestWindow; }
    static void registerClass(nrv::CClassRecord& record)
    {
        record.addArgEvent(kEvents[0], &onEvent<0>);
        record.addArgEvent(kEvents[1], &onEvent<1>);
        record.addArgEvent(kEvents[2], &onEvent<2>);
        record.addArgEvent(kEvents[3], &onEvent<3>);
        // The root view tells its window of new bounds at every area update;
        // counted apart, so the event lists stay about what views ask.
        record.addArgEvent("update-window-bounds", [](nrv::CObject* o, nrv::CAttrMap&) -> nrv::CError* {
            ++static_cast<CTestWindow*>(o)->boundsUpdates;
            return nullptr;
        });
    }
    /// "event:name=value;..." per event run on the window, in order.
    std::vector<std::string> events;
    /// How often the root view reported new bounds.
    int boundsUpdates = 0;

private:
    template <int I> static nrv::CError* onEvent(nrv::CObject* o, nrv::CAttrMap& args)
    {
        std::string line = std::string(kEvents[I]) + ":";
        for (auto* e = args.first(); e; e = args.next(e))
            line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        static_cast<CTestWindow*>(o)->events.push_back(line);
        return nullptr;
    }
};

/// Registers "test:window" once.
inline void registerTestWindow()
{
    static const std::string refused =
        nrvtest::registerTags({{"test:window", &CTestWindow::create, &CTestWindow::registerClass}});
    ASSERT_EQ(refused, "");
}

inline std::deque<std::vector<std::uint8_t>>& blocks()
{
    static std::deque<std::vector<std::uint8_t>> all;
    return all;
}

/// Compiles the XML with nrvdefc (includes read from files, absolute paths)
/// and registers the block under the name.
inline void registerDefinition(const std::string& name, const std::string& xml)
{
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError xmlError;
    ASSERT_TRUE(nrvdefc::parseXml(xml, root, xmlError)) << xmlError.line << ": " << xmlError.message;
    std::string error;
    const auto readFile = [](const std::string& path, std::string& text) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        return bool(in);
    };
    ASSERT_TRUE(nrvdefc::expandIncludes(*root, name, readFile, error)) << error;
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(nrvdefc::compileDefinition(*root, nrvdefc::CompileOptions{}, block, error)) << error;
    blocks().push_back(std::move(block));
    nrv::CResourceTable::instance().registerBytes(nrv::CTextString(name.c_str()), blocks().back().data(),
                                                  std::int32_t(blocks().back().size()));
}

/// The application with the shared creator rows and "test:window-clock".
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        registerDefinition("SharedData.xml", "<shared/>");
        static const nrv::CCreatorTableEntry kRows[] = {
            {"test:window-clock", &CTestWindowClock::create, &nrv::registerObjectClass},
        };
        static nrv::CCreatorTable table(kRows, 1);
        ASSERT_EQ(nrvtest::message(nrv::CApplication::init(table.entries(), nullptr)), "");
    }
    void TearDown() override { nrv::CApplication::finalize(); }
};

/// Collects the debug log while it lives.
class LogCapture : public nrv::CLogSink {
public:
    LogCapture() { nrv::setLogSink(this); }
    ~LogCapture() override { nrv::setLogSink(nullptr); }
    void receive(const char* text) override
    {
        std::string line(text);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    bool has(const std::string& part) const
    {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

/// A window tree: "ui.window-shared-data" (the clock, or an object of the
/// tag given) beside the views given as the XML inside "ui". Built from its
/// definition on construction.
struct ViewTree {
    ViewTree(const std::string& name, const std::string& views, const std::string& sharedTag = "test:window-clock")
    {
        registerDefinition(name, "<window><core:object name=\"ui\"><" + sharedTag + " name=\"window-shared-data\"/>" +
                                     views + "</core:object></window>");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, nrv::CTextString(name.c_str())));
    }
    ~ViewTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    ViewTree(const ViewTree&) = delete;
    ViewTree& operator=(const ViewTree&) = delete;

    template <typename T = nrv::CView> T* find(const std::string& path) const
    {
        return root ? dynamic_cast<T*>(root->findObject(nrv::CTextString(path.c_str()))) : nullptr;
    }
    CTestWindowClock* clock() const { return find<CTestWindowClock>("ui.window-shared-data"); }
    /// Sets an attribute now (its handler runs); the error's first message.
    std::string set(const std::string& path, const char* name, const char* text) const
    {
        nrv::CView* view = find(path);
        if (!view)
            return "no view " + path;
        return nrvtest::message(view->setAttrText(nrv::CTextString(name), nrv::CTextString(text), true));
    }

    nrv::CObject* root = nullptr;
    std::vector<std::string> errors;
};

} // namespace viewtest
