#pragma once

#include "Wicker/Core/TDynamicVector.h"

/// Free functions on plain zero-terminated C strings. Positions are int32
/// indexes; "not found" is -1; a null text has length 0 unless stated.
namespace Wicker::CoreUtilities {

/// Both null: true; exactly one null: false; else byte-wise equality.
bool StringsEqual(const char* a, const char* b);
/// 0 for null.
int StrLength(const char* text);
/// First index start..length holding c (the zero counts); -1 when none,
/// start > length, or null text.
int FindChar(const char* text, char c, int start = 0);
/// Backwards from min(length, limit) when limit > 0, else from length.
int FindLastChar(const char* text, char c, int limit = 0);
/// First occurrence at or after start (< length); an empty pattern is found at start.
int FindString(const char* text, const char* pattern, int start = 0);
/// start + number of characters from start not in set; -1 when start >= length.
int FindFirstOf(const char* text, const char* set, int start = 0);
/// Not null and contains '*'.
bool HasWildcard(const char* text);
/// item occurs as a whole separated entry of list.
bool ContainsWord(const char* item, const char* list, char separator);
/// Whole text against whole pattern; '*' matches any run. Both end at their
/// zero or at the first terminator. Without case sensitivity A-Z compare as a-z.
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator = 0);
/// strtod in the "C" locale; returns characters consumed (value 0 when none);
/// null text: 0 and value untouched.
int ParseDouble(const char* text, double& value);
/// strtol in base, clamped to int32; as ParseDouble otherwise.
int ParseInt(const char* text, int& value, int base = 10);
/// Upper-cases ASCII letters in place; null ignored.
void ToUpper(char* text);
/// Upper-cases the first character; null and empty ignored.
void UpperFirst(char* text);
/// Decimal text of value (classic locale) assigned with the given force.
void ToString(int value, Core::CString& out, bool force = false);

} // namespace Wicker::CoreUtilities
