// Our VST3 declarations against the published interface headers (Debian's
// juce-modules-source-data copy): record sizes and field offsets, interface
// ids, constants, and every interface's vtable order. This translation unit
// is the only place those headers are compiled; nothing here is linked into
// a module.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "pluginterfaces/base/ftypes.h"
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include "platform/vst3/EventList.h"
#include "platform/vst3/HostApplication.h"
#include "platform/vst3/HostAttributeList.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/ParameterChanges.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Events.h"
#include "platform/vst3/Vst3Processor.h"
#include "platform/vst3/Vst3View.h"

// Comparing an enum of ours with the published one is the point here.
#pragma GCC diagnostic ignored "-Wenum-compare"

namespace ours = platform::vst3;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

// --- Records: size, alignment and every field's offset -------------------

#define SAME_RECORD(O, S)                                                                                              \
  static_assert(sizeof(ours::O) == sizeof(S), #O ": size differs");                                                    \
  static_assert(alignof(ours::O) == alignof(S), #O ": alignment differs")
// The field name f is pasted into both sides, so our record has to spell a field exactly as the
// published one does or the line doesn't compile. Size and alignment can't show a swap: two
// neighbouring 32-bit fields in exchanged order keep both, while their offsets differ. O is
// written without a namespace because the macro puts ours:: in front of it, and S carries its full
// qualification.
#define SAME_FIELD(O, S, f) static_assert(offsetof(ours::O, f) == offsetof(S, f), #O "::" #f ": offset differs")

// The factory records are filled in on one side of the module boundary and read on the other, with
// nothing converting them in between. If the length of vendor were off by one byte, url, email and
// flags would be read from the wrong place, though the code on both sides would still compile.
SAME_RECORD(PFactoryInfo, sb::PFactoryInfo);
SAME_FIELD(PFactoryInfo, sb::PFactoryInfo, vendor);
SAME_FIELD(PFactoryInfo, sb::PFactoryInfo, url);
SAME_FIELD(PFactoryInfo, sb::PFactoryInfo, email);
SAME_FIELD(PFactoryInfo, sb::PFactoryInfo, flags);

SAME_RECORD(PClassInfo, sb::PClassInfo);
SAME_FIELD(PClassInfo, sb::PClassInfo, cid);
SAME_FIELD(PClassInfo, sb::PClassInfo, cardinality);
SAME_FIELD(PClassInfo, sb::PClassInfo, category);
SAME_FIELD(PClassInfo, sb::PClassInfo, name);

// This record repeats the four fields of PClassInfo and then adds its own, so it is compared from
// the start again instead of relying on the block above. Our two structs are separate declarations
// as far as these checks go, and one can drift without the other.
SAME_RECORD(PClassInfo2, sb::PClassInfo2);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, cid);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, cardinality);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, category);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, name);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, classFlags);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, subCategories);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, vendor);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, version);
SAME_FIELD(PClassInfo2, sb::PClassInfo2, sdkVersion);

// The name in the middle is an inline character array, not a pointer. Its length and character
// width therefore decide where busType and flags lie, and a wrong character type would show up in
// those two offsets as well as in the record's size.
SAME_RECORD(BusInfo, sv::BusInfo);
SAME_FIELD(BusInfo, sv::BusInfo, mediaType);
SAME_FIELD(BusInfo, sv::BusInfo, direction);
SAME_FIELD(BusInfo, sv::BusInfo, channelCount);
SAME_FIELD(BusInfo, sv::BusInfo, name);
SAME_FIELD(BusInfo, sv::BusInfo, busType);
SAME_FIELD(BusInfo, sv::BusInfo, flags);

SAME_RECORD(RoutingInfo, sv::RoutingInfo);
SAME_FIELD(RoutingInfo, sv::RoutingInfo, mediaType);
SAME_FIELD(RoutingInfo, sv::RoutingInfo, busIndex);
SAME_FIELD(RoutingInfo, sv::RoutingInfo, channel);

// Three inline strings come before the numeric fields, and a floating-point default sits among
// 32-bit integers. A different packing or alignment setting around our declaration would move that
// default and whatever follows it without a visible change to the member list, which is why the
// alignment is compared along with the offsets.
SAME_RECORD(ParameterInfo, sv::ParameterInfo);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, id);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, title);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, shortTitle);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, units);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, stepCount);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, defaultNormalizedValue);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, unitId);
SAME_FIELD(ParameterInfo, sv::ParameterInfo, flags);

SAME_RECORD(UnitInfo, sv::UnitInfo);
SAME_FIELD(UnitInfo, sv::UnitInfo, id);
SAME_FIELD(UnitInfo, sv::UnitInfo, parentUnitId);
SAME_FIELD(UnitInfo, sv::UnitInfo, name);
SAME_FIELD(UnitInfo, sv::UnitInfo, programListId);

SAME_RECORD(ProgramListInfo, sv::ProgramListInfo);
SAME_FIELD(ProgramListInfo, sv::ProgramListInfo, id);
SAME_FIELD(ProgramListInfo, sv::ProgramListInfo, name);
SAME_FIELD(ProgramListInfo, sv::ProgramListInfo, programCount);

SAME_RECORD(ProcessSetup, sv::ProcessSetup);
SAME_FIELD(ProcessSetup, sv::ProcessSetup, processMode);
SAME_FIELD(ProcessSetup, sv::ProcessSetup, symbolicSampleSize);
SAME_FIELD(ProcessSetup, sv::ProcessSetup, maxSamplesPerBlock);
SAME_FIELD(ProcessSetup, sv::ProcessSetup, sampleRate);

// The two channel pointers overlay each other in the published record, and the sample size chosen
// for processing decides which one is meant. Checking both offsets makes our declaration share the
// storage too: two separate members would put channelBuffers64 one pointer too far and enlarge the
// record.
SAME_RECORD(AudioBusBuffers, sv::AudioBusBuffers);
SAME_FIELD(AudioBusBuffers, sv::AudioBusBuffers, numChannels);
SAME_FIELD(AudioBusBuffers, sv::AudioBusBuffers, silenceFlags);
SAME_FIELD(AudioBusBuffers, sv::AudioBusBuffers, channelBuffers32);
SAME_FIELD(AudioBusBuffers, sv::AudioBusBuffers, channelBuffers64);

// This is the record handed over for each processed block. It mixes counts, buffer arrays and
// interface pointers, so one misplaced member would turn a count into part of an address, or make
// a call go through the wrong interface pointer.
SAME_RECORD(ProcessData, sv::ProcessData);
SAME_FIELD(ProcessData, sv::ProcessData, processMode);
SAME_FIELD(ProcessData, sv::ProcessData, symbolicSampleSize);
SAME_FIELD(ProcessData, sv::ProcessData, numSamples);
SAME_FIELD(ProcessData, sv::ProcessData, numInputs);
SAME_FIELD(ProcessData, sv::ProcessData, numOutputs);
SAME_FIELD(ProcessData, sv::ProcessData, inputs);
SAME_FIELD(ProcessData, sv::ProcessData, outputs);
SAME_FIELD(ProcessData, sv::ProcessData, inputParameterChanges);
SAME_FIELD(ProcessData, sv::ProcessData, outputParameterChanges);
SAME_FIELD(ProcessData, sv::ProcessData, inputEvents);
SAME_FIELD(ProcessData, sv::ProcessData, outputEvents);
SAME_FIELD(ProcessData, sv::ProcessData, processContext);

