#pragma once
// Where the convolution engine takes its working blocks from. The process
// graph supplies its own unlocked block-buffer pool through this interface;
// the default source takes 64-byte aligned blocks from the heap.
// A source is used by one thread at a time.
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CVendrelBlockSource : public CCheckedObject {
public:
    virtual ~CVendrelBlockSource() = default;
    /// A block of samples (>= 1) doubles, at least 16-byte aligned, contents
    /// unspecified; null when memory runs out.
    virtual double* take(std::int32_t samples);
    /// Gives a block of take() back; null is ignored.
    virtual void release(double* block);

    /// The process-wide heap source (thread-safe).
    static CVendrelBlockSource& heap();
};

} // namespace nrv
