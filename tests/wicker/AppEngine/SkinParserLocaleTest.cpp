// The parser never touches the process locale, and reads and writes numbers
// with the point whatever locale its thread has.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>
#include <thread>
#include <vector>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "SkinParserTestSupport.h"
#include "TempFolder.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinParserToXmlString.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {
/// A German locale (decimal comma): the installed one, else one compiled
/// into the test's folder from the system's locale sources; null when
/// neither is possible.
locale_t GermanLocale(lmx::test::TempFolder& folder) {
  // An installed locale is preferred because it costs nothing to build; newlocale gives null when
  // the system has none by that name.
  if (locale_t installed = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr))
    return installed;
  // The slash in the output argument makes localedef write a plain folder there instead of adding
  // to the system's locale archive, so no special rights are needed. Both output streams are
  // dropped and only the exit status counts.
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + folder.path() + "/de_DE.UTF-8' > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0)
    return nullptr;
  // LOCPATH belongs to the whole process, so it is set only around the one newlocale call that has
  // to find the folder just built.
  setenv("LOCPATH", folder.path().c_str(), 1);
#ifdef __SANITIZE_ADDRESS__
  // The C library does not free the search path it builds from LOCPATH.
  __lsan::ScopedDisabler libraryPath;
#endif
  locale_t built = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  unsetenv("LOCPATH");
  return built;
}

// 1/4 is exact in binary and must print short, as 0.25; 1/3 is not, so it shows how many digits
// are written. PROBE comes last, so its handler runs after the variables and the repeat have been
// worked through, while the parse is still going on.
const char* kText = "<SKIN><VARIABLE id='q' formula='1/4'/><VARIABLE id='t' formula='1/3'/>"
                    "<REPEAT count='3'><W v='$index$' q='$q$' t='$t$'/></REPEAT><PROBE/></SKIN>";
} // namespace

TEST(SkinParserLocale, ProcessLocaleUnchangedBeforeDuringAndAfter) {
  // Copied into a string at once, because the buffer setlocale returns may be overwritten by a
  // later call. A null second argument only asks for the name and changes nothing.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  std::string during;
  CSkinParser parser(nullptr);
  parser.RegisterStartHandler("PROBE", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                // Asked from a second thread in the middle of the parse, to see
                                // what the rest of the process would see. The join makes the write
                                // to during finish before the handler returns.
                                std::thread reader([&] { during = std::setlocale(LC_ALL, nullptr); });
                                reader.join();
                                return true;
                              }));
  EXPECT_TRUE(parser.ParseString(kText));
  // This also proves that the handler ran: a locale name is not empty, so an untouched during
  // would differ.
  EXPECT_EQ(before, during);
  EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

TEST(SkinParserLocale, DecimalCommaOnTheParsingThreadStillReadsAndWritesThePoint) {
  lmx::test::TempFolder folder("locale");
  locale_t german = GermanLocale(folder);
  if (german == nullptr)
    GTEST_SKIP() << "no German locale and no way to build one";
  // uselocale changes the calling thread only and returns what it had, which is put back at the
  // end. The checks from here on are EXPECT and not ASSERT, since an early return would leave the
  // thread on the comma.
  const locale_t previous = uselocale(german);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  // Proves that the comma is really in force; without it the checks below could pass under a
  // locale that writes the point anyway.
  EXPECT_STREQ("1,5", probe);

  CSkinParserToXmlString writer(nullptr);
  EXPECT_TRUE(writer.ParseString(kText));
  const std::string text = writer.GetXmlString().CStr();
  EXPECT_NE(std::string::npos, text.find("q=\"0.25\"")) << text;
  // Twenty decimals of the double nearest to 1/3, which is why the tail is 31483 and not more
  // threes.
  EXPECT_NE(std::string::npos, text.find("t=\"0.33333333333333331483\"")) << text;
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("n", "1.5");
  // A formula with a fraction and a point: 0.25 + 1.25 = 1.5, the same value as the plain number
  // in n, so both ways of reading can be checked against one result.
  attributes.SetAttribute("f", "1/4+1.25");
  EXPECT_DOUBLE_EQ(1.5, GetDoubleAttribute(attributes, "n", 0));
  double value = 0;
  EXPECT_TRUE(writer.GetNumberAttribute(attributes, "n", value));
  EXPECT_DOUBLE_EQ(1.5, value);
  EXPECT_TRUE(writer.GetNumberAttribute(attributes, "f", value));
  EXPECT_DOUBLE_EQ(1.5, value);

  // The thread must leave the locale before it is freed; freeing one that is in use is undefined.
  uselocale(previous);
  freelocale(german);
}

TEST(SkinParserLocale, TwoParsersOnTwoThreadsGiveWhatOneGivesAlone) {
  CSkinParserToXmlString reference(nullptr);
  ASSERT_TRUE(reference.ParseString(kText));
  // Finished before the threads start and only read afterwards, so they can share it without a
  // lock.
  const std::string expected = reference.GetXmlString().CStr();
  // Sized up front, so each thread writes its own element and the vector never moves under the
  // other. An empty string at the end means that no round went wrong.
  std::vector<std::string> results(2);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        CSkinParserToXmlString writer(nullptr);
        // Twenty fresh parsers per thread give the two threads many chances to overlap. The first
        // round that differs is kept with its text, and the thread stops there.
        if (!writer.ParseString(kText) || expected != writer.GetXmlString().CStr()) {
          results[t] = "round " + std::to_string(round) + ": " + writer.GetXmlString().CStr();
          return;
        }
      }
    });
  // The results may be read only after both joins.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ("", results[0]);
  EXPECT_EQ("", results[1]);
}