// Chord and FrameRate are embedded by value in ProcessContext below. Comparing them on their own
// first means a mismatch inside one of them is reported under its own name, and not just as
// shifted offsets in the larger record.
SAME_RECORD(Chord, sv::Chord);
SAME_FIELD(Chord, sv::Chord, keyNote);
SAME_FIELD(Chord, sv::Chord, rootNote);
SAME_FIELD(Chord, sv::Chord, chordMask);
SAME_RECORD(FrameRate, sv::FrameRate);
SAME_FIELD(FrameRate, sv::FrameRate, framesPerSecond);
SAME_FIELD(FrameRate, sv::FrameRate, flags);

SAME_RECORD(ProcessContext, sv::ProcessContext);
SAME_FIELD(ProcessContext, sv::ProcessContext, state);
SAME_FIELD(ProcessContext, sv::ProcessContext, sampleRate);
SAME_FIELD(ProcessContext, sv::ProcessContext, projectTimeSamples);
SAME_FIELD(ProcessContext, sv::ProcessContext, systemTime);
// The spelling of this field follows the published header. Correcting it in our struct would leave
// the offset alone but break this line, because the macro uses one name for both records.
SAME_FIELD(ProcessContext, sv::ProcessContext, continousTimeSamples);
SAME_FIELD(ProcessContext, sv::ProcessContext, projectTimeMusic);
SAME_FIELD(ProcessContext, sv::ProcessContext, barPositionMusic);
SAME_FIELD(ProcessContext, sv::ProcessContext, cycleStartMusic);
SAME_FIELD(ProcessContext, sv::ProcessContext, cycleEndMusic);
SAME_FIELD(ProcessContext, sv::ProcessContext, tempo);
SAME_FIELD(ProcessContext, sv::ProcessContext, timeSigNumerator);
SAME_FIELD(ProcessContext, sv::ProcessContext, timeSigDenominator);
SAME_FIELD(ProcessContext, sv::ProcessContext, chord);
SAME_FIELD(ProcessContext, sv::ProcessContext, smpteOffsetSubframes);
SAME_FIELD(ProcessContext, sv::ProcessContext, frameRate);
SAME_FIELD(ProcessContext, sv::ProcessContext, samplesToNextClock);

// Note-on and note-off hold similar fields in different orders: here tuning comes before velocity,
// while in the note-off record it comes last, after noteId. One struct can't serve for both, and
// copying a field list from one to the other would be caught by the offsets.
SAME_RECORD(NoteOnEvent, sv::NoteOnEvent);
SAME_FIELD(NoteOnEvent, sv::NoteOnEvent, channel);
SAME_FIELD(NoteOnEvent, sv::NoteOnEvent, pitch);
SAME_FIELD(NoteOnEvent, sv::NoteOnEvent, tuning);
SAME_FIELD(NoteOnEvent, sv::NoteOnEvent, velocity);
SAME_FIELD(NoteOnEvent, sv::NoteOnEvent, length);
SAME_FIELD(NoteOnEvent, sv::NoteOnEvent, noteId);
SAME_RECORD(NoteOffEvent, sv::NoteOffEvent);
SAME_FIELD(NoteOffEvent, sv::NoteOffEvent, channel);
SAME_FIELD(NoteOffEvent, sv::NoteOffEvent, pitch);
SAME_FIELD(NoteOffEvent, sv::NoteOffEvent, velocity);
SAME_FIELD(NoteOffEvent, sv::NoteOffEvent, noteId);
SAME_FIELD(NoteOffEvent, sv::NoteOffEvent, tuning);
// The payload is referred to by a pointer and a byte count and isn't stored in the event. Copying
// such a record copies the pointer, not the bytes behind it.
SAME_RECORD(DataEvent, sv::DataEvent);
SAME_FIELD(DataEvent, sv::DataEvent, size);
SAME_FIELD(DataEvent, sv::DataEvent, type);
SAME_FIELD(DataEvent, sv::DataEvent, bytes);
SAME_RECORD(PolyPressureEvent, sv::PolyPressureEvent);
SAME_FIELD(PolyPressureEvent, sv::PolyPressureEvent, channel);
SAME_FIELD(PolyPressureEvent, sv::PolyPressureEvent, pitch);
SAME_FIELD(PolyPressureEvent, sv::PolyPressureEvent, pressure);
SAME_FIELD(PolyPressureEvent, sv::PolyPressureEvent, noteId);
SAME_RECORD(NoteExpressionValueEvent, sv::NoteExpressionValueEvent);
SAME_FIELD(NoteExpressionValueEvent, sv::NoteExpressionValueEvent, typeId);
SAME_FIELD(NoteExpressionValueEvent, sv::NoteExpressionValueEvent, noteId);
SAME_FIELD(NoteExpressionValueEvent, sv::NoteExpressionValueEvent, value);
SAME_RECORD(NoteExpressionTextEvent, sv::NoteExpressionTextEvent);
SAME_FIELD(NoteExpressionTextEvent, sv::NoteExpressionTextEvent, typeId);
SAME_FIELD(NoteExpressionTextEvent, sv::NoteExpressionTextEvent, noteId);
SAME_FIELD(NoteExpressionTextEvent, sv::NoteExpressionTextEvent, textLen);
SAME_FIELD(NoteExpressionTextEvent, sv::NoteExpressionTextEvent, text);
// ChordEvent and ScaleEvent look alike, but the chord has a bassNote between root and mask. That
// extra field is the reason both are spelled out here, since reusing one layout for the other
// would misread the mask.
SAME_RECORD(ChordEvent, sv::ChordEvent);
SAME_FIELD(ChordEvent, sv::ChordEvent, root);
SAME_FIELD(ChordEvent, sv::ChordEvent, bassNote);
SAME_FIELD(ChordEvent, sv::ChordEvent, mask);
SAME_FIELD(ChordEvent, sv::ChordEvent, textLen);
SAME_FIELD(ChordEvent, sv::ChordEvent, text);
SAME_RECORD(ScaleEvent, sv::ScaleEvent);
SAME_FIELD(ScaleEvent, sv::ScaleEvent, root);
SAME_FIELD(ScaleEvent, sv::ScaleEvent, mask);
SAME_FIELD(ScaleEvent, sv::ScaleEvent, textLen);
SAME_FIELD(ScaleEvent, sv::ScaleEvent, text);
SAME_RECORD(LegacyMIDICCOutEvent, sv::LegacyMIDICCOutEvent);
SAME_FIELD(LegacyMIDICCOutEvent, sv::LegacyMIDICCOutEvent, controlNumber);
SAME_FIELD(LegacyMIDICCOutEvent, sv::LegacyMIDICCOutEvent, channel);
SAME_FIELD(LegacyMIDICCOutEvent, sv::LegacyMIDICCOutEvent, value);
SAME_FIELD(LegacyMIDICCOutEvent, sv::LegacyMIDICCOutEvent, value2);

