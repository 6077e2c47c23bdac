/*
 * Exercises the char vector in its role as a string, then the CCharString class that forwards to
 * it. The size counts the terminating zero, so "abc" has size 4 and length 3, while a string
 * without a buffer has size 0 and still reads as "". Capacity is tracked apart from size and
 * shrinks only when a call forces it. Many cases are tables of literal inputs, and several pass a
 * source that lies in the string's own buffer.
 */
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/TDynamicVector.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <new>
#include <cstring>
#include <string>

namespace Wicker::Core {
namespace {

static_assert(std::is_same_v<TDynamicVector<char>, CString>, "the char vector is the string");

TEST(CString, ResizeCapacitiesFollowTheExponentialPolicy) {
  CString s;
  s = "abc";
  EXPECT_EQ(s.GetSize(), 4);
  EXPECT_EQ(s.GetCapacity(), 4);
  s.Append("d");
  EXPECT_EQ(s.GetSize(), 5);
  EXPECT_EQ(s.GetCapacity(), 8);
  CString unforced(s);
  // Reserve counts characters without the terminator, so 7 asks for 8 bytes. The unforced Truncate
  // then lowers only the size.
  unforced.Reserve(7);
  unforced.Truncate(2, false);
  EXPECT_EQ(unforced.GetCapacity(), 8);
  // The forced form recomputes the capacity: size 3 is below two thirds of 8, so it drops to 3
  // rounded up to a multiple of four, which is 4.
  s.Truncate(2, true);
  EXPECT_STREQ(s.CStr(), "ab");
  EXPECT_EQ(s.GetSize(), 3);
  EXPECT_EQ(s.GetCapacity(), 4);
}

// The append case claims INT_MAX characters of a one-character text, so the refusal must also come
// before the source is read.
TEST(CString, GrowthPastTheLargestCapacityFailsAndLeavesTheText) {
  struct Case {
    const char* name;
    void (*grow)(CString&);
  };
  // None of these may allocate: the size is refused before any buffer.
  const Case cases[] = {
      {"resize past the cap", [](CString& s) { s.Resize(CExpGrowthStrategy::kMaxCapacity + 5, false); }},
      {"resize to INT_MAX", [](CString& s) { s.Resize(INT_MAX, true); }},
      {"append past int", [](CString& s) { s.Append("x", INT_MAX, false); }},
      {"reserve INT_MAX", [](CString& s) { s.Reserve(INT_MAX); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CString s("abc");
    const int capacity = s.GetCapacity();
    EXPECT_THROW(c.grow(s), std::bad_alloc);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetCapacity(), capacity);
    EXPECT_STREQ(s.CStr(), "abc");
    // A further append works only if the size, terminator and buffer all survived the refused
    // call.
    s.Append("d");
    EXPECT_STREQ(s.CStr(), "abcd");
  }
}

TEST(CString, UnforcedShrinkKeepsOldBytes) {
  CString s("abcdef");
  s.Resize(3, false);
  EXPECT_EQ(s.GetCapacity(), 8);
  // "abcdef" takes 7 bytes in a capacity of 8. Index 4 lies beyond the new size 3 but still inside
  // the buffer, where the old byte remains.
  EXPECT_EQ(s.GetBuffer()[4], 'e');
}

TEST(CString, AttachedOneByteBufferSurvivesForcedClear) {
  CString s;
  s.Attach(new char[1]{0});
  EXPECT_EQ(s.GetCapacity(), 1);
  // The growth policy keeps a capacity of 1 for size 0, so even a forced clear has no reason to
  // release the attached buffer.
  s.Clear(true);
  EXPECT_EQ(s.GetSize(), 0);
  EXPECT_EQ(s.GetCapacity(), 1);
  EXPECT_NE(s.GetBuffer(), nullptr);
}

// Null and "" lead to different states: null leaves no buffer and size 0, while "" stores a
// terminator and has size 1. Both read as "" through CStr.
TEST(CString, NullAndEmptyAssignments) {
  CString s("abc");
  s.Assign(static_cast<const char*>(nullptr));
  EXPECT_EQ(s.GetSize(), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_STREQ(s.CStr(), "");
  s = "";
  EXPECT_EQ(s.GetSize(), 1);
  EXPECT_EQ(s.GetLength(), 0);
  CString fromNull(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNull.GetSize(), 0);
  // Copying does not preserve the bufferless state: the source has size 0, its copy has size 1.
  CString copyOfEmpty(fromNull);
  EXPECT_EQ(copyOfEmpty.GetSize(), 1);
}

TEST(CString, AssignMidAndLeftTable) {
  // Both indexes are inclusive, so 1..3 of "abcdef" is "bcd". A last of -1 or one past the end
  // means up to the end, and an empty range gives size 0, not 1.
  struct Case { const char* source; int first, last; const char* text; int size; };
  const Case mids[] = {
      {"abcdef", 2, -1, "cdef", 5}, {"abcdef", 6, 8, "", 0}, {"abcdef", 1, 3, "bcd", 4},
      {"abcdef", 4, 2, "", 0},      {"abcdef", 0, 99, "abcdef", 7}, {"", 0, -1, "", 0},
  };
  for (const Case& c : mids) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.first) + ".." + std::to_string(c.last));
    // The old text shows that an empty result really replaces the content.
    CString out("junk");
    out.AssignMid(CString(c.source), c.first, c.last);
    EXPECT_STREQ(out.CStr(), c.text);
    EXPECT_EQ(out.GetSize(), c.size);
    CString extracted("junk");
    CString(c.source).Extract(c.first, c.last, extracted);
    EXPECT_STREQ(extracted.CStr(), c.text);
  }
  struct Left { const char* source; int n; const char* text; int size; };
  const Left lefts[] = {{"abc", 10, "abc", 4}, {"abc", 2, "ab", 3}, {"abc", 0, "", 0}, {"abc", -3, "", 0}};
  for (const Left& c : lefts) {
    SCOPED_TRACE(c.n);
    CString out;
    out.AssignLeft(CString(c.source), c.n);
    EXPECT_STREQ(out.CStr(), c.text);
    EXPECT_EQ(out.GetSize(), c.size);
  }
}

TEST(CString, FindAndAtTable) {
  const CString abc("abc");
  // The terminator counts as findable, so searching for zero returns the length.
  EXPECT_EQ(abc.Find('\0', 0), 3);
  EXPECT_EQ(abc.Find('x', 4), -1);
  EXPECT_EQ(abc.Find('c', 1), 2);
  EXPECT_EQ(abc.Find("bc", 0), 1);
  EXPECT_EQ(abc.Find("bc", 2), -1);
  EXPECT_EQ(abc.Find("a", 3), -1) << "start at length";
  // A start of -1 searches back from the end. A start of 2 skips the 'a' at index 3 and finds the
  // one at 0.
  EXPECT_EQ(CString("abca").ReverseFind('a', -1), 3);
  EXPECT_EQ(CString("abca").ReverseFind('a', 2), 0);
  EXPECT_EQ(CString("abca").ReverseFind('z', 99), -1);
  EXPECT_EQ(abc.At(3), abc.CStr() + 3);
  EXPECT_EQ(*abc.At(3), 0);
  // Outside 0..length, At still returns a readable zero, but the pointer does not lead into the
  // string's buffer.
  EXPECT_EQ(*abc.At(4), 0);
  EXPECT_EQ(*abc.At(-1), 0);
  EXPECT_NE(abc.At(4), abc.CStr() + 4);
}

TEST(CString, ReplaceAllAndCountTable) {
  // Matches do not overlap and inserted text is not searched again: "aaa" holds one "aa" and
  // becomes "ba", and "xx" with x replaced by xx stops at "xxxx". Removing the whole text leaves
  // size 0.
  struct Case { const char* text; const char* pattern; const char* replacement; int count; const char* result; int size; };
  const Case cases[] = {
      {"aaaa", "aa", "b", 2, "bb", 3},     {"aaa", "aa", "b", 1, "ba", 3},
      {"abc", "abc", "", 1, "", 0},        {"abc", "x", "y", 0, "abc", 4},
      {"a.b.c", ".", "::", 2, "a::b::c", 8}, {"xx", "x", "xx", 2, "xxxx", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    CString s(c.text);
    EXPECT_EQ(s.CountOccurrences(c.pattern), c.count);
    EXPECT_EQ(s.ReplaceAll(c.pattern, c.replacement), c.count);
    EXPECT_STREQ(s.CStr(), c.result);
    EXPECT_EQ(s.GetSize(), c.size);
  }
  EXPECT_EQ(CString("abc").CountOccurrences(""), 0);
  EXPECT_EQ(CString("abc").CountOccurrences(nullptr), 0);
}

TEST(CString, InsertAppendErase) {
  CString s("abc");
  s.Insert("XY", 3);
  EXPECT_STREQ(s.CStr(), "abcXY");
  s.Insert("!", 6);
  EXPECT_STREQ(s.CStr(), "abcXY") << "position past length: nothing";
  s.Insert("-", 0);
  EXPECT_STREQ(s.CStr(), "-abcXY");
  s.Insert(nullptr, 1);
  EXPECT_EQ(s.GetLength(), 6);
  // An explicit length carries the embedded zero along, so 6 + 6 gives 12 even though CStr would
  // stop at index 8. The space after \0 keeps the digits from joining the octal escape.
  s.Append("12\0 34", 6, false);
  EXPECT_EQ(s.GetLength(), 12);
  EXPECT_EQ(s.GetBuffer()[12], 0);
  s.Truncate(6);
  s.Append(s.CStr() + 1, false);  // a source inside the buffer
  EXPECT_STREQ(s.CStr(), "-abcXYabcXY");
  s.Erase(1, 3);
  EXPECT_STREQ(s.CStr(), "-XYabcXY");
  // A null source, an empty one and a negative length each leave the text as it was.
  s.Append(static_cast<const char*>(nullptr), 2, false);
  s.Append("", false);
  s.Append("z", -1, false);
  EXPECT_STREQ(s.CStr(), "-XYabcXY");
  // The source is the tail of the buffer being replaced, so it must be read before that buffer is
  // overwritten or released.
  s.Assign(s.CStr() + 3);  // aliasing assign
  EXPECT_STREQ(s.CStr(), "abcXY");
}

TEST(CString, AttachDetachDuplicate) {
  CString s;
  char* heap = new char[4];
  std::strcpy(heap, "xyz");
  // Attach takes over the array and measures its text: three characters and the terminator give
  // size and capacity 4. After Detach the caller owns the array again and must use delete[].
  s.Attach(heap);
  EXPECT_EQ(s.GetSize(), 4);
  EXPECT_EQ(s.GetCapacity(), 4);
  char* copy = s.Duplicate();
  EXPECT_STREQ(copy, "xyz");
  EXPECT_NE(copy, s.GetBuffer());
  delete[] copy;
  char* back = s.Detach();
  EXPECT_EQ(back, heap);
  EXPECT_EQ(s.GetSize(), 0);
  EXPECT_EQ(s.GetCapacity(), 0);
  delete[] back;
  // Even a string without a buffer yields an allocated, terminated array, so the caller can
  // release every result the same way.
  char* empty = CString().Duplicate();
  EXPECT_EQ(empty[0], 0);
  delete[] empty;
}

TEST(CString, ComparisonOrdersUnsignedBytes) {
  EXPECT_TRUE(CString("ab") < CString("abc"));
  EXPECT_TRUE(CString("abc") < CString("abd"));
  // As a signed char, \xE9 would be negative and sort before 'z'. Comparing unsigned bytes puts it
  // after.
  EXPECT_TRUE(CString("z") < CString("\xE9"));
  EXPECT_FALSE(CString("abc") < CString("abc"));
  EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));
  EXPECT_TRUE(CString("") == CString());
  EXPECT_TRUE(CString("a") != "b");
}

