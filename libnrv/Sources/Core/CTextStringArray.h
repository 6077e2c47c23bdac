#pragma once
// An owned array of owned strings: inline room for 4 pointers, growing to
// 2n+1; deleting the array deletes every string, last first.
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

namespace nrv {

class CTextStringArray : public CCheckedObject {
public:
    CTextStringArray() = default;
    CTextStringArray(const CTextStringArray& other) { assign(other); }
    CTextStringArray& operator=(const CTextStringArray& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }
    ~CTextStringArray() { clear(); }

    std::uint32_t count() const { return mItems.size(); }
    const CTextString& get(std::uint32_t index) const { return *mItems[index]; }
    CTextString& get(std::uint32_t index) { return *mItems[index]; }
    const CTextString& operator[](std::uint32_t index) const { return *mItems[index]; }

    /// Appends a copy.
    void add(const CTextString& text) { mItems.add(new CTextString(text)); }
    /// Appends a string the array then owns.
    void addOwned(CTextString* text) { mItems.add(text); }
    /// Deletes the string at index and closes the gap.
    void removeAt(std::uint32_t index);
    /// Deep copy.
    void assign(const CTextStringArray& other);
    /// Deletes every string, last first.
    void clear();

private:
    CSmallArray<CTextString*, 4> mItems;
};

} // namespace nrv
