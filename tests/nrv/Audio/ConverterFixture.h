#pragma once
// Converters and parameter definitions built in code: a root object holding
// the equalizer's shared converters (gain, freq, real, time, text, enum,
// enum-enable) and a helper that initialises a definition under it.
#include "Audio/Params/CAudioParamConverter.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamInfo.h"

#include <string>
#include <utility>
#include <vector>

namespace audiotest {

using Attrs = std::vector<std::pair<const char*, std::string>>;

/// Registers the converter and definition tags once per process.
void registerAudioTags();

class ConverterTree {
public:
    ConverterTree();
    ~ConverterTree();
    nrv::CObject* root() const { return mRoot; }
    nrv::CAudioParamConverter* converter(const char* name) const;
    /// A converter of the tag with the attributes, initialised; null and the
    /// error message on failure.
    nrv::CAudioParamConverter* addConverter(const char* tag, const char* name, const Attrs& attrs, std::string* error);
    /// A definition under the root with the attributes, initialised; its
    /// init error's first message in *error.
    nrv::CAudioParamDef* addDef(const char* name, const Attrs& attrs, std::string* error);
    /// An object of the tag under parent with the attributes, through init
    /// and initChilds; the first error's message in *error.
    nrv::CObject* addObject(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs,
                            std::string* error, bool lifecycle = true);

private:
    nrv::CObject* mRoot = nullptr;
};

/// An information record of one real slot over [lo, hi] with the converter.
void makeSlotInfo(nrv::CAudioParamInfo& info, nrv::CAudioParamConverter* converter, double lo, double hi);

} // namespace audiotest
