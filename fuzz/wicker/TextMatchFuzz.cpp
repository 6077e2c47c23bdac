// Class lists, exposure patterns and context lists come from skins (user
// files). Input: one byte of flags, then two zero-separated texts.

#include "Wicker/Core/CStringTokenizer.h"
#include "Wicker/Core/TDynamicVector.h"
#include "Wicker/CoreUtilities/CStringUtilities.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"

#include <cstdint>
#include <string>

using namespace Wicker;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::uint8_t flags = data[0];
  std::string a, b;
  std::size_t i = 1;
  for (; i < size && data[i] != 0; ++i)
    a.push_back(static_cast<char>(data[i]));
  // The extra step skips the zero that ended the first text. With no zero in the input, i is
  // already at size, so this loop does not run and b stays empty. Later zeros are copied into b,
  // but the calls below take c_str() and see b only up to the first one.
  for (++i; i < size; ++i)
    b.push_back(static_cast<char>(data[i]));

  (void)CoreUtilities::WildcardMatch(a.c_str(), b.c_str(), (flags & 1) != 0, static_cast<char>(flags >> 1));
  (void)CoreUtilities::ContainsWord(a.c_str(), b.c_str(), ';');
  (void)DataModel::CDataModelPersistencyPolicy::MatchesContextList(b.c_str(), a.c_str());
  for (Core::CStringTokenizer tokens(b.c_str(), ';'); !tokens.IsDone(); tokens.Next())
    (void)tokens.GetToken().GetLength();

  Core::CString text(b.c_str());
  (void)text.CountOccurrences(a.c_str());
  (void)text.Find(a.c_str(), flags % 8);
  (void)text.ReverseFind(flags & 0x7F, static_cast<int>(flags) - 100);
  text.Insert(a.c_str(), flags % 16);
  // Find and CountOccurrences above also get an empty search text; the replacement runs only with
  // a non-empty one.
  if (!a.empty())
    text.ReplaceAll(a.c_str(), "<>");
  text.Truncate(flags, (flags & 1) != 0);
  Core::CString mid;
  // The start is 0 to 7 and the count -1 to 30, so flags 32 asks for -1 characters from position
  // 0.
  mid.AssignMid(text, flags % 8, static_cast<int>(flags % 32) - 1);
  int number = 0;
  (void)mid.ToInt(number, flags % 37);
  double real = 0;
  (void)text.ToDouble(real);
  return 0;
}