// The event with its whole union: a list of events is an array of these.
SAME_RECORD(Event, sv::Event);
SAME_FIELD(Event, sv::Event, busIndex);
SAME_FIELD(Event, sv::Event, sampleOffset);
SAME_FIELD(Event, sv::Event, ppqPosition);
SAME_FIELD(Event, sv::Event, flags);
SAME_FIELD(Event, sv::Event, type);
// From noteOn to midiCCOut these nine members are alternatives in one union, so they have to
// report the same offset as one another as well as the published one. The type field checked above
// tells a reader which alternative is valid. A member accidentally declared outside the union
// would change its offset and the size of the whole event.
SAME_FIELD(Event, sv::Event, noteOn);
SAME_FIELD(Event, sv::Event, noteOff);
SAME_FIELD(Event, sv::Event, data);
SAME_FIELD(Event, sv::Event, polyPressure);
SAME_FIELD(Event, sv::Event, noteExpressionValue);
SAME_FIELD(Event, sv::Event, noteExpressionText);
SAME_FIELD(Event, sv::Event, chord);
SAME_FIELD(Event, sv::Event, scale);
SAME_FIELD(Event, sv::Event, midiCCOut);

SAME_RECORD(ViewRect, sb::ViewRect);
SAME_FIELD(ViewRect, sb::ViewRect, left);
SAME_FIELD(ViewRect, sb::ViewRect, top);
SAME_FIELD(ViewRect, sb::ViewRect, right);
SAME_FIELD(ViewRect, sb::ViewRect, bottom);

// These are plain aliases without fields, so width is what can be compared. The check is limited
// to that: an alias of equal width but different signedness would pass. The widths matter in two
// ways, as they fix how arguments are passed and how the records above are laid out.
static_assert(sizeof(ours::String128) == sizeof(sv::String128));
static_assert(sizeof(ours::TChar) == sizeof(sv::TChar));
static_assert(sizeof(ours::TUID) == sizeof(sb::TUID));
static_assert(sizeof(ours::ParamID) == sizeof(sv::ParamID));
static_assert(sizeof(ours::SpeakerArrangement) == sizeof(sv::SpeakerArrangement));
static_assert(sizeof(ours::TBool) == sizeof(sb::TBool));
static_assert(sizeof(ours::TimerInterval) == sizeof(sb::Linux::TimerInterval));
static_assert(sizeof(ours::FileDescriptor) == sizeof(sb::Linux::FileDescriptor));

// --- Constants --------------------------------------------------------------

static_assert(ours::kNoInterface == sb::kNoInterface);
// The published result codes depend on the platform, because on Windows they follow the COM codes
// and elsewhere they are small consecutive numbers. The comparison is made against the set that
// applies to the platform this test is compiled for.
static_assert(ours::kResultOk == sb::kResultOk);
static_assert(ours::kResultTrue == sb::kResultTrue);
static_assert(ours::kResultFalse == sb::kResultFalse);
static_assert(ours::kInvalidArgument == sb::kInvalidArgument);
static_assert(ours::kNotImplemented == sb::kNotImplemented);
static_assert(ours::kInternalError == sb::kInternalError);
static_assert(ours::kNotInitialized == sb::kNotInitialized);
static_assert(ours::kOutOfMemory == sb::kOutOfMemory);

// The published seek modes are nested in the stream interface, whereas ours sit directly in the
// namespace. What crosses the boundary is the plain integer passed to seek, so the value has to
// agree and the scope doesn't.
static_assert(ours::kIBSeekSet == sb::IBStream::kIBSeekSet);
static_assert(ours::kIBSeekCur == sb::IBStream::kIBSeekCur);
static_assert(ours::kIBSeekEnd == sb::IBStream::kIBSeekEnd);
static_assert(ours::kManyInstances == sb::PClassInfo::kManyInstances);
// These are bits that can be combined in one flags field. A wrong value would therefore not be
// rejected as unknown: it would be read as a different flag, or as several flags at once.
static_assert(ours::PFactoryInfo::kClassesDiscardable == sb::PFactoryInfo::kClassesDiscardable);
static_assert(ours::PFactoryInfo::kLicenseCheck == sb::PFactoryInfo::kLicenseCheck);
static_assert(ours::PFactoryInfo::kComponentNonDiscardable == sb::PFactoryInfo::kComponentNonDiscardable);
static_assert(ours::PFactoryInfo::kUnicode == sb::PFactoryInfo::kUnicode);
static_assert(ours::kDistributable == sv::kDistributable);
static_assert(ours::kSimpleModeSupported == sv::kSimpleModeSupported);

// Related constants share one assertion from here on. A failure names the whole group, so the
// individual terms have to be compared by hand to find the one that differs.
static_assert(ours::kAudio == sv::kAudio && ours::kEvent == sv::kEvent);
static_assert(ours::kInput == sv::kInput && ours::kOutput == sv::kOutput);
static_assert(ours::kMain == sv::kMain && ours::kAux == sv::kAux);
static_assert(ours::kSimple == sv::kSimple && ours::kAdvanced == sv::kAdvanced &&
              ours::kOfflineProcessing == sv::kOfflineProcessing);
static_assert(ours::BusInfo::kDefaultActive == sv::BusInfo::kDefaultActive);
static_assert(ours::BusInfo::kIsControlVoltage == sv::BusInfo::kIsControlVoltage);
// The processing mode and sample size travel as integers in ProcessSetup and again in ProcessData.
// The sample size also selects which of the two overlaid channel pointers is read, so exchanging
// its two values would make float buffers be read as double.
static_assert(ours::kRealtime == sv::kRealtime && ours::kPrefetch == sv::kPrefetch && ours::kOffline == sv::kOffline);
static_assert(ours::kSample32 == sv::kSample32 && ours::kSample64 == sv::kSample64);

// These bits go with the flags field of ParameterInfo, whose offset is checked above. Offset and
// bit values have to be right together: a correct field with a shifted bit would, for instance,
// present a read-only parameter as one that can be automated.
static_assert(ours::ParameterInfo::kCanAutomate == sv::ParameterInfo::kCanAutomate);
static_assert(ours::ParameterInfo::kIsReadOnly == sv::ParameterInfo::kIsReadOnly);
static_assert(ours::ParameterInfo::kIsWrapAround == sv::ParameterInfo::kIsWrapAround);
static_assert(ours::ParameterInfo::kIsList == sv::ParameterInfo::kIsList);
static_assert(ours::ParameterInfo::kIsHidden == sv::ParameterInfo::kIsHidden);
static_assert(ours::ParameterInfo::kIsProgramChange == sv::ParameterInfo::kIsProgramChange);
static_assert(ours::ParameterInfo::kIsBypass == sv::ParameterInfo::kIsBypass);
// The middle name is spelled as in the published header. Unlike the parameter flags, these are
// alternatives, of which one is passed to setKnobMode.
static_assert(ours::kCircularMode == sv::kCircularMode && ours::kRelativCircularMode == sv::kRelativCircularMode &&
              ours::kLinearMode == sv::kLinearMode);
