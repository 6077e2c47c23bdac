// A program linked with the global operators on the framework allocator, as
// the plug-in modules are: every plain new goes through the size classes.
#include "Core/CMemSizeClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(NrvGlobalOperators, PlainNewUsesTheSizeClasses)
{
    auto* small = new char[100];
    EXPECT_EQ(reinterpret_cast<unsigned char*>(small)[-1], 6);  // 97 … 112 bytes
    EXPECT_EQ(nrv::memBlockSize(small), 112u);
    delete[] small;
    auto big = std::make_unique<std::vector<double>>(10000);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(big->data())[-1], 255);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big->data()) % 16, 0u);
    std::string text(5000, 'x');
    EXPECT_EQ(nrv::memBlockSize(text.data()), 5001u);
}