TEST(CString, NumberParsingTable) {
  // The output is written even on failure, where 0 replaces the 12345 put in beforehand. One
  // leading digit is enough for success, and an overflowing number is clamped to the int maximum
  // and still reported as parsed.
  struct IntCase { const char* text; int base; int value; bool ok; };
  const IntCase ints[] = {{"12ab", 10, 12, true}, {"ab", 10, 0, false}, {"ab", 16, 171, true},
                          {"", 10, 0, false},     {"-7", 10, -7, true}, {"99999999999", 10, 2147483647, true}};
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.text);
    int value = 12345;
    EXPECT_EQ(CString(c.text).ToInt(value, c.base), c.ok);
    EXPECT_EQ(value, c.value);
  }
  double d = 5;
  EXPECT_FALSE(CString("").ToDouble(d));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(CString("1.5e3k").ToDouble(d));
  EXPECT_EQ(d, 1500.0);
}

TEST(CString, FormatGrowsBeyondAnyReservation) {
  CString s;
  s.Format("%s-%d", "abc", 42);
  EXPECT_STREQ(s.CStr(), "abc-42");
  const std::string longText(1000, 'q');
  s.Format("<%s>", longText.c_str());
  EXPECT_EQ(s.GetLength(), 1002);
  // The %s argument points into the destination, so the result must be formed before the old text
  // is lost: 1002 + 1 characters.
  s.Format("%s%s", s.CStr(), "!");  // argument inside the buffer
  EXPECT_EQ(s.GetLength(), 1003);
  s.Format("%.2f", 1.5);
  EXPECT_STREQ(s.CStr(), "1.50");
  s.AssignInt(-1234);
  EXPECT_STREQ(s.CStr(), "-1234");
}

