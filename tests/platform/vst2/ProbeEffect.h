// An AudioEffectX whose every virtual records its name and arguments, so a
// test can see which operation an opcode reached and with what.
#pragma once

#include <string>
#include <vector>

#include "platform/vst2/AEffEditor.h"
#include "platform/vst2/AudioEffectX.h"

namespace lmx::test {

// One recorded call. The defaults let a log entry give just the leading fields: {"editor.close"}
// leaves the numbers at zero and ptr null.
struct Seen {
  std::string op;
  VstInt32 index = 0;
  VstIntPtr value = 0;
  // Holds an address for comparison. It may point at a caller's local that is gone by the time the
  // log is read, so don't dereference it.
  const void* ptr = nullptr;
  float opt = 0.0f;
};

using SeenLog = std::vector<Seen>;

// Writes to the log it is given, which can be the effect's own, so one list shows the order of
// calls across both. The "editor." prefix keeps its open and close apart from the effect's.
class ProbeEditor : public AEffEditor {
 public:
  ProbeEditor(AudioEffect* effect, SeenLog& log) : AEffEditor(effect), mLog(log) {}
  bool getRect(ERect** rect) override {
    // Logs the address of the caller's pointer slot, not of the rectangle that is then stored in
    // it.
    mLog.push_back({"editor.getRect", 0, 0, rect});
    *rect = &mRect;
    return true;
  }
  bool open(void* ptr) override {
    mLog.push_back({"editor.open", 0, 0, ptr});
    // The base class still gets the handle, but its result is dropped and the probe reports
    // success regardless.
    AEffEditor::open(ptr);
    return true;
  }
  void close() override { mLog.push_back({"editor.close"}); }
  void idle() override { mLog.push_back({"editor.idle"}); }
  bool onKeyDown(VstKeyCode& key) override {
    // Seen has no key fields, so the character goes into index, the virtual key into value and the
    // modifier into opt.
    mLog.push_back({"editor.onKeyDown", key.character, key.virt, nullptr, float(key.modifier)});
    return true;
  }
  bool onKeyUp(VstKeyCode& key) override {
    mLog.push_back({"editor.onKeyUp", key.character, key.virt, nullptr, float(key.modifier)});
    return true;
  }
  bool setKnobMode(VstInt32 mode) override {
    mLog.push_back({"editor.setKnobMode", 0, mode});
    return true;
  }
  // The order is top, left, bottom, right, so this is 300 high and 400 wide. getRect hands out its
  // address, which stays valid as long as the editor lives.
  ERect mRect{0, 0, 300, 400};

 private:
  SeenLog& mLog;
};

/// Answers are distinct numbers so a test sees that they reach the host.
class ProbeEffect : public AudioEffectX {
 public:
  static constexpr VstInt32 kPrograms = 3;
  static constexpr VstInt32 kParams = 4;

  ProbeEffect(audioMasterCallback host, SeenLog& log)
      : AudioEffectX(host, kPrograms, kParams), log(log) {}
  // A test that needs to see the deletion points destroyed at its own flag, which must outlive the
  // effect. With the default null nothing is written.
  ~ProbeEffect() override {
    if (destroyed) *destroyed = true;
  }

  // Appends one entry; the arguments follow the field order of Seen. It returns void, so overrides
  // with a result write "return note(...), x": the comma operator logs first and then yields x.
  void note(const char* op, VstInt32 i = 0, VstIntPtr v = 0, const void* p = nullptr,
            float f = 0.0f) {
    log.push_back({op, i, v, p, f});
  }