// A module combines these bits into the one integer it passes to restartComponent. With a wrong
// bit the receiver would refresh something other than what changed, and no error would be reported
// on either side.
static_assert(ours::kReloadComponent == sv::kReloadComponent && ours::kIoChanged == sv::kIoChanged &&
              ours::kParamValuesChanged == sv::kParamValuesChanged && ours::kLatencyChanged == sv::kLatencyChanged &&
              ours::kParamTitlesChanged == sv::kParamTitlesChanged &&
              ours::kMidiCCAssignmentChanged == sv::kMidiCCAssignmentChanged &&
              ours::kNoteExpressionChanged == sv::kNoteExpressionChanged &&
              ours::kIoTitlesChanged == sv::kIoTitlesChanged &&
              ours::kPrefetchableSupportChanged == sv::kPrefetchableSupportChanged &&
              ours::kRoutingInfoChanged == sv::kRoutingInfoChanged);
// After-touch, pitch bend and program change are not MIDI control change numbers. The interface
// gives them numbers above the 0 to 127 that MIDI uses, so the values can't be taken from the MIDI
// standard and have to match this header.
static_assert(ours::kAfterTouch == sv::kAfterTouch && ours::kPitchBend == sv::kPitchBend &&
              ours::kCtrlProgramChange == sv::kCtrlProgramChange);
static_assert(ours::kRootUnitId == sv::kRootUnitId && ours::kNoParentUnitId == sv::kNoParentUnitId &&
              ours::kNoProgramListId == sv::kNoProgramListId);

// Most of these bits state whether a field of ProcessContext holds a meaningful value, and the
// others report the transport's state. With a wrong bit a reader would trust a field that wasn't
// filled in, or ignore one that was, even though the field offsets agree.
static_assert(ours::ProcessContext::kPlaying == sv::ProcessContext::kPlaying);
static_assert(ours::ProcessContext::kCycleActive == sv::ProcessContext::kCycleActive);
static_assert(ours::ProcessContext::kRecording == sv::ProcessContext::kRecording);
static_assert(ours::ProcessContext::kSystemTimeValid == sv::ProcessContext::kSystemTimeValid);
static_assert(ours::ProcessContext::kProjectTimeMusicValid == sv::ProcessContext::kProjectTimeMusicValid);
static_assert(ours::ProcessContext::kTempoValid == sv::ProcessContext::kTempoValid);
static_assert(ours::ProcessContext::kBarPositionValid == sv::ProcessContext::kBarPositionValid);
static_assert(ours::ProcessContext::kCycleValid == sv::ProcessContext::kCycleValid);
static_assert(ours::ProcessContext::kTimeSigValid == sv::ProcessContext::kTimeSigValid);
static_assert(ours::ProcessContext::kSmpteValid == sv::ProcessContext::kSmpteValid);
static_assert(ours::ProcessContext::kClockValid == sv::ProcessContext::kClockValid);
static_assert(ours::ProcessContext::kContTimeValid == sv::ProcessContext::kContTimeValid);
static_assert(ours::ProcessContext::kChordValid == sv::ProcessContext::kChordValid);
static_assert(ours::FrameRate::kPullDownRate == sv::FrameRate::kPullDownRate);
static_assert(ours::FrameRate::kDropRate == sv::FrameRate::kDropRate);

static_assert(ours::Event::kIsLive == sv::Event::kIsLive);
static_assert(ours::Event::kUserReserved1 == sv::Event::kUserReserved1);
static_assert(ours::Event::kUserReserved2 == sv::Event::kUserReserved2);
// The values below select the union member to read, unlike the flag bits above, which can be
// combined. If two of them were exchanged, the bytes of a note-off would be read as a note-on, and
// because the two records order their fields differently the values would be wrong too.
static_assert(ours::Event::kNoteOnEvent == sv::Event::kNoteOnEvent);
static_assert(ours::Event::kNoteOffEvent == sv::Event::kNoteOffEvent);
static_assert(ours::Event::kDataEvent == sv::Event::kDataEvent);
static_assert(ours::Event::kPolyPressureEvent == sv::Event::kPolyPressureEvent);
static_assert(ours::Event::kNoteExpressionValueEvent == sv::Event::kNoteExpressionValueEvent);
static_assert(ours::Event::kNoteExpressionTextEvent == sv::Event::kNoteExpressionTextEvent);
static_assert(ours::Event::kChordEvent == sv::Event::kChordEvent);
static_assert(ours::Event::kScaleEvent == sv::Event::kScaleEvent);
static_assert(ours::Event::kLegacyMIDICCOutEvent == sv::Event::kLegacyMIDICCOutEvent);
static_assert(ours::DataEvent::kMidiSysEx == sv::DataEvent::kMidiSysEx);

namespace osp = ours::speaker;
namespace ssp = sv::SpeakerArr;
// Published speakers live in the Vst namespace itself and published arrangements in SpeakerArr,
// while ours share one namespace. That is why sv and ssp both appear in this group but osp alone
// stands for our side.
static_assert(osp::kSpeakerL == sv::kSpeakerL && osp::kSpeakerR == sv::kSpeakerR && osp::kSpeakerC == sv::kSpeakerC);
static_assert(osp::kSpeakerLfe == sv::kSpeakerLfe && osp::kSpeakerLs == sv::kSpeakerLs &&
              osp::kSpeakerRs == sv::kSpeakerRs);
static_assert(osp::kSpeakerLc == sv::kSpeakerLc && osp::kSpeakerRc == sv::kSpeakerRc &&
              osp::kSpeakerS == sv::kSpeakerS);
static_assert(osp::kSpeakerSl == sv::kSpeakerSl && osp::kSpeakerSr == sv::kSpeakerSr &&
              osp::kSpeakerTc == sv::kSpeakerTc);
static_assert(osp::kSpeakerTfl == sv::kSpeakerTfl && osp::kSpeakerTfc == sv::kSpeakerTfc &&
              osp::kSpeakerTfr == sv::kSpeakerTfr);
static_assert(osp::kSpeakerTrl == sv::kSpeakerTrl && osp::kSpeakerTrc == sv::kSpeakerTrc &&
              osp::kSpeakerTrr == sv::kSpeakerTrr);
static_assert(osp::kSpeakerLfe2 == sv::kSpeakerLfe2 && osp::kSpeakerM == sv::kSpeakerM);
static_assert(osp::kSpeakerTsl == sv::kSpeakerTsl && osp::kSpeakerTsr == sv::kSpeakerTsr);
static_assert(osp::kSpeakerBfl == sv::kSpeakerBfl && osp::kSpeakerBfc == sv::kSpeakerBfc &&
              osp::kSpeakerBfr == sv::kSpeakerBfr);
// An arrangement is a mask of speaker bits, so stereo is the left bit together with the right one.
// Comparing the combined values checks how ours are composed, in addition to the single bits
// above.
static_assert(osp::kEmpty == ssp::kEmpty && osp::kMono == ssp::kMono && osp::kStereo == ssp::kStereo);

