#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioFilterGenArray.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using nrv::CAudioFilterGenArray;

void registerFilterTags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ASSERT_EQ(nrvtest::registerTags({{"audio:fltgen-array", &CAudioFilterGenArray::create, nullptr},
                                     {"audio:fltgen-array-item", &nrv::CAudioFilterGenArrayItem::create, nullptr},
                                     {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, nullptr}}),
              "");
}

struct ArrayTree {
    ArrayTree()
    {
        registerFilterTags();
        std::string error;
        gen = dynamic_cast<nrv::CAudioFilterGen*>(
            tree.addObject(tree.root(), "audio:fltgen-firspline", "firspline", {}, &error));
        EXPECT_EQ(error, "");
        array = dynamic_cast<CAudioFilterGenArray*>(
            tree.addObject(tree.root(), "audio:fltgen-array", "arr", {}, &error, false));
        EXPECT_EQ(error, "");
        EXPECT_EQ(audiotest::message(array->init()), "");
    }
    std::string addItem(const char* name, const audiotest::Attrs& attrs)
    {
        std::string error;
        tree.addObject(array, "audio:fltgen-array-item", name, attrs, &error);
        return error;
    }
    audiotest::ConverterTree tree;
    nrv::CAudioFilterGen* gen = nullptr;
    CAudioFilterGenArray* array = nullptr;
};

TEST(CAudioFilterGenArray, ItemsTakeTheirSlots)
{
    ArrayTree t;
    const std::string path = audiotest::S(t.gen->getFullName());
    EXPECT_EQ(t.addItem("a", {{"fltgen", path}, {"index", "2"}}), "");
    EXPECT_EQ(t.addItem("b", {{"fltgen", path}, {"index", "0"}}), "");
    EXPECT_EQ(t.addItem("c", {{"fltgen", path}, {"index", "-1"}}), "");
    EXPECT_EQ(t.addItem("d", {{"fltgen", path}, {"index", "zero"}}), "");  // not a number: 0
    EXPECT_EQ(audiotest::message(t.array->initChilds()), "");
    EXPECT_EQ(t.array->tableSize(), 3);
    EXPECT_EQ(t.array->getGenerator(0), t.gen);
    EXPECT_EQ(t.array->getGenerator(1), nullptr);  // a gap
    EXPECT_EQ(t.array->getGenerator(2), t.gen);
    EXPECT_EQ(t.array->getGenerator(-1), nullptr);
    EXPECT_EQ(t.array->getGenerator(3), nullptr);
    auto* d = dynamic_cast<nrv::CAudioFilterGenArrayItem*>(t.array->findChild(nrv::CTextString("d")));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->index(), 0);  // and, listed after b, it holds slot 0
}

TEST(CAudioFilterGenArray, ItemErrorsNameTheProblem)
{
    ArrayTree t;
    EXPECT_EQ(t.addItem("empty", {{"fltgen", ""}}), "Object name attribute 'fltgen' cannot be empty.");
    const std::string wrong = t.addItem("wrong", {{"fltgen", audiotest::S(t.array->getFullName())}});
    EXPECT_NE(wrong.find("Name attribute 'fltgen' refers to object"), std::string::npos) << wrong;
    EXPECT_NE(wrong.find("of incompatible type."), std::string::npos) << wrong;
    const std::string missing = t.addItem("missing", {{"fltgen", "nothing.here"}});
    EXPECT_NE(missing.find("Name attribute 'fltgen' refers to a non-existent object 'nothing.here'"),
              std::string::npos)
        << missing;
    std::string error;
    t.tree.addObject(t.tree.root(), "audio:fltgen-array-item", "outside",
                     {{"fltgen", audiotest::S(t.gen->getFullName())}}, &error);
    EXPECT_EQ(error, "CAudioFilterGenArray class parent expected.");
}
} // namespace
