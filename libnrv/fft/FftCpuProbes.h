#pragma once
// Processor probes and floating-point environment routines of the FFT
// library's processor layer. Nothing in the system needs them; they complete
// the layer. All read CPUID through the same (replaceable) source.
#include <cstdint>

extern "C" {

/// One-feature probes: 1 when present, else 0.
int32_t fftHasTsc(void);
int32_t fftHasMmx(void);
int32_t fftHasSse(void);
int32_t fftHasSse2(void);
int32_t fftHasSse3(void);
int32_t fftHasSsse3(void);
int32_t fftHasSse41(void);
int32_t fftHasSse42(void);
int32_t fftHasMovbe(void);
/// Extended leaf 0x80000001 EDX bit 29; 0 when that leaf is not reported.
int32_t fftHasLongMode(void);
/// Leaf 1 EDX bit 28 and more than one logical processor in EBX bits 16-23.
int32_t fftHasMultipleLogical(void);
/// Leaf 4 EAX bits 26-31 plus 1, or 1 below leaf 4.
int32_t fftCoresPerPackage(void);

struct FftProcessorRecord {
  int32_t family, stepping, model, processorType;
  uint32_t leaf1Edx, leaf2Eax, leaf2Edx;
  int32_t mmx, sse, sse2, multipleLogical, sse3, longMode, ssse3, coresPerPackage, sse41, sse42;
  int32_t extendedFamily, extendedModel, movbe, avx, osxsave;
};
/// Fills the record (nothing for null).
void fftGetProcessorRecord(FftProcessorRecord* record);

uint64_t fftReadTsc(void);

/// MXCSR: reset to 0x1F80 returning the previous value; read; replace the
/// masked bits returning the previous value; write; set the rounding field
/// (bits 13-14) unless it already holds the value (0..3).
uint32_t fftResetMxcsr(void);
uint32_t fftGetMxcsr(void);
uint32_t fftSetMxcsrBits(uint32_t mask, uint32_t bits);
void fftSetMxcsr(uint32_t value);
void fftSetMxcsrRounding(uint32_t mode);

/// x87 control and status words.
uint16_t fftGetX87Control(void);
uint16_t fftSetX87ControlBits(uint16_t mask, uint16_t bits);
/// As fftSetX87ControlBits but loads the word only when the bits differ.
uint16_t fftUpdateX87ControlBits(uint16_t mask, uint16_t bits);
void fftSetX87Control(uint16_t word);
uint16_t fftGetX87Status(void);
uint16_t fftGetX87StatusAndClear(void);

/// Abstract control word of the C run-time's floating-point control (its
/// exception masks, denormal mask, rounding, precision and infinity fields).
uint32_t fftX87ControlToAbstract(uint16_t control);
uint16_t fftAbstractToX87Control(uint32_t abstract);
uint32_t fftX87StatusToAbstract(uint16_t status);

int32_t fftIsNan(double x);
int32_t fftIsFinite(double x);
/// 1 when the MXCSR mask stored by FXSAVE has bit 6 (denormals-are-zero).
int32_t fftSupportsDenormalsAreZero(void);

}  // extern "C"