// Text has to be compared while running: two equal strings may have different addresses, and it is
// the characters that are matched across the module boundary. The two class names carry no
// namespace because the published header defines them as macros.
TEST(Vst3Oracle, TextConstantsAreThePublishedOnes) {
  EXPECT_STREQ(ours::kAudioModuleClass, kVstAudioEffectClass);
  EXPECT_STREQ(ours::kComponentControllerClass, kVstComponentControllerClass);
  EXPECT_STREQ(ours::kViewTypeEditor, sv::ViewType::kEditor);
  EXPECT_STREQ(ours::kPlatformTypeHWND, sb::kPlatformTypeHWND);
  EXPECT_STREQ(ours::kPlatformTypeNSView, sb::kPlatformTypeNSView);
  EXPECT_STREQ(ours::kPlatformTypeX11EmbedWindowID, sb::kPlatformTypeX11EmbedWindowID);
}

// --- Interface ids ------------------------------------------------------

TEST(Vst3Oracle, InterfaceIdsAreThePublishedOnes) {
  // The ids are held by reference. The published one is a character array, which can't be copied
  // in an initializer like this, and a reference keeps its array type, where a pointer would lose
  // the length. The name is there to identify the failing row.
  struct Case {
    const char* name;
    const ours::Uid& ours;
    const sb::TUID& published;
  };
  const Case cases[] = {
      {"FUnknown", ours::FUnknown::iid, sb::FUnknown_iid},
      {"IPluginBase", ours::IPluginBase::iid, sb::IPluginBase_iid},
      {"IPluginFactory", ours::IPluginFactory::iid, sb::IPluginFactory_iid},
      {"IPluginFactory2", ours::IPluginFactory2::iid, sb::IPluginFactory2_iid},
      {"IBStream", ours::IBStream::iid, sb::IBStream_iid},
      {"IComponent", ours::IComponent::iid, sv::IComponent_iid},
      {"IAudioProcessor", ours::IAudioProcessor::iid, sv::IAudioProcessor_iid},
      {"IEditController", ours::IEditController::iid, sv::IEditController_iid},
      {"IEditController2", ours::IEditController2::iid, sv::IEditController2_iid},
      {"IComponentHandler", ours::IComponentHandler::iid, sv::IComponentHandler_iid},
      {"IComponentHandler2", ours::IComponentHandler2::iid, sv::IComponentHandler2_iid},
      {"IConnectionPoint", ours::IConnectionPoint::iid, sv::IConnectionPoint_iid},
      {"IMessage", ours::IMessage::iid, sv::IMessage_iid},
      {"IAttributeList", ours::IAttributeList::iid, sv::IAttributeList_iid},
      {"IHostApplication", ours::IHostApplication::iid, sv::IHostApplication_iid},
      {"IUnitInfo", ours::IUnitInfo::iid, sv::IUnitInfo_iid},
      {"IUnitHandler", ours::IUnitHandler::iid, sv::IUnitHandler_iid},
      {"IMidiMapping", ours::IMidiMapping::iid, sv::IMidiMapping_iid},
      {"IEventList", ours::IEventList::iid, sv::IEventList_iid},
      {"IParameterChanges", ours::IParameterChanges::iid, sv::IParameterChanges_iid},
      {"IParamValueQueue", ours::IParamValueQueue::iid, sv::IParamValueQueue_iid},
      {"IPlugView", ours::IPlugView::iid, sb::IPlugView_iid},
      {"IPlugFrame", ours::IPlugFrame::iid, sb::IPlugFrame_iid},
      {"Linux::IEventHandler", ours::linux_ui::IEventHandler::iid, sb::Linux::IEventHandler_iid},
      {"Linux::ITimerHandler", ours::linux_ui::ITimerHandler::iid, sb::Linux::ITimerHandler_iid},
      {"Linux::IRunLoop", ours::linux_ui::IRunLoop::iid, sb::Linux::IRunLoop_iid},
  };
  for (const Case& c : cases) {
    // The comparison is on the 16 bytes as they lie in memory, since that is what queryInterface
    // implementations compare. The published byte order of an id differs between COM-compatible
    // and other platforms, so an id with the right digits in the wrong order fails here.
    EXPECT_EQ(0, std::memcmp(c.ours.bytes, c.published, 16)) << c.name;
  }
}

// --- Vtable order ---------------------------------------------------------
//
// A probe object whose table holds numbered entries: a call through any
// declaration lands in the entry of the slot that declaration assigns to
// the method, which records its number. Each method is called once through
// our declaration and once through the published one; both must land in
// the same slot.

namespace {
// The one channel between a probe entry and slotOf. An entry overwrites it with its own number,
// and -1 means that no entry has been reached since the last reset. It is a plain global, so two
// probes must not run at the same time.
int gLastSlot = -1;

// One function is instantiated per slot, so the number is baked into the function's address and
// nothing has to be passed in. It takes the object pointer alone and ignores whatever further
// arguments the caller supplied. Its zero is of no interest either, as slotOf throws the result
// away; for methods that return a double, what arrives there is not this value at all.
template <int N> uintptr_t probeEntry(void*) {
  gLastSlot = N;
  return 0;
}

using Entry = uintptr_t (*)(void*);
// The pack expands in ascending order, so element i of the array is the address of probeEntry<i>.
// That equality between position and recorded number is what lets a recorded number be read as a
// slot.
template <int... N> constexpr auto makeTable(std::integer_sequence<int, N...>) {
  return std::array<Entry, sizeof...(N)>{&probeEntry<N>...};
}
// The size has to exceed the highest slot called below, because a call beyond the end would jump
// to whatever follows the array. The longest interface here is IEditController: three FUnknown
// entries, two from IPluginBase and thirteen of its own put createView in slot 17. An interface
// with more than 40 entries would need a larger table.
const auto kProbeTable = makeTable(std::make_integer_sequence<int, 40>{});

// Backing storage for reference arguments. Just its address is handed over, since the probe
// entries don't look at their arguments, so the contents don't matter.
alignas(16) unsigned char gScratch[4096];

// Makes something to pass for a parameter of type T. A value parameter gets its zero value, which
// for a pointer is null. A reference has to name an object, so it is bound to the scratch buffer,
// whatever type it claims to be.
template <class T> T argument() {
  if constexpr (std::is_reference_v<T>) {
    return *reinterpret_cast<std::remove_reference_t<T>*>(gScratch);
  } else {
    return T{};
  }
}

// Finds a slot by making the call: the compiler turns the member pointer into a load from the
// object's table, and the entry reached there records its number. C is deduced as the class that
// declares the method, so an inherited method is called through its base. An overloaded name can't
// be passed, as the template arguments could not be deduced from it.
template <class R, class C, class... A> int slotOf(R (C::*method)(A...)) {
  // The probe stands in for an object of C: only its table pointer is read.
  // It is copied in as bytes and the barrier keeps that store, so the
  // optimizer cannot drop it as never read through its own type.
  alignas(16) static unsigned char probe[64];
  // The table pointer is placed at the very start of the probe, where the compiler expects it for
  // an interface without data members in front. The table itself has static storage, so the
  // address stays good for as long as the probe does.
  const Entry* table = kProbeTable.data();
  std::memcpy(probe, &table, sizeof table);
  asm volatile("" : : "r"(probe) : "memory");
  // Without this reset, a call that reached no entry would return the slot of the previous probe
  // and could look like a match.
  gLastSlot = -1;
  (std::launder(reinterpret_cast<C*>(probe))->*method)(argument<A>()...);
  return gLastSlot;
}

// The two slots are compared with each other, not with a written-down number, so the published
// header remains the reference. The text appended at the end names the method, because the two
// integers in a failure message would not identify it.
#define SAME_SLOT(O, S, m) EXPECT_EQ(slotOf(&ours::O::m), slotOf(&S::m)) << #O "::" #m
} // namespace

