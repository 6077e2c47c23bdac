#pragma once
// Growable array of trivially copyable items with inline room for the first
// N items; the heap part comes from the framework allocator. Appending to a
// full array grows it to 2n+1 items (byte buffers: see reserve).
#include "Core/CCheckedObject.h"
#include "Core/CMemSizeClass.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nrv {

template <typename T, std::uint32_t N>
class CSmallArray : public CCheckedObject {
    static_assert(std::is_trivially_copyable_v<T>, "CSmallArray holds plain items only");

public:
    CSmallArray() = default;
    CSmallArray(const CSmallArray& other) { assign(other); }
    CSmallArray& operator=(const CSmallArray& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }
    CSmallArray(CSmallArray&& other) noexcept { take(other); }
    CSmallArray& operator=(CSmallArray&& other) noexcept
    {
        if (this != &other) {
            freeHeap();
            take(other);
        }
        return *this;
    }
    ~CSmallArray() { freeHeap(); }

    std::uint32_t size() const { return mSize; }
    std::uint32_t capacity() const { return mCapacity; }
    bool empty() const { return mSize == 0; }
    bool isInline() const { return mData == inlineData(); }
    T* data() { return mData; }
    const T* data() const { return mData; }
    T& operator[](std::uint32_t i) { return mData[i]; }
    const T& operator[](std::uint32_t i) const { return mData[i]; }
    /// Item at an index, unchecked (callers check).
    T get(std::uint32_t i) const { return mData[i]; }
    T* begin() { return mData; }
    T* end() { return mData + mSize; }
    const T* begin() const { return mData; }
    const T* end() const { return mData + mSize; }

    /// Room for at least capacity items: inline while it fits, else a heap
    /// block; heap storage is reallocated, inline items copied on the move.
    void reserve(std::uint32_t capacity)
    {
        if (capacity <= mCapacity)
            return;
        if (isInline()) {
            T* block = static_cast<T*>(memAlloc(std::size_t(capacity) * sizeof(T)));
            std::memcpy(static_cast<void*>(block), mData, std::size_t(mSize) * sizeof(T));
            mData = block;
        } else {
            mData = static_cast<T*>(memRealloc(mData, std::size_t(capacity) * sizeof(T)));
        }
        mCapacity = capacity;
    }

    /// Sets the count (room for it made first); new items are left as they are.
    void setSize(std::uint32_t count)
    {
        reserve(count);
        mSize = count;
    }

    /// Gives the array room for count items and makes count its length: the
    /// inline room when it fits, else a fresh heap block (earlier heap storage
    /// is freed, contents are not kept).
    void initCapacity(std::uint32_t count)
    {
        freeHeap();
        mData = inlineData();
        mCapacity = N;
        mSize = 0;
        if (count > N) {
            mData = static_cast<T*>(memAlloc(std::size_t(count) * sizeof(T)));
            mCapacity = count;
        }
        mSize = count;
    }

    void add(T item)
    {
        if (mSize == mCapacity)
            reserve(2 * mCapacity + 1);
        mData[mSize++] = item;
    }

    void insertAt(std::uint32_t index, T item)
    {
        if (mSize == mCapacity)
            reserve(2 * mCapacity + 1);
        std::memmove(static_cast<void*>(mData + index + 1), mData + index, std::size_t(mSize - index) * sizeof(T));
        mData[index] = item;
        ++mSize;
    }

    void removeAt(std::uint32_t index)
    {
        std::memmove(static_cast<void*>(mData + index), mData + index + 1, std::size_t(mSize - index - 1) * sizeof(T));
        --mSize;
    }

    /// Length 0, storage kept.
    void clear() { mSize = 0; }

    /// Length 0 and back to the inline room.
    void reset()
    {
        freeHeap();
        mData = inlineData();
        mCapacity = N;
        mSize = 0;
    }

    /// Takes over a heap block of the framework allocator as storage, without
    /// copying; earlier storage is freed.
    void adoptHeapBlock(T* block, std::uint32_t capacity, std::uint32_t count)
    {
        freeHeap();
        mData = block;
        mCapacity = capacity;
        mSize = count;
    }

    void assign(const CSmallArray& other)
    {
        mSize = 0;
        reserve(other.mSize);
        std::memcpy(static_cast<void*>(mData), other.mData, std::size_t(other.mSize) * sizeof(T));
        mSize = other.mSize;
    }

    void assign(const T* items, std::uint32_t count)
    {
        mSize = 0;
        reserve(count);
        if (count)
            std::memcpy(static_cast<void*>(mData), items, std::size_t(count) * sizeof(T));
        mSize = count;
    }

private:
    T* inlineData() { return reinterpret_cast<T*>(mInline); }
    const T* inlineData() const { return reinterpret_cast<const T*>(mInline); }

    void freeHeap()
    {
        if (!isInline())
            memFree(mData);
    }

    void take(CSmallArray& other)
    {
        if (other.isInline()) {
            mData = inlineData();
            mCapacity = N;
            std::memcpy(mInline, other.mInline, sizeof(mInline));
        } else {
            mData = other.mData;
            mCapacity = other.mCapacity;
        }
        mSize = other.mSize;
        other.mData = other.inlineData();
        other.mCapacity = N;
        other.mSize = 0;
    }

    T* mData = inlineData();
    std::uint32_t mCapacity = N;
    std::uint32_t mSize = 0;
    alignas(T) unsigned char mInline[N * sizeof(T)];
};

/// The framework's byte buffer: 48 bytes inline.
using CByteArray = CSmallArray<std::uint8_t, 48>;
/// A 16-bit character buffer: 24 characters inline.
using CWideCharBuffer = CSmallArray<char16_t, 24>;

} // namespace nrv