TEST(CString, ToLowerAndReserve) {
  CString s("AbC\xC9");
  s.ToLower();
  // The byte \xC9 is not an ASCII letter and stays unchanged.
  EXPECT_STREQ(s.CStr(), "abc\xC9");
  CString empty;
  empty.Reserve(10);
  // Reserving on a bufferless string also stores a terminator, which turns size 0 into 1.
  EXPECT_EQ(empty.GetSize(), 1);
  EXPECT_GE(empty.GetCapacity(), 11);
  EXPECT_STREQ(empty.CStr(), "");
  s.Reserve(50);
  EXPECT_STREQ(s.CStr(), "abc\xC9");
  EXPECT_GE(s.GetCapacity(), 51);
}

TEST(CCharString, ForwardsToItsString) {
  CCharString a("Hello");
  a.Insert(", world", 5);
  EXPECT_TRUE(a == "Hello, world");
  a.ToLower();
  CCharString b;
  b.AssignLeft(a, 5);
  EXPECT_TRUE(b == "hello");
  EXPECT_TRUE(b < a);
  // Ownership passes from b to the local pointer and then to a through Attach, so the test must
  // not delete the buffer itself.
  char* buffer = b.Detach();
  EXPECT_STREQ(buffer, "hello");
  a.Attach(buffer);
  EXPECT_STREQ(a.CStr(), "hello");
  EXPECT_TRUE(CCharString(nullptr) == "");
}

} // namespace
} // namespace Wicker::Core