TEST(Vst3Oracle, EveryMethodSitsInThePublishedSlot) {
  // The one absolute expectation in this test. The comparisons below need just two equal results,
  // so this line shows that the mechanism reports a real slot: the first virtual method of the
  // root interface has to land in entry 0.
  EXPECT_EQ(0, slotOf(&ours::FUnknown::queryInterface));
  SAME_SLOT(FUnknown, sb::FUnknown, queryInterface);
  SAME_SLOT(FUnknown, sb::FUnknown, addRef);
  SAME_SLOT(FUnknown, sb::FUnknown, release);

  // Inherited entries come first, so with queryInterface, addRef and release in slots 0 to 2,
  // initialize is in slot 3 and terminate in slot 4. A method inserted, removed or moved in our
  // declaration shifts those after it, and the comparison fails from that point on.
  SAME_SLOT(IPluginBase, sb::IPluginBase, initialize);
  SAME_SLOT(IPluginBase, sb::IPluginBase, terminate);

  SAME_SLOT(IBStream, sb::IBStream, read);
  SAME_SLOT(IBStream, sb::IBStream, write);
  SAME_SLOT(IBStream, sb::IBStream, seek);
  SAME_SLOT(IBStream, sb::IBStream, tell);

  SAME_SLOT(IPluginFactory, sb::IPluginFactory, getFactoryInfo);
  SAME_SLOT(IPluginFactory, sb::IPluginFactory, countClasses);
  SAME_SLOT(IPluginFactory, sb::IPluginFactory, getClassInfo);
  SAME_SLOT(IPluginFactory, sb::IPluginFactory, createInstance);
  // The second factory interface extends the first. Its own method therefore follows the three
  // base entries and the four factory methods and lands in slot 7, which holds only if our
  // declaration derives in the same way.
  SAME_SLOT(IPluginFactory2, sb::IPluginFactory2, getClassInfo2);

  // An inherited method is named through the derived interface here, so the line also requires
  // that our IComponent has it. In the published declaration it comes from IPluginBase, which
  // moves the component's own methods to slot 5 and onwards.
  SAME_SLOT(IComponent, sv::IComponent, initialize);
  SAME_SLOT(IComponent, sv::IComponent, getControllerClassId);
  SAME_SLOT(IComponent, sv::IComponent, setIoMode);
  SAME_SLOT(IComponent, sv::IComponent, getBusCount);
  SAME_SLOT(IComponent, sv::IComponent, getBusInfo);
  SAME_SLOT(IComponent, sv::IComponent, getRoutingInfo);
  SAME_SLOT(IComponent, sv::IComponent, activateBus);
  SAME_SLOT(IComponent, sv::IComponent, setActive);
  SAME_SLOT(IComponent, sv::IComponent, setState);
  SAME_SLOT(IComponent, sv::IComponent, getState);

  // This interface derives from FUnknown directly and has no initialize or terminate of its own,
  // so its first method is in slot 3, not 5 as for IComponent. Deriving ours from IPluginBase
  // would move each of these eight methods by two.
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, setBusArrangements);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, getBusArrangement);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, canProcessSampleSize);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, getLatencySamples);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, setupProcessing);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, setProcessing);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, process);
  SAME_SLOT(IAudioProcessor, sv::IAudioProcessor, getTailSamples);

  SAME_SLOT(IEditController, sv::IEditController, terminate);
  SAME_SLOT(IEditController, sv::IEditController, setComponentState);
  SAME_SLOT(IEditController, sv::IEditController, setState);
  SAME_SLOT(IEditController, sv::IEditController, getState);
  SAME_SLOT(IEditController, sv::IEditController, getParameterCount);
  SAME_SLOT(IEditController, sv::IEditController, getParameterInfo);
  SAME_SLOT(IEditController, sv::IEditController, getParamStringByValue);
  SAME_SLOT(IEditController, sv::IEditController, getParamValueByString);
  // These conversions take and return floating-point values, which common calling conventions pass
  // in other registers than integers. That doesn't disturb the probe, because the slot is chosen
  // by the table lookup and the returned value is dropped.
  SAME_SLOT(IEditController, sv::IEditController, normalizedParamToPlain);
  SAME_SLOT(IEditController, sv::IEditController, plainParamToNormalized);
  SAME_SLOT(IEditController, sv::IEditController, getParamNormalized);
  SAME_SLOT(IEditController, sv::IEditController, setParamNormalized);
  SAME_SLOT(IEditController, sv::IEditController, setComponentHandler);
  SAME_SLOT(IEditController, sv::IEditController, createView);

  // Despite the number in its name, the published interface doesn't extend IEditController. It
  // starts again after the three FUnknown entries, so setKnobMode is in slot 3, and the same goes
  // for setDirty in IComponentHandler2 below.
  SAME_SLOT(IEditController2, sv::IEditController2, setKnobMode);
  SAME_SLOT(IEditController2, sv::IEditController2, openHelp);
  SAME_SLOT(IEditController2, sv::IEditController2, openAboutBox);

  SAME_SLOT(IComponentHandler, sv::IComponentHandler, beginEdit);
  SAME_SLOT(IComponentHandler, sv::IComponentHandler, performEdit);
  SAME_SLOT(IComponentHandler, sv::IComponentHandler, endEdit);
  SAME_SLOT(IComponentHandler, sv::IComponentHandler, restartComponent);
  SAME_SLOT(IComponentHandler2, sv::IComponentHandler2, setDirty);
  SAME_SLOT(IComponentHandler2, sv::IComponentHandler2, requestOpenEditor);
  SAME_SLOT(IComponentHandler2, sv::IComponentHandler2, startGroupEdit);
  SAME_SLOT(IComponentHandler2, sv::IComponentHandler2, finishGroupEdit);
  SAME_SLOT(IUnitHandler, sv::IUnitHandler, notifyUnitSelection);
  SAME_SLOT(IUnitHandler, sv::IUnitHandler, notifyProgramListChange);

  SAME_SLOT(IConnectionPoint, sv::IConnectionPoint, connect);
  SAME_SLOT(IConnectionPoint, sv::IConnectionPoint, disconnect);
  SAME_SLOT(IConnectionPoint, sv::IConnectionPoint, notify);
  SAME_SLOT(IMessage, sv::IMessage, getMessageID);
  SAME_SLOT(IMessage, sv::IMessage, setMessageID);
  SAME_SLOT(IMessage, sv::IMessage, getAttributes);
  SAME_SLOT(IAttributeList, sv::IAttributeList, setInt);
  SAME_SLOT(IAttributeList, sv::IAttributeList, getInt);
  SAME_SLOT(IAttributeList, sv::IAttributeList, setFloat);
  SAME_SLOT(IAttributeList, sv::IAttributeList, getFloat);
  SAME_SLOT(IAttributeList, sv::IAttributeList, setString);
  SAME_SLOT(IAttributeList, sv::IAttributeList, getString);
  SAME_SLOT(IAttributeList, sv::IAttributeList, setBinary);
  SAME_SLOT(IAttributeList, sv::IAttributeList, getBinary);
  SAME_SLOT(IHostApplication, sv::IHostApplication, getName);
  SAME_SLOT(IHostApplication, sv::IHostApplication, createInstance);

  // Twelve methods follow the three base entries, so this interface runs from slot 3 to slot 14.
  // Several of them have similar signatures, and exchanging two such methods would compile without
  // complaint and show up here alone.
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getUnitCount);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getUnitInfo);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getProgramListCount);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getProgramListInfo);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getProgramName);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getProgramInfo);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, hasProgramPitchNames);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getProgramPitchName);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getSelectedUnit);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, selectUnit);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, getUnitByBus);
  SAME_SLOT(IUnitInfo, sv::IUnitInfo, setUnitProgramData);
  SAME_SLOT(IMidiMapping, sv::IMidiMapping, getMidiControllerAssignment);

  SAME_SLOT(IEventList, sv::IEventList, getEventCount);
  SAME_SLOT(IEventList, sv::IEventList, getEvent);
  SAME_SLOT(IEventList, sv::IEventList, addEvent);
  SAME_SLOT(IParamValueQueue, sv::IParamValueQueue, getParameterId);
  SAME_SLOT(IParamValueQueue, sv::IParamValueQueue, getPointCount);
  SAME_SLOT(IParamValueQueue, sv::IParamValueQueue, getPoint);
  SAME_SLOT(IParamValueQueue, sv::IParamValueQueue, addPoint);
  SAME_SLOT(IParameterChanges, sv::IParameterChanges, getParameterCount);
  SAME_SLOT(IParameterChanges, sv::IParameterChanges, getParameterData);
  SAME_SLOT(IParameterChanges, sv::IParameterChanges, addParameterData);

  SAME_SLOT(IPlugView, sb::IPlugView, isPlatformTypeSupported);
  SAME_SLOT(IPlugView, sb::IPlugView, attached);
  SAME_SLOT(IPlugView, sb::IPlugView, removed);
  SAME_SLOT(IPlugView, sb::IPlugView, onWheel);
  SAME_SLOT(IPlugView, sb::IPlugView, onKeyDown);
  SAME_SLOT(IPlugView, sb::IPlugView, onKeyUp);
  SAME_SLOT(IPlugView, sb::IPlugView, getSize);
  SAME_SLOT(IPlugView, sb::IPlugView, onSize);
  SAME_SLOT(IPlugView, sb::IPlugView, onFocus);
  SAME_SLOT(IPlugView, sb::IPlugView, setFrame);
  SAME_SLOT(IPlugView, sb::IPlugView, canResize);
  SAME_SLOT(IPlugView, sb::IPlugView, checkSizeConstraint);
  SAME_SLOT(IPlugFrame, sb::IPlugFrame, resizeView);

  // These interfaces sit in a nested namespace of ours, and the macro accepts linux_ui:: as part
  // of the name because it merely puts ours:: in front of it.
  SAME_SLOT(linux_ui::IEventHandler, sb::Linux::IEventHandler, onFDIsSet);
  SAME_SLOT(linux_ui::ITimerHandler, sb::Linux::ITimerHandler, onTimer);
  SAME_SLOT(linux_ui::IRunLoop, sb::Linux::IRunLoop, registerEventHandler);
  SAME_SLOT(linux_ui::IRunLoop, sb::Linux::IRunLoop, unregisterEventHandler);
  SAME_SLOT(linux_ui::IRunLoop, sb::Linux::IRunLoop, registerTimer);
  SAME_SLOT(linux_ui::IRunLoop, sb::Linux::IRunLoop, unregisterTimer);
}

