// Arbitrary bytes as a ".vstpreset" file: the list is read and checked,
// then loaded into a component and a controller that read their chunks to
// the end, seeking about on the way, as plug-ins do. The same bytes, read
// as a stored state (the binary form of named values), then go to the
// hosted plug-in's state readers: the held state, the state handed to the
// same component and controller, and the stored fields of the plug-in
// value with its state object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Wicker/Hosting/VST3/VST3PluginState.h"
#include "Wicker/Hosting/VST3/VST3PluginStoredForm.h"
#include "Wicker/Serialization/CBinaryDataCodec.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/PresetFile.h"

using namespace platform::vst3;

namespace {

const Uid kClass = Uid::fromWords(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00);

// Reads the stream in small pieces, checks that no read goes past its
// window, seeks to its end and back.
tresult drain(IBStream* stream) {
  int64_t end = -1;
  if (stream->seek(0, kIBSeekEnd, &end) != kResultOk || end < 0) {
    __builtin_trap();
  }
  stream->seek(0, kIBSeekSet, nullptr);
  int64_t total = 0;
  char buffer[97];
  for (;;) {
    int32_t got = -1;
    if (stream->read(buffer, sizeof buffer, &got) != kResultOk || got <= 0) {
      break;
    }
    total += got;
  }
  if (total != end) {
    __builtin_trap();
  }
  return kResultOk;
}

class ReadingComponent final : public Object<IComponent> {
public:
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kNotImplemented; }
  tresult setIoMode(IoMode) override { return kNotImplemented; }
  int32_t getBusCount(MediaType, BusDirection) override { return 0; }
  tresult getBusInfo(MediaType, BusDirection, int32_t, BusInfo&) override { return kNotImplemented; }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(MediaType, BusDirection, int32_t, TBool) override { return kNotImplemented; }
  tresult setActive(TBool) override { return kNotImplemented; }
  tresult setState(IBStream* s) override { return drain(s); }
  tresult getState(IBStream*) override { return kNotImplemented; }
};

class ReadingController final : public Object<IEditController> {
public:
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult setComponentState(IBStream* s) override { return drain(s); }
  tresult setState(IBStream* s) override { return drain(s); }
  tresult getState(IBStream*) override { return kNotImplemented; }
  int32_t getParameterCount() override { return 0; }
  tresult getParameterInfo(int32_t, ParameterInfo&) override { return kNotImplemented; }
  tresult getParamStringByValue(ParamID, ParamValue, String128) override { return kNotImplemented; }
  tresult getParamValueByString(ParamID, TChar*, ParamValue&) override { return kNotImplemented; }
  ParamValue normalizedParamToPlain(ParamID, ParamValue v) override { return v; }
  ParamValue plainParamToNormalized(ParamID, ParamValue v) override { return v; }
  ParamValue getParamNormalized(ParamID) override { return 0; }
  tresult setParamNormalized(ParamID, ParamValue) override { return kNotImplemented; }
  tresult setComponentHandler(IComponentHandler*) override { return kNotImplemented; }
  IPlugView* createView(FIDString) override { return nullptr; }
};

void readAsState(const uint8_t* data, std::size_t size, IComponent* component, IEditController* controller) {
  using namespace Wicker::Audio::VST3Host;
  Wicker::Serialization::CMemDataObject stored;
  if (!Wicker::Serialization::CBinaryDataCodec::Read(data, size, stored)) {
    return;
  }
  CVST3StateData held;
  held.DeSerialize(&stored);
  Wicker::Serialization::CMemDataObject rewritten;
  if (!held.Serialize(&rewritten) || rewritten.GetCount() > 4) {
    __builtin_trap();
  }
  CVST3StateRead read;
  ReadVST3PluginState(stored, component, controller, read);
  const CVST3StoredIdentity identity = ReadVST3StoredIdentity(stored, "/fuzz/.vst3", Uid{});
  bool saved = false;
  CVST3StateData nested;
  ReadVST3StoredState(stored, identity.classId, &nested, saved);
  std::string name;
  ReadVST3StoredName(stored, name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create(data, size));
  auto component = Ptr<ReadingComponent>::adopt(new ReadingComponent());
  auto controller = Ptr<ReadingController>::adopt(new ReadingController());
  std::string error;
  // The file's own class id is accepted too, so damaged chunk lists with
  // any id reach the chunk reads.
  PresetFile probe(stream.get());
  const bool listed = probe.readChunkList(error);
  const Uid others[] = {probe.classId()};
  const bool loaded = PresetFile::loadPreset(stream.get(), kClass, component.get(), controller.get(), others, error);
  if (loaded && !listed) {
    __builtin_trap();
  }
  if (listed) {
    for (const PresetFile::Entry& entry : probe.entries()) {
      if (entry.offset < 0 || entry.size < 0 || entry.offset + entry.size > static_cast<int64_t>(size)) {
        __builtin_trap();
      }
      auto chunk = Ptr<IBStream>::adopt(probe.openChunk(entry));
      drain(chunk.get());
    }
  }
  readAsState(data, size, component.get(), controller.get());
  return 0;
}
