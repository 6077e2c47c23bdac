/*
 * Shortens a text by spending a budget of characters to remove. If dropping spaces is enough,
 * RemoveSpaces does it all; otherwise the text is split into words without spaces, and successive
 * passes take ever more important characters until the budget is used up. The words are then
 * joined, and what remains of the budget is cut from the end.
 */
#include "Wicker/Graphics/TextAbbreviation.h"

#include "Wicker/Core/CStringTokenizer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace Wicker::Graphics {

namespace {

// The cast matters: std::ispunct is undefined for negative char values.
bool IsPunctuation(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::ispunct(u) != 0 && c != '(' && c != ')';
}

bool IsRemovable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (std::isalpha(u) != 0 && std::islower(u) != 0) || IsPunctuation(c);
}

// strchr also finds the terminating zero, so '\0' is ruled out first.
bool IsLowerVowel(char c) {
  return c != '\0' && std::strchr("aeiouy", c) != nullptr;
}

std::vector<std::string> SplitAtSpaces(const char* text, bool keepEmpty) {
  std::vector<std::string> words;
  for (Core::CStringTokenizer t(text, ' '); !t.IsDone(); t.Next())
    if (keepEmpty || t.GetToken().GetLength() > 0)
      words.emplace_back(t.GetToken().CStr());
  return words;
}

/// Visits the words from the last to the first, each from its end toward
/// index `from`, removing the characters `remove` picks, while budget lasts.
template <class Pick> void Pass(std::vector<std::string>& words, int& budget, std::size_t from, Pick remove) {
  for (auto word = words.rbegin(); word != words.rend() && budget > 0; ++word) {
    // Going backwards keeps the lower indices valid after an erase. A `from` of 1 protects the
    // first character and lets `remove` look at i - 1.
    for (std::size_t i = word->size(); i-- > from && budget > 0;) {
      if (i < word->size() && remove(*word, i)) {
        word->erase(i, 1);
        --budget;
      }
    }
  }
}

// Joins from the end, leaving out the last `count` spaces: "a b c" with 1 gives "a bc". Empty
// words are kept so that each space in a run counts separately.
std::string RemoveSpaces(const char* text, int count) {
  const std::vector<std::string> words = SplitAtSpaces(text, true);
  if (words.empty())
    return {};
  std::string result = words.back();
  for (std::size_t j = words.size() - 1; j-- > 0;) {
    if (count > 0) {
      --count;
      result.insert(0, words[j]);
    } else {
      result.insert(0, words[j] + " ");
    }
  }
  return result;
}

} // namespace

Core::CString AbbreviateText(const char* text, int maxLength) {
  if (text == nullptr)
    text = "";
  const int n = int(std::strlen(text));
  if (n - maxLength < 0)
    return Core::CString(text);
  int spaces = 0;
  for (const char* p = text; *p != '\0'; ++p)
    spaces += *p == ' ' ? 1 : 0;
  // What must still go once all spaces are gone. "Filter Cutoff" at 8 gives 13 - 8 - 1 = 4; the
  // vowel pass then makes "Ctff" and "Fltr", and the result is "FltrCtff".
  int budget = n - maxLength - spaces;
  if (budget <= 0)
    return Core::CString(RemoveSpaces(text, n - maxLength).c_str());

  std::vector<std::string> words = SplitAtSpaces(text, false);
  Pass(words, budget, 0, [](const std::string& w, std::size_t i) { return IsPunctuation(w[i]); });
  Pass(words, budget, 1, [](const std::string& w, std::size_t i) { return IsLowerVowel(w[i]); });
  Pass(words, budget, 1, [](const std::string& w, std::size_t i) { return w[i] == w[i - 1] && IsRemovable(w[i]); });
  // Lower case: second-to-last back to the second first, the last letter after.
  for (auto word = words.rbegin(); word != words.rend() && budget > 0; ++word) {
    // The last letter is spared until the others have been tried: "Strng" with a budget of 1
    // becomes "Strg".
    for (std::size_t i = word->size() >= 2 ? word->size() - 1 : 0; i-- > 1 && budget > 0;) {
      if (IsRemovable((*word)[i])) {
        word->erase(i, 1);
        --budget;
      }
    }
    if (word->size() >= 2 && budget > 0 && IsRemovable(word->back())) {
      word->pop_back();
      --budget;
    }
  }

  std::string joined;
  for (const std::string& w : words)
    joined += w;
  // A negative maxLength leaves a budget larger than the joined text; the minimum keeps the
  // subtraction from wrapping and yields an empty text.
  const std::size_t cut = budget > 0 ? std::min(std::size_t(budget), joined.size()) : 0;
  return Core::CString(joined.substr(0, joined.size() - cut).c_str());
}

} // namespace Wicker::Graphics
