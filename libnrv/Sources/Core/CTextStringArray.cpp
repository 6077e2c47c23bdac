/*
 * Deletes and deep-copies the strings whose pointers the array owns.
 */
#include "Core/CTextStringArray.h"

namespace nrv {

void CTextStringArray::removeAt(std::uint32_t index)
{
    if (index >= mItems.size())
        return;
    delete mItems[index];
    mItems.removeAt(index);
}

void CTextStringArray::assign(const CTextStringArray& other)
{
    // Without this return, clear would delete the strings about to be copied.
    if (this == &other)
        return;
    clear();
    for (std::uint32_t i = 0; i < other.count(); ++i)
        add(other.get(i));
}

void CTextStringArray::clear()
{
    for (std::uint32_t i = mItems.size(); i-- > 0;)
        delete mItems[i];
    mItems.reset();
}

} // namespace nrv
