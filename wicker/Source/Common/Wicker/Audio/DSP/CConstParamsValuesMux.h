#pragma once

#include "Wicker/Audio/DSP/TConstValueVectorMux.h"

namespace Wicker::Audio::DSP {

/// Two parameter value vectors seen as one (left entries first).
class CConstParamsValuesMux : public Containers::TConstValueVectorMux<double> {
public:
  using TConstValueVectorMux::TConstValueVectorMux;
};

} // namespace Wicker::Audio::DSP
