/*
 * Checks that a parameter bound to an item of an application data store takes that item's value
 * when there is one and keeps its own default otherwise. The fixture gives each test an empty
 * store folder, two parameter definitions and two collectors. Binding goes through addSharedParam
 * once the parameter has its info, and a change made in one collector is then read back through
 * another bound to the same item.
 */
#include "Audio/Params/CAudioParamSharedParam.h"

#include "Audio/Params/CAudioEnv.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using audiotest::ConverterTree;
using audiotest::S;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CTextString;

namespace {

struct SharedFixture {
    SharedFixture() : store(CTextString("nrvaudiotest"))
    {
        // The process id keeps test programs that run at the same time out of each other's folder,
        // and wiping it first removes what an earlier run with the same id left behind.
        dir = std::filesystem::temp_directory_path() / ("nrv-shared-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.setRootFolders(CTextString((dir.string() + "/").c_str()), CTextString());
        std::string error;
        timeDef = tree.addDef("t", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"},
                                    {"max-values", "100"}, {"def-values", "2.5"}},
                              &error);
        EXPECT_EQ(error, "");
        nameDef = tree.addDef("n", {{"element-size", "1"}, {"data-type", "string"}, {"converter", "text"},
                                    {"def-values", "Gray"}},
                              &error);
        EXPECT_EQ(error, "");
        for (auto* c : {&a, &b}) {
            c->obtainParam(CTextString("time"))->setInfo(&timeDef->getInfo(), nullptr, nullptr);
            c->obtainParam(CTextString("name"))->setInfo(&nameDef->getInfo(), nullptr, nullptr);
        }
    }
    ~SharedFixture() { std::filesystem::remove_all(dir); }
    // The change points at the by-value argument v, so it is valid only during this call. The
    // definition's range is 0 to 100, and the tests stay inside it.
    void set(nrv::CAudioParamCollector& c, double v)
    {
        CAudioParamChange change;
        change.count = 1;
        change.values = &v;
        c.obtainParam(CTextString("time"))->applyChange(change, nullptr, nullptr);
    }
    std::filesystem::path dir;
    // Members are destroyed in reverse order, so the collectors go before the definitions and the
    // store whose addresses they were given.
    nrv::CAppDataLocal store;
    ConverterTree tree;
    nrv::CAudioParamDef* timeDef = nullptr;
    nrv::CAudioParamDef* nameDef = nullptr;
    nrv::CAudioParamCollector a, b;
};

} // namespace

TEST(CAudioParamSharedParam, MissingItemKeepsTheDefault)
{
    SharedFixture f;
    auto* shared = f.a.addSharedParam(CTextString("time"), &f.store, CTextString("integration-time"));
    // The default comes back as formatted text, so 2.5 reads as 2.50, while getValue gives the
    // plain number.
    EXPECT_EQ(S(shared->getDefaultText()), "2.50");
    EXPECT_EQ(f.a.obtainParam(CTextString("time"))->getValue(0, 0, -1), 2.5);
    auto* name = f.a.addSharedParam(CTextString("name"), &f.store, CTextString("uicolor-name"));
    EXPECT_EQ(S(name->getDefaultText()), "Gray");
    EXPECT_EQ(S(f.a.obtainParam(CTextString("name"))->getStringValue(0, 0)), "Gray");
}

TEST(CAudioParamSharedParam, TwoCollectorsMirrorOneItem)
{
    SharedFixture f;
    f.a.addSharedParam(CTextString("time"), &f.store, CTextString("integration-time"));
    f.b.addSharedParam(CTextString("time"), &f.store, CTextString("integration-time"));
    f.a.addSharedParam(CTextString("name"), &f.store, CTextString("uicolor-name"));
    f.b.addSharedParam(CTextString("name"), &f.store, CTextString("uicolor-name"));
    f.set(f.a, 12.5);
    EXPECT_EQ(f.b.obtainParam(CTextString("time"))->getValue(0, 0, -1), 12.5);
    f.set(f.b, 40);
    EXPECT_EQ(f.a.obtainParam(CTextString("time"))->getValue(0, 0, -1), 40.0);
    f.b.obtainParam(CTextString("name"))->setStringValue(0, 0, CTextString("Beige Soft"), nullptr, nullptr, nullptr);
    EXPECT_EQ(S(f.a.obtainParam(CTextString("name"))->getStringValue(0, 0)), "Beige Soft");
    // A later instance starts with the stored value.
    nrv::CAudioParamCollector c;
    // This collector is bound after the last write of 40, so it must read 40 rather than the
    // definition's default of 2.5.
    c.obtainParam(CTextString("time"))->setInfo(&f.timeDef->getInfo(), nullptr, nullptr);
    c.addSharedParam(CTextString("time"), &f.store, CTextString("integration-time"));
    EXPECT_EQ(c.obtainParam(CTextString("time"))->getValue(0, 0, -1), 40.0);
}