  void open() override { note("open"); }
  void close() override { note("close"); }
  void suspend() override { note("suspend"); }
  void resume() override { note("resume"); }
  void setProgram(VstInt32 p) override { note("setProgram", 0, p); }
  // The answer 2 is the last valid index of the three programs, and differs from a zero that a
  // lost result would give.
  VstInt32 getProgram() override { return note("getProgram"), 2; }
  void setProgramName(char* n) override { note("setProgramName", 0, 0, n); }
  void getProgramName(char* n) override { note("getProgramName", 0, 0, n); }
  void getParameterLabel(VstInt32 i, char* t) override { note("getParameterLabel", i, 0, t); }
  void getParameterDisplay(VstInt32 i, char* t) override { note("getParameterDisplay", i, 0, t); }
  void getParameterName(VstInt32 i, char* t) override { note("getParameterName", i, 0, t); }
  VstInt32 getChunk(void** d, bool preset) override {
    // The preset flag is logged as index, 1 for a program and 0 for a bank.
    note("getChunk", preset, 0, d);
    *d = chunk;
    // The length of the chunk array. The caller gets a pointer into this object, so it must copy
    // the bytes before the effect is destroyed and must not free them.
    return 5;
  }
  VstInt32 setChunk(void* d, VstInt32 size, bool preset) override {
    // The byte count lands in value, so a three-byte bank chunk logs index 0 and value 3. The
    // bytes themselves are not read or kept.
    note("setChunk", preset, size, d);
    return 1;
  }
  void setSampleRate(float r) override { note("setSampleRate", 0, 0, nullptr, r); }
  void setBlockSize(VstInt32 b) override { note("setBlockSize", 0, b); }
  void setParameter(VstInt32 i, float v) override { note("setParameter", i, 0, nullptr, v); }
  float getParameter(VstInt32 i) override { return note("getParameter", i), 0.25f; }
  void processReplacing(float** in, float** out, VstInt32 n) override {
    // There is one pointer field, so the input array is logged and the output array is left
    // unwritten. The cast to void silences the unused-parameter warning.
    note("processReplacing", 0, n, in), (void)out;
  }
  void processDoubleReplacing(double** in, double** out, VstInt32 n) override {
    note("processDoubleReplacing", 0, n, in), (void)out;
  }
  VstInt32 processEvents(VstEvents* e) override { return note("processEvents", 0, 0, e), 1; }
  bool canParameterBeAutomated(VstInt32 i) override {
    return note("canParameterBeAutomated", i), true;
  }
  bool string2parameter(VstInt32 i, char* t) override {
    return note("string2parameter", i, 0, t), true;
  }
  bool getProgramNameIndexed(VstInt32 c, VstInt32 i, char* t) override {
    // The order is swapped here: the program index is logged as index and the category c as value,
    // unlike the parameter order.
    return note("getProgramNameIndexed", i, c, t), true;
  }
  bool getInputProperties(VstInt32 i, VstPinProperties* p) override {
    return note("getInputProperties", i, 0, p), true;
  }
  bool getOutputProperties(VstInt32 i, VstPinProperties* p) override {
    return note("getOutputProperties", i, 0, p), true;
  }
  VstPlugCategory getPlugCategory() override { return note("getPlugCategory"), kPlugCategRoomFx; }
  bool setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out) override {
    // Both pointers matter, so the input one is stored as an integer in value and the output one
    // in ptr.
    return note("setSpeakerArrangement", 0, reinterpret_cast<VstIntPtr>(in), out), true;
  }
  bool getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out) override {
    return note("getSpeakerArrangement", 0, reinterpret_cast<VstIntPtr>(in), out), true;
  }
  bool setBypass(bool on) override { return note("setBypass", 0, on), true; }
  bool getEffectName(char* t) override { return note("getEffectName", 0, 0, t), true; }
  bool getVendorString(char* t) override { return note("getVendorString", 0, 0, t), true; }
  bool getProductString(char* t) override { return note("getProductString", 0, 0, t), true; }
  VstInt32 getVendorVersion() override { return note("getVendorVersion"), 0x010203; }
  VstIntPtr vendorSpecific(VstInt32 a, VstIntPtr b, void* p, float f) override {
    return note("vendorSpecific", a, b, p, f), 0xbeef;
  }
  VstInt32 canDo(char* t) override { return note("canDo", 0, 0, t), -1; }
  VstInt32 getGetTailSize() override { return note("getGetTailSize"), 4410; }
  bool getParameterProperties(VstInt32 i, VstParameterProperties* p) override {
    return note("getParameterProperties", i, 0, p), true;
  }
  VstInt32 getVstVersion() override { return note("getVstVersion"), kVstVersion; }
  VstInt32 getNumMidiInputChannels() override { return note("getNumMidiInputChannels"), 16; }
  VstInt32 getNumMidiOutputChannels() override { return note("getNumMidiOutputChannels"), 3; }
  bool setProcessPrecision(VstInt32 p) override { return note("setProcessPrecision", 0, p), true; }
  VstInt32 startProcess() override { return note("startProcess"), 11; }
  VstInt32 stopProcess() override { return note("stopProcess"), 12; }
  VstInt32 setTotalSampleToProcess(VstInt32 v) override {
    // Echoes its argument, so the answer proves that the value travelled both ways.
    return note("setTotalSampleToProcess", 0, v), v;
  }
  // The 0 before v is the null pointer argument; without it the float would not line up with opt.
  bool setPanLaw(VstInt32 type, float v) override { return note("setPanLaw", 0, type, 0, v), true; }
  bool beginSetProgram() override { return note("beginSetProgram"), true; }
  bool endSetProgram() override { return note("endSetProgram"), true; }
  VstInt32 beginLoadBank(VstPatchChunkInfo* p) override { return note("beginLoadBank", 0, 0, p), 1; }
  VstInt32 beginLoadProgram(VstPatchChunkInfo* p) override {
    return note("beginLoadProgram", 0, 0, p), 1;
  }

  // A reference, so the log must outlive the effect.
  SeenLog& log;
  bool* destroyed = nullptr;
  unsigned char chunk[5] = {1, 2, 3, 4, 5};
};

}  // namespace lmx::test