// --- Real objects across the two declarations ---------------------------
//
// Each object is handed over as a module would hand it: through a pointer
// whose origin the optimizer cannot see.

namespace {
// The cast goes through void*, so the address is passed on unchanged and no base-class adjustment
// takes place. The caller therefore has to convert the object to the exact interface first, as the
// tests below do; passing a concrete class with several bases could hand over the wrong table.
template <class To, class From> To* across(From* object) {
  void* p = object;
  // The empty instruction claims to read and rewrite p. The compiler must then treat the result as
  // an unknown pointer, and it can't resolve the virtual calls from the type it saw being created.
  asm volatile("" : "+r"(p));
  return static_cast<To*>(p);
}
} // namespace

TEST(Vst3Oracle, OurStreamWorksThroughThePublishedDeclaration) {
  // The variable has the same name as the namespace alias. That works because a name followed by
  // :: is looked up as a namespace or type, so ours::IBStream on the next line still means the
  // namespace.
  auto* ours = ours::MemoryStream::create();
  auto* stream = across<sb::IBStream>(static_cast<ours::IBStream*>(ours));
  char text[] = "published";
  sb::int32 written = 0;
  // Nine is the length of the text without its terminating zero. The write leaves the position at
  // 9, so the seek that follows has to move it back before anything can be read.
  EXPECT_EQ(sb::kResultOk, stream->write(text, 9, &written));
  EXPECT_EQ(9, written);
  sb::int64 pos = -1;
  EXPECT_EQ(sb::kResultOk, stream->seek(2, sb::IBStream::kIBSeekSet, &pos));
  EXPECT_EQ(2, pos);
  char back[8] = {};
  sb::int32 read = 0;
  // Counting from zero, offset 2 of "published" is the letter b, so four bytes give "blis". The
  // read also advances the position from 2 to 6, which is what tell is expected to report
  // afterwards.
  EXPECT_EQ(sb::kResultOk, stream->read(back, 4, &read));
  EXPECT_EQ(4, read);
  EXPECT_EQ(std::string("blis"), std::string(back, 4));
  EXPECT_EQ(sb::kResultOk, stream->tell(&pos));
  EXPECT_EQ(6, pos);
  void* obj = nullptr;
  // A successful query hands out another reference. Together with the one held since creation that
  // makes two, so the releases below have to return 1 and then 0, and leaving one out would keep
  // the stream alive.
  EXPECT_EQ(sb::kResultOk, stream->queryInterface(sb::IBStream_iid, &obj));
  EXPECT_EQ(static_cast<void*>(stream), obj);
  EXPECT_EQ(1u, stream->release());
  EXPECT_EQ(0u, stream->release());
}

