/*
 * Turns attribute words into the integers the drawing and parsing code works with. The style
 * readers each pair a small word table with a fallback and pass both to one shared search. The
 * import readers build a bit set instead, starting full and losing a bit for each refusal.
 */
#include "Wicker/AppEngine/AttributeVocabularies.h"

#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinParserImportContext.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"

namespace Wicker::AppEngine {

namespace {
struct SWord {
  const char* word;
  int value;
};

// The first matching entry wins. Whole words are compared, so "dash_dot" passes over "dash" and
// "dot" and gives 3.
template <std::size_t N>
int ReadWord(const Containers::IConstNamedAttributes& attributes, const char* name, const SWord (&words)[N],
             int otherwise) {
  for (const SWord& entry : words)
    if (AttributeEquals(attributes, name, entry.word))
      return entry.value;
  return otherwise;
}
} // namespace

int ReadPenStyle(const Containers::IConstNamedAttributes& attributes, const char* name) {
  static constexpr SWord kWords[] = {{"dash", 1}, {"dot", 2}, {"dash_dot", 3}, {"dash_dot_dot", 4}};
  return ReadWord(attributes, name, kWords, 0);
}

int ReadGraphStyle(const Containers::IConstNamedAttributes& attributes, const char* name) {
  static constexpr SWord kWords[] = {{"bargraph", 1}, {"filled", 2}};
  return ReadWord(attributes, name, kWords, 0);
}

int ReadDrawStyle(const Containers::IConstNamedAttributes& attributes, const char* prefix) {
  static constexpr SWord kWords[] = {{"points", 0}, {"wireframe", 1}};
  // A null prefix counts as empty, because a std::string must not be built from null. The prefix
  // "top_" reads "top_draw_style".
  const std::string name = std::string(prefix != nullptr ? prefix : "") + "draw_style";
  return ReadWord(attributes, name.c_str(), kWords, 2);
}

// With only import_templates="false" the result is 1 + 2 + 8 = 11; "False" or "0" refuses nothing.
int ReadSubSkinImports(const Containers::IConstNamedAttributes& attributes) {
  // A nested skin takes the parent's variables, templates and defines
  // unless it refuses them with exactly "false".
  int flags = CSkinParser::CPublicState::kPaths;
  if (!AttributeEquals(attributes, "import_variables", "false"))
    flags |= CSkinParser::CPublicState::kVariables;
  if (!AttributeEquals(attributes, "import_templates", "false"))
    flags |= CSkinParser::CPublicState::kTemplates;
  if (!AttributeEquals(attributes, "import_defines", "false"))
    flags |= CSkinParser::CPublicState::kDefines;
  return flags;
}

int ReadImportFlags(const Containers::IConstNamedAttributes& attributes) {
  return CSkinParser::CImportContext::MaskOf(ReadSubSkinImports(attributes));
}

} // namespace Wicker::AppEngine
