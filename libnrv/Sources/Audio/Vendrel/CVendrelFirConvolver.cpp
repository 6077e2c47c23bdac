#include "Audio/Vendrel/CVendrelFirConvolver.h"

#include "Audio/Vendrel/CVendrelFftSetupPool.h"
#include "Audio/Vendrel/VendrelKernels.h"

#include <Fft.h>

#include <cstring>
#include <new>

namespace nrv {

void CVendrelFirConvolver::List::append(Node* node)
{
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
}

CVendrelFirConvolver::Node* CVendrelFirConvolver::List::pop()
{
    Node* node = head;
    if (node) {
        head = node->next;
        if (!head)
            tail = nullptr;
        node->next = nullptr;
    }
    return node;
}

CVendrelFirConvolver::~CVendrelFirConvolver()
{
    freeAll();
    CVendrelFftSetupPool::instance().release(mSetup);
}

void CVendrelFirConvolver::freeNode(Node* node)
{
    mPool->release(node->data);
    delete node;
}

void CVendrelFirConvolver::freeAll()
{
    if (!mPool)
        return;
    if (mCurrent)
        freeNode(mCurrent);
    mCurrent = nullptr;
    for (List* list : {&mFree, &mPartitions, &mAccumulators})
        while (Node* node = list->pop())
            freeNode(node);
    mPool->release(mFftBuffer);
    mPool->release(mHistory);
    mFftBuffer = nullptr;
    mHistory = nullptr;
}

CVendrelFirConvolver::Node* CVendrelFirConvolver::takeNode()
{
    if (Node* node = mFree.pop()) {
        node->written = false;
        return node;
    }
    auto* node = new (std::nothrow) Node{nullptr, false, mPool->take(2 * mN)};
    if (node && !node->data) {
        delete node;
        node = nullptr;
    }
    return node;
}

bool CVendrelFirConvolver::init(CVendrelBlockSource& pool, std::int32_t order, std::int32_t partitions,
                                bool first, const double*& taps, std::int32_t& remaining)
{
    freeAll();
    mReady = false;
    mPool = &pool;
    mOrder = order;
    mN = 1 << order;
    mFirst = first;
    mDcSum = 0.0;
    mPartitionCount = 0;
    mRestart = true;
    // A held setup of the right order stays; any other goes back.
    if (mSetup && mSetup->order != order + 1) {
        CVendrelFftSetupPool::instance().release(mSetup);
        mSetup = nullptr;
    }
    if (!mSetup)
        mSetup = CVendrelFftSetupPool::instance().acquire(order + 1);
    mHistory = pool.take(mN);
    mFftBuffer = pool.take(2 * mN);
    mCurrent = takeNode();
    if (!mSetup || !mHistory || !mFftBuffer || !mCurrent || partitions < 1)
        return false;
    const double scale = mSetup->scale;
    for (std::int32_t j = 0; j < partitions; ++j) {
        Node* partition = takeNode();
        Node* accumulator = partition ? takeNode() : nullptr;
        if (!accumulator) {
            if (partition)
                freeNode(partition);
            return false;
        }
        double* h = partition->data;
        const std::int32_t count = remaining < mN ? (remaining > 0 ? remaining : 0) : mN;
        for (std::int32_t i = 0; i < count; ++i)
            h[i] = scale * taps[i];
        std::memset(h + count, 0, sizeof(double) * std::size_t(2 * mN - count));
        taps += count;
        remaining -= count;
        fftRealForward(h, h, mSetup->spec, mSetup->workBuffer);
        mDcSum += h[0];
        mPartitions.append(partition);
        mAccumulators.append(accumulator);
        ++mPartitionCount;
    }
    mReady = true;
    return true;
}

void CVendrelFirConvolver::completeBlock()
{
    const std::int32_t size = 2 * mN;
    double* x = mFftBuffer;
    fftRealForward(x, x, mSetup->spec, mSetup->workBuffer);
    Node* acc = mAccumulators.head;
    for (Node* part = mPartitions.head; part && acc; part = part->next, acc = acc->next) {
        const double* h = part->data;
        double* a = acc->data;
        if (acc->written) {
            a[0] += x[0] * h[0];
            a[1] += x[1] * h[1];
            fftComplexMulAdd(x + 2, h + 2, a + 2, mN - 1);
        } else {
            fftMulPackedSpectra(x, h, a, size);
            acc->written = true;
        }
    }
    if (mDcPending) {
        // What the constant signal before the restart would have added: the
        // partitions after j, for the accumulator emitted j blocks from now.
        mDcPending = false;
        acc = mAccumulators.head;
        for (Node* part = mPartitions.head; part && acc; part = part->next, acc = acc->next) {
            double later = 0.0;
            for (Node* p = part->next; p; p = p->next)
                later += p->data[0];
            acc->data[0] += mRestartInput * later;
        }
    }
    mFree.append(mCurrent);
    mCurrent = mAccumulators.pop();
    fftRealInverse(mCurrent->data, mCurrent->data, mSetup->spec, mSetup->workBuffer);
    // The retired output node comes back as the new last accumulator: no allocation.
    Node* last = mFree.pop();
    last->written = false;
    mAccumulators.append(last);
    mToBlockEnd = mN;
}

void CVendrelFirConvolver::process(const double* input, double* output, std::int32_t n)
{
    if (n <= 0)
        return;
    if (!mReady) {
        if (mFirst)
            std::memset(output, 0, sizeof(double) * std::size_t(n));
        return;
    }
    if (mRestart) {
        mRestart = false;
        const double x0 = input[0];
        mRestartInput = x0 / mSetup->scale;
        mRestartOutput = mRestartInput * mDcSum;
        mDcPending = true;
        mToBlockEnd = mN;
        for (std::int32_t i = 0; i < mN; ++i) {
            mHistory[i] = x0;
            mCurrent->data[i] = mRestartOutput;
        }
        for (Node* acc = mAccumulators.head; acc; acc = acc->next)
            acc->written = false;
    }
    while (n > 0) {
        const std::int32_t c = n < mToBlockEnd ? n : mToBlockEnd;
        const std::int32_t d = mN - mToBlockEnd;
        for (std::int32_t i = 0; i < c; ++i) {
            mFftBuffer[d + i + mN] = mHistory[d + i];
            mHistory[d + i] = input[i];
            mFftBuffer[d + i] = input[i];
        }
        if (mFirst)
            copyDoubles(mCurrent->data + d, output, c);
        else
            addDoubles(mCurrent->data + d, output, c);
        if (c < mToBlockEnd)
            mToBlockEnd -= c;
        else
            completeBlock();
        input += c;
        output += c;
        n -= c;
    }
}

} // namespace nrv
