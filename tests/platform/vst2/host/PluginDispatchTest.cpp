// The test host's dispatch path through a loaded module: every routed opcode
// reaches the probe's virtual, and each Plugin operation sends the opcode and
// arguments it names, in the order the lifecycle needs.
#include <gtest/gtest.h>

#include <functional>

#include "../DispatcherCases.h"
#include "../ProbeEffect.h"
#include "../probe/ProbeModule.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

namespace platform::vst2::host {
namespace {

using lmx::test::Seen;
using lmx::test::SeenLog;

/// Hands the probe module the log to write into.
class ProbeHost : public RecordingHost {
 public:
  // The module is loaded from a file and can't be handed the log directly, so it asks for it with
  // a vendor-specific host call. ptr is then the address of a SeenLog pointer to fill in, and 1
  // tells the module that it was answered. Other calls, including vendor-specific ones with
  // another index or a null ptr, go on to RecordingHost.
  VstIntPtr onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                       void* ptr, float opt) override {
    if (opcode == audioMasterVendorSpecific && index == lmx::test::kProbeLogRequest && ptr) {
      *static_cast<SeenLog**>(ptr) = &log;
      return 1;
    }
    return RecordingHost::onHostCall(effect, opcode, index, value, ptr, opt);
  }
  // The probe writes here through a raw pointer, even while it is being destroyed. The tests
  // therefore declare the host before the plugin, so that the plugin goes first.
  SeenLog log;
};

std::unique_ptr<Plugin> loadProbe(ProbeHost& host, bool open) {
  std::string error;
  LoadOptions options;
  options.open = open;
  auto plugin = Plugin::load(LMX_VST2_PROBE, host, error, options);
  // ASSERT_TRUE needs a function returning void, so a failed load is reported here without
  // stopping, and callers assert the pointer again before using it.
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

// Drops the arguments, so a test can compare the order of calls as a plain list of names.
std::vector<std::string> ops(const SeenLog& log) {
  std::vector<std::string> out;
  for (const Seen& s : log) out.push_back(s.op);
  return out;
}

// Loads without opening and sends the opcodes through dispatch() directly, so the entries come
// from the table alone and not from Plugin's own lifecycle calls.
TEST(PluginDispatch, EveryRoutedOpcodeReachesItsVirtualThroughTheModule) {
  ProbeHost host;
  auto plugin = loadProbe(host, false);
  ASSERT_TRUE(plugin);
  for (const lmx::test::DispatchCase& c : lmx::test::kDispatchCases) {
    SCOPED_TRACE(dispatcherOpcodeName(c.opcode));
    host.log.clear();
    // Serves as whatever the opcode's ptr argument points to, hence the generous size, the zero
    // fill and the alignment to 16. A fresh one per case keeps results from leaking into the next.
    alignas(16) char buffer[512] = {};
    const VstIntPtr answer = plugin->dispatch(c.opcode, c.index, c.value, buffer, c.opt);
    // Exactly one entry: none means that the opcode was not routed, two that it reached more than
    // one virtual. It must be fatal, because log[0] is read next.
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0].op, c.op);
    EXPECT_EQ(host.log[0].index, c.seenIndex);
    EXPECT_EQ(host.log[0].value, c.seenValue);
    EXPECT_FLOAT_EQ(host.log[0].opt, c.seenOpt);
    // Cases without seenPtr leave the pointer unchecked, so they say nothing about what the
    // virtual received there.
    if (c.seenPtr) {
      EXPECT_EQ(host.log[0].ptr, static_cast<const void*>(buffer));
    }
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(PluginDispatch, LifecycleSendsItsOpcodesInOrder) {
  ProbeHost host;
  {
    // The inner scope destroys the plugin while the host and its log are still alive, so the
    // shutdown calls can be read afterwards.
    auto plugin = loadProbe(host, true);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(ops(host.log), std::vector<std::string>{"open"});
    plugin->open();  // once only
    plugin->setup(48000.0f, 256);
    plugin->resume(true);
    plugin->resume(true);  // already resumed: nothing
    // 0x1234 is not a real window. The probe's editor creates nothing in it, so any recognisable
    // value will do, and it is looked up again as log[5].
    ASSERT_TRUE(plugin->openEditor(0x1234));
    EXPECT_EQ(ops(host.log), (std::vector<std::string>{"open", "setSampleRate", "setBlockSize",
                                                       "resume", "startProcess", "editor.open"}));
    // The indices match positions in the list above: 1 is setSampleRate, 2 setBlockSize and 5
    // editor.open. Adding a lifecycle call shifts them.
    EXPECT_FLOAT_EQ(host.log[1].opt, 48000.0f);
    EXPECT_EQ(host.log[2].value, 256);
    EXPECT_EQ(host.log[5].ptr, reinterpret_cast<void*>(0x1234));
    // Empties the log just before the scope ends, so that what follows comes from the destructor
    // alone.
    host.log.clear();
  }
  // Destruction closes the editor, stops, suspends, then closes.
  EXPECT_EQ(ops(host.log), (std::vector<std::string>{"editor.close", "stopProcess", "suspend",
                                                     "close"}));
}

TEST(PluginDispatch, EachOperationSendsItsOpcodeAndArguments) {
  struct Case {
    const char* name;
    std::function<void(Plugin&)> call;
    const char* op;
    VstInt32 index;
    VstIntPtr value;
    float opt;
  };
  // Static, so that the getChunk lambda can write to it without a capture. It is checked after the
  // loop.
  static std::vector<uint8_t> lastChunk;
  // index, value and opt are what the probe logs, not the arguments of the Plugin method.
  // programNameIndexed(1) expects index 1 and value -1 because the category is logged as value,
  // and setChunk with three bytes and false expects index 0 and value 3.
  const Case cases[] = {
      {"effectName", [](Plugin& p) { p.effectName(); }, "getEffectName", 0, 0, 0},
      {"vendorString", [](Plugin& p) { p.vendorString(); }, "getVendorString", 0, 0, 0},
      {"productString", [](Plugin& p) { p.productString(); }, "getProductString", 0, 0, 0},
      {"vendorVersion", [](Plugin& p) { EXPECT_EQ(p.vendorVersion(), 0x010203); },
       "getVendorVersion", 0, 0, 0},
      {"category", [](Plugin& p) { EXPECT_EQ(p.category(), kPlugCategRoomFx); },
       "getPlugCategory", 0, 0, 0},
      {"canDo", [](Plugin& p) { EXPECT_EQ(p.canDo("bypass"), -1); }, "canDo", 0, 0, 0},
      {"parameterName", [](Plugin& p) { p.parameterName(2); }, "getParameterName", 2, 0, 0},
      {"parameterLabel", [](Plugin& p) { p.parameterLabel(1); }, "getParameterLabel", 1, 0, 0},
      {"parameterDisplay", [](Plugin& p) { p.parameterDisplay(3); }, "getParameterDisplay", 3, 0,
       0},
      {"setParameter", [](Plugin& p) { p.setParameter(3, 0.5f); }, "setParameter", 3, 0, 0.5f},
      {"getParameter", [](Plugin& p) { EXPECT_EQ(p.getParameter(1), 0.25f); }, "getParameter", 1,
       0, 0},
      {"setProgram", [](Plugin& p) { p.setProgram(1); }, "setProgram", 0, 1, 0},
      {"program", [](Plugin& p) { EXPECT_EQ(p.program(), 2); }, "getProgram", 0, 0, 0},
      {"programName", [](Plugin& p) { p.programName(); }, "getProgramName", 0, 0, 0},
      {"setProgramName", [](Plugin& p) { p.setProgramName("x"); }, "setProgramName", 0, 0, 0},
      {"programNameIndexed", [](Plugin& p) { p.programNameIndexed(1); }, "getProgramNameIndexed",
       1, -1, 0},
      {"getChunk", [](Plugin& p) { lastChunk = p.getChunk(true); }, "getChunk", 1, 0, 0},
      {"setChunk", [](Plugin& p) { EXPECT_TRUE(p.setChunk({9, 8, 7}, false)); }, "setChunk", 0, 3,
       0},
      {"setProcessPrecision", [](Plugin& p) { EXPECT_TRUE(p.setProcessPrecision(1)); },
       "setProcessPrecision", 0, 1, 0},
      {"sendEvents",
       [](Plugin& p) {
         // An empty event list is enough, since the probe logs the address and returns 1 without
         // reading the events.
         VstEvents events{};
         EXPECT_EQ(p.sendEvents(&events), 1);
       },
       "processEvents", 0, 0, 0},
      {"editorRect",
       [](Plugin& p) {
         ERect rect{};
         // A failure here leaves just the lambda; the loop still goes on to check the log for this
         // case.
         ASSERT_TRUE(p.editorRect(rect));
         EXPECT_EQ(rect.bottom, 300);
         EXPECT_EQ(rect.right, 400);
       },
       "editor.getRect", 0, 0, 0},
      {"process",
       [](Plugin& p) {
         PlanarBuffer<float> buffer(2, 16);
         // Input and output are the same buffer, which does no harm because the probe never
         // touches the samples.
         p.process(buffer.data(), buffer.data(), 16);
       },
       "processReplacing", 0, 16, 0},
  };
  ProbeHost host;
  auto plugin = loadProbe(host, false);
  ASSERT_TRUE(plugin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.log.clear();
    c.call(*plugin);
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0].op, c.op);
    EXPECT_EQ(host.log[0].index, c.index);
    EXPECT_EQ(host.log[0].value, c.value);
    EXPECT_FLOAT_EQ(host.log[0].opt, c.opt);
  }
  // These are the bytes of the probe's own array, so getChunk returned the content at the reported
  // length of 5 and not merely a pointer.
  EXPECT_EQ(lastChunk, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // Without the double-replacing flag the host does not call that entry.
  host.log.clear();
  PlanarBuffer<double> buffer(2, 16);
  EXPECT_FALSE(plugin->processDouble(buffer.data(), buffer.data(), 16));
  EXPECT_TRUE(host.log.empty());
}

TEST(PluginDispatch, AModuleThatRefusesToLoadLeavesNoEffect) {
  RecordingHost plain;  // does not answer the probe's log request
  std::string error;
  EXPECT_EQ(Plugin::load(LMX_VST2_PROBE, plain, error), nullptr);
  // The wording matters: it shows that the file loaded and its entry ran but gave back null,
  // rather than that the path or the symbol was not found.
  EXPECT_NE(error.find("returned no effect"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::vst2::host
