#pragma once
#include "Wicker/Core/TDynamicVectorString.h"

namespace Wicker::Graphics {

/// Shortens a text to maxLength characters (bytes): first by dropping spaces
/// (those nearest the end first), then inside the words, last word first and
/// each from its end: punctuation other than parentheses, lower-case vowels
/// (a e i o u y) but the first letter, doubled letters, other lower-case
/// letters; each word keeps its first letter and its capitals. Only then is
/// the tail cut. A text already short enough comes back unchanged; a null
/// text is the empty one.
Core::CString AbbreviateText(const char* text, int maxLength);

} // namespace Wicker::Graphics
