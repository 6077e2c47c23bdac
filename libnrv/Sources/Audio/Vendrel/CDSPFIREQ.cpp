#include "Audio/Vendrel/CDSPFIREQ.h"

#include <Fft.h>

#include <cmath>
#include <cstring>

namespace nrv {

struct CDSPFIREQList {
    CCriticalSection lock{4000};
    CDSPFIREQ* head = nullptr;  ///< most recently requested first
    ~CDSPFIREQList()
    {
        while (head) {
            CDSPFIREQ* next = head->mNext;
            delete head;
            head = next;
        }
    }
    static CDSPFIREQList& get()
    {
        static CDSPFIREQList list;
        return list;
    }
    // Frees idle instances beyond the limit, least recently requested first.
    void trim()
    {
        std::int32_t idle = 0;
        for (CDSPFIREQ* i = head; i; i = i->mNext)
            idle += i->mRefs == 0 ? 1 : 0;
        while (idle > CDSPFIREQ::kMaxIdleInstances) {
            CDSPFIREQ** victim = nullptr;
            for (CDSPFIREQ** link = &head; *link; link = &(*link)->mNext)
                if ((*link)->mRefs == 0)
                    victim = link;
            CDSPFIREQ* gone = *victim;
            *victim = gone->mNext;
            delete gone;
            --idle;
        }
    }
};

CDSPFIREQ::~CDSPFIREQ()
{
    while (mCache) {
        CCacheEntry* next = mCache->next;
        delete mCache;
        mCache = next;
    }
    fftFree(mRows);
}

std::int32_t CDSPFIREQ::plannedHalf(double sampleRate, double length, std::int32_t pointCount, double minFreq,
                                    double maxFreq)
{
    if (!(sampleRate > 0.0) || !(length > 0.0) || pointCount < 1 || !std::isfinite(sampleRate) ||
        !std::isfinite(length) || !std::isfinite(minFreq) || !std::isfinite(maxFreq) ||
        std::ceil(0.5 * length) > double(kMaxHalf))
        return 0;
    // As create() sets it.
    return std::int32_t(std::ceil(0.5 * length));
}

CDSPFIREQ* CDSPFIREQ::getInstance(double sampleRate, double length, std::int32_t pointCount, double minFreq,
                                  double maxFreq, bool logSpacing)
{
    if (plannedHalf(sampleRate, length, pointCount, minFreq, maxFreq) == 0)
        return nullptr;
    CDSPFIREQList& list = CDSPFIREQList::get();
    // Held while a new grid is computed, so concurrent first requests make it once.
    CCriticalSectionLock hold(list.lock);
    for (CDSPFIREQ** link = &list.head; *link; link = &(*link)->mNext) {
        CDSPFIREQ* i = *link;
        if (i->mSampleRate == sampleRate && i->mLength == length && i->mPointCount == pointCount &&
            i->mMinFreq == minFreq && i->mMaxFreq == maxFreq && i->mLogSpacing == logSpacing) {
            *link = i->mNext;
            i->mNext = list.head;
            list.head = i;
            ++i->mRefs;
            return i;
        }
    }
    auto* instance = new CDSPFIREQ();
    instance->mSampleRate = sampleRate;
    instance->mLength = length;
    instance->mPointCount = pointCount;
    instance->mMinFreq = minFreq;
    instance->mMaxFreq = maxFreq;
    instance->mLogSpacing = logSpacing;
    if (!instance->create()) {
        delete instance;
        return nullptr;
    }
    instance->mRefs = 1;
    instance->mNext = list.head;
    list.head = instance;
    list.trim();
    return instance;
}

void CDSPFIREQ::releaseInstance(CDSPFIREQ* instance)
{
    if (!instance)
        return;
    CDSPFIREQList& list = CDSPFIREQList::get();
    CCriticalSectionLock hold(list.lock);
    --instance->mRefs;
    list.trim();
}

std::int32_t CDSPFIREQ::instanceCount()
{
    CDSPFIREQList& list = CDSPFIREQList::get();
    CCriticalSectionLock hold(list.lock);
    std::int32_t count = 0;
    for (CDSPFIREQ* i = list.head; i; i = i->mNext)
        ++count;
    return count;
}

bool CDSPFIREQ::create()
{
    double low = mMinFreq, high = mMaxFreq;
    // A range given from the top runs its grid downwards: gain j still
    // applies at the j-th frequency from the minimum, so the segments are
    // laid out over the ascending grid with the gain indexes reversed.
    const bool reversed = high < low;
    if (reversed)
        std::swap(low, high);
    // A logarithmic grid needs a positive start; from 0 it is spaced linearly.
    const bool logSpacing = mLogSpacing && low > 0.0;
    const std::int32_t count = mPointCount;
    double c = 1.0, d = 0.0;
    if (count > 1) {
        if (logSpacing)
            c = std::exp(std::log(high / low) / double(count - 1));
        else
            d = (high - low) / double(count - 1);
    }
    auto gainAt = [reversed, count](std::int32_t j) { return reversed ? count - 1 - j : j; };
    CSmallArray<double, 16> ascending;
    ascending.setSize(std::uint32_t(count));
    double f = low;
    for (std::int32_t j = 0; j < count; ++j) {
        ascending[std::uint32_t(j)] = 2.0 * f / mSampleRate;
        f = f * c + d;
    }
    if (low <= 0.0)
        ascending[0] = 0.0;
    mGrid.setSize(std::uint32_t(count));
    for (std::int32_t j = 0; j < count; ++j)
        mGrid[std::uint32_t(gainAt(j))] = ascending[std::uint32_t(j)];
    mHalf = std::int32_t(std::ceil(0.5 * mLength));
    mStride = mHalf + (mHalf % 2);
    mFull = 2 * mHalf;
    mStartsAboveZero = ascending[0] > 0.0;
    mHasTail = ascending[std::uint32_t(count - 1)] < 1.0;

    // Segments in order: head, interior, tail; zero-width ones carry nothing
    // (their rows would divide by zero) and are left out. The response is
    // integrated from 0 to Nyquist only: a segment reaching past it keeps
    // its line (its end gains at a and b) but ends at 1, and one starting at
    // or above it is left out; integrating on up to the grid's end would add
    // the part above Nyquist to every tap (+14 dB at 8 kHz for a 20 kHz grid).
    auto addSegment = [this](double a, double b, std::int32_t ga, std::int32_t gb) {
        if (!(b != a) || !(a < 1.0))
            return;
        mSegmentA.add(a);
        mSegmentB.add(b);
        mSegmentEnd.add(b < 1.0 ? b : 1.0);
        mSegmentGainA.add(ga);
        mSegmentGainB.add(gb);
    };
    if (mStartsAboveZero)
        addSegment(0.0, ascending[0], gainAt(0), gainAt(0));
    for (std::int32_t j = 1; j < count; ++j)
        addSegment(ascending[std::uint32_t(j - 1)], ascending[std::uint32_t(j)], gainAt(j - 1), gainAt(j));
    if (mHasTail)
        addSegment(ascending[std::uint32_t(count - 1)], 1.0, gainAt(count - 1), gainAt(count - 1));
    mSegmentCount = std::int32_t(mSegmentA.size());
    const std::int64_t doubles = 2 * std::int64_t(mSegmentCount > 0 ? mSegmentCount : 1) * mStride;
    if (doubles * 8 > std::int64_t(0x7fffffc0))
        return false;
    mRows = static_cast<double*>(fftMalloc(std::int32_t(doubles * 8)));
    if (!mRows)
        return false;
    std::memset(mRows, 0, std::size_t(doubles) * 8);
    computeRows();
    return true;
}

void CDSPFIREQ::computeRows()
{
    const std::int32_t half = mHalf;
    // Window cos(pi n / length) at distance n from the centre, by recurrence.
    CSmallArray<double, 16> window;
    window.setSize(std::uint32_t(half));
    const double step = std::cos(M_PI / mLength);
    double prev = std::cos(M_PI / mLength), cur = 1.0;
    for (std::int32_t n = 0; n < half; ++n) {
        window[std::uint32_t(n)] = cur;
        const double nextValue = 2.0 * step * cur - prev;
        prev = cur;
        cur = nextValue;
    }
    // sin and cos of n pi nu for n = 1 - half .. 0, two-term recurrence from
    // exact seeds at -half and 1 - half.
    auto trig = [half](double nu, double* s, double* co) {
        const double factor = 2.0 * std::cos(M_PI * nu);
        double sPrev = std::sin(-double(half) * M_PI * nu), cPrev = std::cos(-double(half) * M_PI * nu);
        double sCur = std::sin(double(1 - half) * M_PI * nu), cCur = std::cos(double(1 - half) * M_PI * nu);
        for (std::int32_t k = 0; k < half; ++k) {
            s[k] = sCur;
            co[k] = cCur;
            const double sNext = factor * sCur - sPrev, cNext = factor * cCur - cPrev;
            sPrev = sCur;
            cPrev = cCur;
            sCur = sNext;
            cCur = cNext;
        }
    };
    CSmallArray<double, 16> trigStore;
    trigStore.setSize(4 * std::uint32_t(half));
    double* sa = trigStore.data();
    double* ca = sa + half;
    double* sb = ca + half;
    double* cb = sb + half;
    double lastNu = -1.0;
    for (std::int32_t s = 0; s < mSegmentCount; ++s) {
        // The line runs from a to b; its integral from a to e (e = b, or 1
        // when b lies above Nyquist).
        const double a = mSegmentA[std::uint32_t(s)], b = mSegmentB[std::uint32_t(s)];
        const double e = mSegmentEnd[std::uint32_t(s)];
        // The frequency shared with the previous segment is reused.
        if (a == lastNu) {
            std::swap(sa, sb);
            std::swap(ca, cb);
        } else {
            trig(a, sa, ca);
        }
        trig(e, sb, cb);
        lastNu = e;
        double* rowA = mRows + std::size_t(s) * std::size_t(mStride);
        double* rowB = mRows + (std::size_t(mSegmentCount) + std::size_t(s)) * std::size_t(mStride);
        for (std::int32_t k = 0; k + 1 < half; ++k) {
            const double t = double(k - (half - 1)) * M_PI;
            const double w = window[std::uint32_t(half - 1 - k)];
            const double denom = (a - b) * t;
            rowA[k] = w * (e * sb[k] - a * sa[k] +
                           (cb[k] - ca[k]) / t) / denom;
            rowB[k] = w * (sb[k] - sa[k]) / denom;
        }
        rowA[half - 1] = (e * e - a * a) / (2.0 * (a - b));
        rowB[half - 1] = (e - a) / (a - b);
    }
}

} // namespace nrv
