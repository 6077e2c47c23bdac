#pragma once
// A short job run on a persistent pool thread (see CWorkerThreadPool).
// The pool thread writes result after each run; the user reads it only after
// it has seen the thread's busy flag clear under the thread's lock.
#include "Core/CError.h"

namespace nrv {

class CPersistentThread;

class CWorkerThread : public CCheckedObject {
public:
    CWorkerThread() = default;
    /// Frees the result of the last run, if any was left.
    virtual ~CWorkerThread() { discardError(result); }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    /// The work, on the pool thread; an error or null.
    virtual CError* doJob() = 0;

    CError* result = nullptr;            ///< owned; of the last run
    CPersistentThread* thread = nullptr; ///< the thread it is attached to, not owned
};

} // namespace nrv
