#pragma once
// The load-time entry and VSTPluginMain of an nrv VST2 module. A module's
// one entry source includes this header once and names its identity:
//
//   NRV_VST2_MODULE(kIdentity)
//
// The ELF constructor is the library entry's process attach (the start-up
// of ModuleStart.h, FFT level first when the product uses it), the ELF
// destructor its process detach (guard, then the globals' teardowns in
// reverse); after the module's static destructors the framework's singletons
// and allocator chunks go (CModuleUnload.h). VSTPluginMain creates one adapter per call, or answers null
// when the start-up failed or the host refuses.
#include "Audio/VST/CAudioWrapperVST.h"
#include "Other/ModuleStart.h"

#define NRV_VST2_MODULE(identity)                                                                                      \
    namespace {                                                                                                        \
    __attribute__((constructor)) void nrvModuleAttach()                                                                \
    {                                                                                                                  \
        ::nrv::prepareModuleUnload();                                                                                  \
        ::nrv::attachModule(identity);                                                                                 \
    }                                                                                                                  \
    __attribute__((destructor)) void nrvModuleDetach()                                                                 \
    {                                                                                                                  \
        ::nrv::detachModule();                                                                                         \
    }                                                                                                                  \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster)          \
    {                                                                                                                  \
        return CAudioWrapperVST::createInstance(audioMaster);                                                          \
    }