TEST(Vst3Oracle, OurHostObjectsWorkThroughThePublishedDeclarations) {
  auto* app = new ours::HostApplication();
  auto* host = across<sv::IHostApplication>(static_cast<ours::IHostApplication*>(app));
  sv::String128 name = {};
  EXPECT_EQ(sb::kResultOk, host->getName(name));
  // The published character type isn't char16_t with every compiler, hence the cast. The string is
  // built up to the first zero, and the buffer was cleared beforehand so that there is one after a
  // shorter name.
  EXPECT_EQ(std::u16string(u"Fennick's VST3 Host"), std::u16string(reinterpret_cast<char16_t*>(name)));

  sb::TUID cid;
  // createInstance takes its ids as non-const arrays, while the published id is a constant. A
  // writable copy is needed, and it serves both as the class to create and as the interface wanted
  // from it.
  std::memcpy(cid, sv::IMessage_iid, 16);
  void* obj = nullptr;
  EXPECT_EQ(sb::kResultOk, host->createInstance(cid, cid, &obj));
  auto* message = static_cast<sv::IMessage*>(obj);
  ASSERT_NE(nullptr, message);
  message->setMessageID("hello");
  EXPECT_STREQ("hello", message->getMessageID());
  sv::IAttributeList* list = message->getAttributes();
  ASSERT_NE(nullptr, list);
  // The two values use separate keys and types. The negative number shows that the sign survives
  // the 64-bit integer path, and 0.25 has an exact binary form, so it can be compared for equality
  // after the round trip.
  EXPECT_EQ(sb::kResultOk, list->setInt("n", -42));
  EXPECT_EQ(sb::kResultOk, list->setFloat("f", 0.25));
  sb::int64 n = 0;
  double f = 0;
  // The results come back through reference parameters. Both variables start at zero, which
  // differs from the stored values, so a getter that reported success without writing would still
  // fail the comparisons.
  EXPECT_EQ(sb::kResultOk, list->getInt("n", n));
  EXPECT_EQ(sb::kResultOk, list->getFloat("f", f));
  EXPECT_EQ(-42, n);
  EXPECT_EQ(0.25, f);
  // The attribute list was obtained from the message and isn't released separately. It must not be
  // used after this line, since nothing here holds a reference to it.
  message->release();
  host->release();
}

TEST(Vst3Oracle, OurEventQueuesWorkThroughThePublishedDeclarations) {
  auto* events = ours::EventList::create(4);
  auto* list = across<sv::IEventList>(static_cast<ours::IEventList*>(events));
  // Clearing the event first gives the fields that aren't set below a defined value. type has to
  // agree with the union member being filled, here noteOn, or the receiver would read those bytes
  // as another record.
  sv::Event e = {};
  e.type = sv::Event::kNoteOnEvent;
  e.sampleOffset = 17;
  e.noteOn.pitch = 60;
  e.noteOn.velocity = 0.5f;
  EXPECT_EQ(sb::kResultOk, list->addEvent(e));
  EXPECT_EQ(1, list->getEventCount());
  sv::Event back = {};
  // The event is read into a second, cleared record, so the expected 17, 60 and 0.5 can't be left
  // over from the one that was added. They are spread over the event header and the union, which
  // exercises both parts of the layout.
  EXPECT_EQ(sb::kResultOk, list->getEvent(0, back));
  EXPECT_EQ(17, back.sampleOffset);
  EXPECT_EQ(60, back.noteOn.pitch);
  EXPECT_EQ(0.5f, back.noteOn.velocity);
  list->release();

  auto* changes = ours::ParameterChanges::create(2);
  auto* pc = across<sv::IParameterChanges>(static_cast<ours::IParameterChanges*>(changes));
  sb::int32 index = -1;
  sv::ParamID id = 7;
  // index is an output: it starts at -1 and has to become 0, the position of the first queue in
  // the list.
  sv::IParamValueQueue* queue = pc->addParameterData(id, index);
  ASSERT_NE(nullptr, queue);
  EXPECT_EQ(0, index);
  // index is reused here to receive the position of the new point. Its earlier meaning as the
  // queue's position is gone after this call, which is why the lookup below passes a literal 0.
  EXPECT_EQ(sb::kResultOk, queue->addPoint(5, 0.75, index));
  EXPECT_EQ(7u, queue->getParameterId());
  sb::int32 offset = -1;
  sv::ParamValue value = 0;
  // The queue is fetched again from the list instead of using the pointer from above. This shows
  // that the point was stored in the queue the list itself gives out, under both indices 0.
  EXPECT_EQ(sb::kResultOk, pc->getParameterData(0)->getPoint(0, offset, value));
  EXPECT_EQ(5, offset);
  EXPECT_EQ(0.75, value);
  pc->release();
}

// The other direction: an object written against the published declaration,
// driven through ours.
namespace {
// A minimal frame that records what it is given so the test can inspect it. release only counts
// and doesn't delete, which allows the object to live on the test's stack. The starting count of 1
// stands for that owner.
class PublishedFrame : public sb::IPlugFrame {
public:
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override {
    *obj = nullptr;
    // The object answers to its own interface and to the root one with the same pointer, which
    // fits because there is a single chain of bases. The output was cleared first, so an unknown
    // id leaves null behind along with kNoInterface.
    if (std::memcmp(iid, sb::IPlugFrame_iid, 16) == 0 || std::memcmp(iid, sb::FUnknown_iid, 16) == 0) {
      *obj = this;
      return sb::kResultOk;
    }
    return sb::kNoInterface;
  }
  sb::uint32 PLUGIN_API addRef() override { return ++refs; }
  sb::uint32 PLUGIN_API release() override { return --refs; }
  sb::tresult PLUGIN_API resizeView(sb::IPlugView* view, sb::ViewRect* rect) override {
    // The view is stored as a bare address and isn't called, so the test may pass one that points
    // to no object. The rectangle is copied, so it may go out of scope after the call, but it must
    // not be null.
    lastView = view;
    lastRect = *rect;
    return sb::kResultOk;
  }
  sb::uint32 refs = 1;
  sb::IPlugView* lastView = nullptr;
  sb::ViewRect lastRect;
};
} // namespace

TEST(Vst3Oracle, APublishedObjectWorksThroughOurDeclaration) {
  PublishedFrame published;
  auto* frame = across<ours::IPlugFrame>(static_cast<sb::IPlugFrame*>(&published));
  void* obj = nullptr;
  EXPECT_EQ(ours::kResultOk, frame->queryInterface(ours::IPlugFrame::iid.tuid(), &obj));
  // The view's id is one this frame doesn't implement. The call checks that a refusal arrives as
  // our own kNoInterface, just as the call before it checked success.
  EXPECT_EQ(ours::kNoInterface, frame->queryInterface(ours::IPlugView::iid.tuid(), &obj));
  EXPECT_EQ(2u, frame->addRef());
  ours::ViewRect rect{1, 2, 301, 202};
  // This address is a token that is never dereferenced. It merely has to come out on the other
  // side unchanged, which shows that the first argument was passed in the right place.
  auto* view = reinterpret_cast<ours::IPlugView*>(0x1000);
  EXPECT_EQ(ours::kResultOk, frame->resizeView(view, &rect));
  EXPECT_EQ(reinterpret_cast<sb::IPlugView*>(0x1000), published.lastView);
  // The width and height are computed by the published type from the edges our type supplied: 301
  // - 1 = 300 and 202 - 2 = 200. Four different edge values are used so that exchanged fields
  // would change a result.
  EXPECT_EQ(300, published.lastRect.getWidth());
  EXPECT_EQ(200, published.lastRect.getHeight());
  EXPECT_EQ(1u, frame->release());
}
