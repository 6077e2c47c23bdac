// A model's objects entered into a skin model under dotted names: the
// prefix, the exposure filter, a name already present, the removal.
#include <gtest/gtest.h>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinModelExposure.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/PluginGUI/SkinModelMirroring.h"

namespace Wicker::AppEngine {
namespace {

// ASSERT_TRUE returns from the function it stands in, so a failure here ends this helper and not
// the calling test.
void AddParam(CSkinModel& model, const char* id) {
  ASSERT_TRUE(model.AddParam(id, new DataModel::Objects::CCaptureParam(), nullptr, true));
}

Runtime::IDynamicObject* Find(CSkinModel& model, const char* id) {
  return model.GetObjects().FindObject(id);
}

TEST(SkinModelMirroring, ObjectsEnterUnderTheSourcesNameAndLeaveAgain) {
  CSkinModel source{nullptr, nullptr, nullptr, nullptr};
  source.SetName("dsp");
  AddParam(source, "gain");
  AddParam(source, "mix");
  // Declared after the source, so it is destroyed first, while the objects it shares with the
  // source still exist.
  CSkinModel target{nullptr, nullptr, nullptr, nullptr};
  EXPECT_TRUE(MirrorObjects(target, source, nullptr));
  ASSERT_NE(Find(target, "dsp.gain"), nullptr);
  // Pointer equality shows that mirroring enters the same object under a second name and makes no
  // copy, so a change through either model reaches both.
  EXPECT_EQ(Find(target, "dsp.gain"), Find(source, "gain")) << "the source's own object";
  EXPECT_NE(Find(target, "dsp.mix"), nullptr);
  EXPECT_EQ(Find(target, "gain"), nullptr);

  RemoveMirroredObjects(target, source);
  EXPECT_EQ(Find(target, "dsp.gain"), nullptr);
  EXPECT_EQ(Find(target, "dsp.mix"), nullptr);
  EXPECT_NE(Find(source, "gain"), nullptr) << "still the source's";
}

TEST(SkinModelMirroring, TheExposureFiltersAndANamePresentFailsWithoutStoppingTheWalk) {
  CSkinModel source{nullptr, nullptr, nullptr, nullptr};
  AddParam(source, "gain");
  AddParam(source, "mix");
  AddParam(source, "tone");
  CSkinModel target{nullptr, nullptr, nullptr, nullptr};
  CSkinModelExposure exposure;
  exposure.AddId("gain");
  exposure.AddId("mix");
  // The target's own mix goes in before the mirroring, so the source's mix meets a taken name. The
  // result turns false, yet gain is entered, and the comparison below shows that the target's mix
  // was not replaced.
  AddParam(target, "mix");
  // No name: the object's own name alone.
  EXPECT_FALSE(MirrorObjects(target, source, &exposure)) << "mix is taken";
  EXPECT_EQ(Find(target, "gain"), Find(source, "gain"));
  EXPECT_NE(Find(target, "mix"), Find(source, "mix"));
  EXPECT_EQ(Find(target, "tone"), nullptr) << "not exposed";
  RemoveMirroredObjects(target, source);
}

} // namespace
} // namespace Wicker::AppEngine
