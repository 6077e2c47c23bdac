// Debian's third-party VST2 plug-ins through the adapter: the entry each
// exports, their descriptions and categories, a module that does not load,
// and the event order of a real plug-in's parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "HostingFixtures.h"
#include "TempFolder.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/VSTShellPlugins.h"
#include "platform/os/SharedLibrary.h"

namespace Wicker::Audio::VSTHost {
namespace {

using namespace lmx::hosting_test;

// Which of the two entries a module exports.
struct Exports {
  bool vstPluginMain;
  bool main;
};
// Looks the two entry names up without calling either. A module that does not open is a non-fatal
// failure here, so the lookups still run and the caller's own expectations report too.
Exports exportsOf(const std::string& path) {
  platform::os::SharedLibrary library;
  std::string error;
  EXPECT_TRUE(library.open(path, error)) << error;
  return {library.symbol("VSTPluginMain") != nullptr, library.symbol("main") != nullptr};
}

TEST(VSTPeerPlugins, DragonflyEarlyReflectionsLoadsThroughMain) {
  LMX_REQUIRE_PEER(kDragonflyEarlyReflections);
  keepPeerMapped(kDragonflyEarlyReflections);
  const Exports exports = exportsOf(kDragonflyEarlyReflections);
  EXPECT_FALSE(exports.vstPluginMain);
  EXPECT_TRUE(exports.main);
  std::string reason;
  auto plugin = LoadVSTPlugin(kDragonflyEarlyReflections, 0, &reason);
  ASSERT_TRUE(plugin) << reason;
  EXPECT_STREQ(plugin->GetProductInfo().GetName(), "Dragonfly Early Reflections");
  EXPECT_STREQ(plugin->GetProductInfo().GetCompany(), "Michael Willis");
  EXPECT_EQ(plugin->GetProductInfo().GetCategory(), Audio::Plugin::kHostedCategoryEffect);
  // The fatal form guards the indexing below: with another count, GetItem(0) might have nothing to
  // return. The parameter and list counts further down are asserted for the same reason.
  ASSERT_EQ(plugin->GetPresets().GetCount(), 1);
  EXPECT_STREQ(plugin->GetPresets().GetItem(0).GetName(), "Default");
  auto& params = plugin->GetAudioProcessor().GetParams();
  ASSERT_EQ(params.GetCount(), 7);
  EXPECT_STREQ(params.GetItem(0).GetInfo()->GetName(), "Dry Level");
  EXPECT_STREQ(params.GetItem(0).GetInfo()->GetUnit(), "%");
  // Its own text for the current value, the number for any other.
  for (const auto& [value, shown] : {std::pair<double, const char*>{params.GetItem(0).GetValue(), "80.000000"},
                                     std::pair<double, const char*>{0.25, "0.25"}}) {
    // The pointer starts as null, so the assertion after the call can tell a converter that
    // produced nothing from one that did.
    char* text = nullptr;
    // The same parameter answers in two forms. Its current value comes back as the plug-in's own
    // text, "80.000000" in the % unit, while 0.25 is not the current value and comes back as the
    // plain normalised number.
    params.GetItem(0).GetInfo()->GetValueToText()->ValueToText(value, &text);
    ASSERT_TRUE(text);
    EXPECT_STREQ(text, shown);
    // The converter hands over an array from new[], which belongs to the caller. It is freed
    // within the pass, before the next value asks for another one.
    delete[] text;
  }
  EXPECT_EQ(plugin->GetEffect()->uniqueID, vstFourCC('d', 'f', 'e', 'r'));
  // An ordinary plug-in lists itself once, with id 0.
  const auto list = EnumerateShellPlugins(kDragonflyEarlyReflections);
  // An exact count of one also shows that a non-shell module is not listed twice, once for itself
  // and once as a sub-plug-in.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, 0);
  EXPECT_EQ(list[0].second, "Dragonfly Early Reflections");
}

TEST(VSTPeerPlugins, LspCompDelayLoadsThroughVSTPluginMain) {
  // The folder and file name are joined without a separator, so kLspFolder has to end in one.
  const std::string path = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(path);
  keepPeerMapped(path);
  EXPECT_TRUE(exportsOf(path).vstPluginMain);
  std::string reason;
  auto plugin = LoadVSTPlugin(path, 0, &reason);
  ASSERT_TRUE(plugin) << reason;
  EXPECT_EQ(plugin->GetProductInfo().GetCategory(), Audio::Plugin::kHostedCategoryReverb);
  // Zero programs is a valid answer and gives an empty preset list, unlike the Dragonfly plug-in
  // with its single "Default".
  EXPECT_EQ(plugin->GetPresets().GetCount(), 0);
  EXPECT_EQ(plugin->GetAudioProcessor().GetParams().GetCount(), 11);
  EXPECT_EQ(plugin->GetAudioProcessor().GetProcessInfo().GetInputs().GetCount(), 1);
  EXPECT_EQ(plugin->GetAudioProcessor().GetProcessInfo().GetOutputs().GetCount(), 1);
}

TEST(VSTPeerPlugins, LspCategoriesFollowTheTable) {
  struct Case {
    const char* file;
    int code;
  };
  const Case cases[] = {
      {"latency-meter.so", Audio::Plugin::kHostedCategoryAnalyzer},     // Analysis
      {"compressor-stereo.so", Audio::Plugin::kHostedCategoryDynamics}, // Mastering
      {"oscillator-mono.so", Audio::Plugin::kHostedCategoryGenerator},  // Generator
      {"sampler-mono.so", Audio::Plugin::kHostedCategoryInstrument},    // the synth flag
  };
  // The modules are loaded one at a time; the adapter of one pass is released at the end of that
  // pass, before the next module is opened.
  for (const Case& c : cases) {
    const std::string path = std::string(kLspFolder) + c.file;
    LMX_REQUIRE_PEER(path);
    keepPeerMapped(path);
    std::string reason;
    auto plugin = LoadVSTPlugin(path, 0, &reason);
    // Fatal, because the next line dereferences the adapter. A wrong category below is non-fatal,
    // so the remaining modules are still compared.
    ASSERT_TRUE(plugin) << reason;
    EXPECT_EQ(plugin->GetProductInfo().GetCategory(), c.code) << c.file;
  }
}

TEST(VSTPeerPlugins, AModuleWhoseLibrariesAreMissingIsRefusedWithTheSystemsReason) {
  // Our module that needs a helper library next to it, copied alone.
  lmx::test::TempFolder folder;
  const std::filesystem::path copy = std::filesystem::path(folder.path()) / "NeedsHelper.so";
  // Only the module is copied. Its helper stays behind, so the system loader finds the file itself
  // but cannot resolve what it depends on.
  std::filesystem::copy_file(LMX_HOSTING_NEEDS_HELPER, copy);
  std::string reason;
  EXPECT_FALSE(LoadVSTPlugin(copy.string(), 0, &reason));
  // The library's name can only come from the loader's own message, so finding it shows that the
  // message is passed on to the caller and not replaced by a general text.
  EXPECT_NE(reason.find("lmx_hosting_helper"), std::string::npos) << reason;
  // Listing has no reason to give: a module that cannot be loaded yields an empty list.
  EXPECT_TRUE(EnumerateShellPlugins(copy.string()).empty());
  // A file that is no module at all.
  const std::filesystem::path text = std::filesystem::path(folder.path()) / "Text.so";
  { std::ofstream(text) << "not a module"; }
  // The temporary stream above ended with its statement, so the text is already written and the
  // file closed when the loader opens it.
  EXPECT_FALSE(LoadVSTPlugin(text.string(), 0, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(EnumerateShellPlugins(text.string()).empty());
}

TEST(VSTPeerPlugins, DpfKarsIsAnInstrumentWithoutEditor) {
  LMX_REQUIRE_PEER(kDpfKars);
  keepPeerMapped(kDpfKars);
  std::string reason;
  auto plugin = LoadVSTPlugin(kDpfKars, 0, &reason);
  ASSERT_TRUE(plugin) << reason;
  EXPECT_EQ(plugin->GetProductInfo().GetCategory(), Audio::Plugin::kHostedCategoryInstrument);
  // The flag and the editor pointer are checked separately: without the flag the adapter must also
  // return no editor object.
  EXPECT_FALSE(plugin->HasEditorFlag());
  EXPECT_EQ(plugin->GetEditor(), nullptr);
  // An instrument may have no inputs at all. The adapter has to accept a count of zero there and
  // still build the output list.
  EXPECT_EQ(plugin->GetAudioProcessor().GetProcessInfo().GetInputs().GetCount(), 0);
  EXPECT_EQ(plugin->GetAudioProcessor().GetProcessInfo().GetOutputs().GetCount(), 1);
}

// Turns a lambda into a listener for the parameter's events. The events are given its address, so
// the object must stay alive until it is removed from them.
class Listener : public Core::ICommand {
public:
  explicit Listener(std::function<void()> action) : mAction(std::move(action)) {}
  void Execute() override { mAction(); }

private:
  std::function<void()> mAction;
};

TEST(VSTPeerPlugins, ALspParameterAnnouncesItsChangeAfterThePluginHasIt) {
  const std::string path = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(path);
  keepPeerMapped(path);
  auto plugin = LoadVSTPlugin(path, 0);
  ASSERT_TRUE(plugin);
  // The reference points into the adapter's parameter list. The plug-in is declared first, so it
  // outlives both the reference and the listeners below.
  auto& param = plugin->GetAudioProcessor().GetParams().GetItem(3);
  std::vector<std::string> events;
  // The target must differ from the current value, since setting an equal one raises no event. A
  // parameter at 0.5 is sent to 0.25, any other to 0.5; both are exact in binary, so the equality
  // test in the listener needs no tolerance.
  const float target = param.GetValue() == 0.5 ? 0.25f : 0.5f;
  // The parameter is read at the moment the event fires. The entry ends in 1 only if the new value
  // is already in place then; an event raised before the change would record 0.
  Listener changed([&] { events.push_back("valueChanged " + std::to_string(param.GetValue() == target)); });
  Listener begin([&] { events.push_back("beginCapture " + std::to_string(param.IsCapturing())); });
  Listener end([&] { events.push_back("endCapture " + std::to_string(param.IsCapturing())); });
  param.GetValueChangedEvent()->AddListener(&changed);
  param.GetBeginCaptureEvent()->AddListener(&begin);
  param.GetEndCaptureEvent()->AddListener(&end);
  param.BeginCapture();
  param.SetValue(target);
  param.SetValue(target); // equal: nothing
  param.EndCapture();
  // The listeners are locals and are destroyed before the plug-in, so they are taken off the
  // events first.
  param.GetValueChangedEvent()->RemoveListener(&changed);
  param.GetBeginCaptureEvent()->RemoveListener(&begin);
  param.GetEndCaptureEvent()->RemoveListener(&end);
  // Comparing the whole list fixes order and number at once: capturing is already on when its
  // begin is announced, one change follows although SetValue ran twice, and capturing is already
  // off at the end.
  EXPECT_EQ(events, (std::vector<std::string>{"beginCapture 1", "valueChanged 1", "endCapture 0"}));
  // The plug-in displays its current value itself.
  char* text = nullptr;
  param.GetInfo()->GetValueToText()->ValueToText(param.GetValue(), &text);
  ASSERT_TRUE(text);
  EXPECT_STRNE(text, "");
  delete[] text;
}

} // namespace
} // namespace Wicker::Audio::VSTHost
