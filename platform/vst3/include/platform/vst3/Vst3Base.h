// The root of every VST3 interface, the module's factory and the byte
// stream that carries states.
//
// Each interface is a struct of pure virtual functions in the published
// vtable order (a destructor would add slots, so none is declared) with its
// id as the static member iid.
#pragma once

#include "platform/vst3/Vst3Types.h"

namespace platform::vst3 {

struct FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;
};

struct IPluginBase : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;
};

/// Seek origins of IBStream::seek.
enum StreamSeekMode : int32_t { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

struct IBStream : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  virtual tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) = 0;
  virtual tresult seek(int64_t pos, int32_t mode, int64_t* result) = 0;
  virtual tresult tell(int64_t* pos) = 0;
};

/// Text sizes of the factory records (bytes, terminator included).
constexpr int32_t kFactoryUrlSize = 256;
constexpr int32_t kFactoryEmailSize = 128;
constexpr int32_t kFactoryNameSize = 64;
constexpr int32_t kClassCategorySize = 32;
constexpr int32_t kClassNameSize = 64;
constexpr int32_t kClassSubCategoriesSize = 128;
constexpr int32_t kClassVendorSize = 64;
constexpr int32_t kClassVersionSize = 64;

struct PFactoryInfo {
  enum FactoryFlags : int32_t {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4
  };
  char vendor[kFactoryNameSize];
  char url[kFactoryUrlSize];
  char email[kFactoryEmailSize];
  int32_t flags;
};

/// Cardinality of a class that may be created any number of times.
constexpr int32_t kManyInstances = 0x7FFFFFFF;

struct PClassInfo {
  TUID cid;
  int32_t cardinality;
  char category[kClassCategorySize];
  char name[kClassNameSize];
};

/// Class flags of PClassInfo2.
enum ComponentFlags : uint32_t { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

struct PClassInfo2 {
  TUID cid;
  int32_t cardinality;
  char category[kClassCategorySize];
  char name[kClassNameSize];
  uint32_t classFlags;
  char subCategories[kClassSubCategoriesSize];
  char vendor[kClassVendorSize];
  char version[kClassVersionSize];
  char sdkVersion[kClassVersionSize];
};

struct IPluginFactory : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32_t countClasses() = 0;
  virtual tresult getClassInfo(int32_t index, PClassInfo* info) = 0;
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};

struct IPluginFactory2 : IPluginFactory {
  static constexpr Uid iid = Uid::fromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
  virtual tresult getClassInfo2(int32_t index, PClassInfo2* info) = 0;
};

/// Class categories of the factory's records.
constexpr const char* kAudioModuleClass = "Audio Module Class";
constexpr const char* kComponentControllerClass = "Component Controller Class";

/// The module's exported entry points on Linux.
using GetFactoryProc = IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void* sharedLibraryHandle);
using ModuleExitProc = bool (*)();

} // namespace platform::vst3
