// The preprocessor over a generated skin (20 included files, definitions,
// 50 template instances, REPEAT bodies; about 2000 handled elements) into
// a counting handler, beside the XML library's SAX2 reader alone (an empty
// handler) over the same skin's preprocessed text and over its source
// files, and the preprocessor over the preprocessed text (its cost per
// element without includes, templates or definitions).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "TempFolder.h"
#include "TestFiles.h"
#include "Wicker/AppEngine/CSkinParserToXmlString.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {
/// The generated skin, written once into a temporary folder.
struct SGeneratedSkin {
  // Declared before root and initialised before the constructor body, which needs its path. The
  // static in Skin() keeps it until program exit, so each benchmark here can reopen the files.
  lmx::test::TempFolder folder{"skinbench"};
  std::string root;

  // Per part the text comes to 1 GROUP, 65 W, 20 knobs, 2 template instances of five elements each
  // and 4 repeated C: 100 elements, so 20 parts give 2000. The root and the ten closing instances
  // come on top.
  SGeneratedSkin() {
    root = folder.path() + "/root.xml";
    // The parts use $gap$ and the KNOB names without defining them, so these definitions must
    // stand before the INCLUDE lines. BIG_KNOB reaches W in two steps, through KNOB.
    std::string text = "<SKIN>\n<VARIABLE id='gap' value='4'/>\n<DEFINE>\n"
                       "<KNOB base_type='W' kind='knob' size='24' gap='$gap$'/>\n"
                       "<BIG_KNOB base_type='KNOB' size='48'/>\n<LED base_type='W' kind='led'/>\n</DEFINE>\n";
    for (int t = 0; t < 5; ++t)
      text += "<TEMPLATE id='T" + std::to_string(t) + "' label='none'>\n<P id='$id$' label='$label$'>\n"
              "<W id='$id$_a'/><KNOB id='$id$_k'/><TEMPLATE_INNER_CONTENT/><LED id='$id$_l'/>\n</P>\n</TEMPLATE>\n";
    for (int f = 0; f < 20; ++f) {
      const std::string name = "part" + std::to_string(f) + ".xml";
      text += "<INCLUDE file='" + name + "'/>\n";
      std::string part = "<GROUP id='g" + std::to_string(f) + "' file='$_FILE_$'>\n";
      for (int i = 0; i < 65; ++i)
        part += "<W id='w" + std::to_string(f) + "_" + std::to_string(i) + "' x='" + std::to_string(i * 10) +
                "' gap='$gap$'/>\n";
      for (int i = 0; i < 10; ++i)
        part += "<KNOB id='k" + std::to_string(i) + "'/><BIG_KNOB id='b" + std::to_string(i) + "'/>\n";
      // The start and end tags repeat the same index expression and must change together. For f =
      // 4 the two instances are T4 and T0, so neighbouring parts mix all five templates.
      for (int i = 0; i < 2; ++i)
        part += "<T" + std::to_string((f + i) % 5) + " id='t" + std::to_string(f) + "_" + std::to_string(i) +
                "' label='L'><C/></T" + std::to_string((f + i) % 5) + ">\n";
      part += "<REPEAT count='4'><C id='r$index$'/></REPEAT>\n</GROUP>\n";
      lmx::test::writeFile(folder.path() + "/" + name, part);
    }
    // Unlike the instances in the parts, these pass neither a label nor inner content, so the
    // template's own label='none' and an empty TEMPLATE_INNER_CONTENT are exercised too.
    for (int i = 0; i < 10; ++i)
      text += "<T" + std::to_string(i % 5) + " id='last" + std::to_string(i) + "'/>\n";
    text += "</SKIN>\n";
    lmx::test::writeFile(root, text);
  }
};

// The files are written on the first call. Callers make that call before their timed loop, which
// keeps the generation out of the measurement.
SGeneratedSkin& Skin() {
  static SGeneratedSkin skin;
  return skin;
}

struct SCountingHandler {
  // Runs on over all iterations of a run without a reset; the reader divides by the iteration
  // count.
  long starts = 0;
  bool Start(const Containers::IConstNamedAttributes&) {
    ++starts;
    return true;
  }
  bool End() { return true; }
};

void BM_PreprocessGeneratedSkin(benchmark::State& state) {
  const std::string root = Skin().root;
  CSkinParser parser(nullptr);
  SCountingHandler counter;
  // KNOB, BIG_KNOB and LED get no handler of their own because their base_type chains end at W.
  for (const char* name : {"SKIN", "GROUP", "W", "P", "C"}) {
    parser.RegisterStartHandler(name, &counter, &SCountingHandler::Start);
    parser.RegisterEndHandler(name, &counter, &SCountingHandler::End);
  }
  parser.SetRootElementName("SKIN");
  for (auto _ : state) {
    if (!parser.ParseFile(root.c_str()))
      state.SkipWithError("the generated skin did not parse");
  }
  // Three passes of 2000 elements would leave 6000 starts, reported as 2000.
  state.counters["elements"] = static_cast<double>(counter.starts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreprocessGeneratedSkin)->Unit(benchmark::kMillisecond);

// The skin is expanded once before the loop, so the timing holds the XML reading alone, without
// includes, templates or definitions.
void BM_PlainSaxOverPreprocessedText(benchmark::State& state) {
  CSkinParserToXmlString writer(nullptr);
  writer.SetRootElementName("SKIN");
  writer.ParseFile(Skin().root.c_str());
  const std::string text = writer.GetXmlString().CStr();
  xercesc::XMLPlatformUtils::Initialize();
  xercesc::DefaultHandler empty;
  for (auto _ : state) {
    // Made anew in each iteration, so the reader's construction and destruction are part of the
    // time, unlike in BM_PlainSaxOverSourceFiles.
    std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    reader->setContentHandler(&empty);
    reader->setErrorHandler(&empty);
    // The false leaves the buffer with text, which must outlive the parse; the size is in bytes.
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), u"", false);
    reader->parse(source);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  xercesc::XMLPlatformUtils::Terminate();
}
BENCHMARK(BM_PlainSaxOverPreprocessedText)->Unit(benchmark::kMillisecond);
} // namespace
namespace {
void BM_PlainSaxOverSourceFiles(benchmark::State& state) {
  // All 21 documents, the root and its 20 parts, are read into memory first, so the loop does no
  // file access. The 20 must match the part count in SGeneratedSkin.
  std::vector<std::string> texts;
  texts.push_back(lmx::test::readFile(Skin().root));
  for (int f = 0; f < 20; ++f)
    texts.push_back(lmx::test::readFile(Skin().folder.path() + "/part" + std::to_string(f) + ".xml"));
  xercesc::XMLPlatformUtils::Initialize();
  xercesc::DefaultHandler empty;
  std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
  reader->setContentHandler(&empty);
  reader->setErrorHandler(&empty);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), u"", false);
      reader->parse(source);
    }
  }
  // Xerces objects must be gone before Terminate() tears down the library's memory manager, so the
  // reader is released here rather than at scope end.
  reader.reset();
  xercesc::XMLPlatformUtils::Terminate();
}
BENCHMARK(BM_PlainSaxOverSourceFiles)->Unit(benchmark::kMillisecond);
} // namespace
namespace {
// A separate writer does the expansion beforehand; the timed parser starts from flat text held in
// memory. The counter only gives the handlers a target and is not reported.
void BM_PreprocessExpandedText(benchmark::State& state) {
  CSkinParserToXmlString writer(nullptr);
  writer.SetRootElementName("SKIN");
  writer.ParseFile(Skin().root.c_str());
  const std::string text = writer.GetXmlString().CStr();
  CSkinParser parser(nullptr);
  SCountingHandler counter;
  for (const char* name : {"SKIN", "GROUP", "W", "P", "C"}) {
    parser.RegisterStartHandler(name, &counter, &SCountingHandler::Start);
    parser.RegisterEndHandler(name, &counter, &SCountingHandler::End);
  }
  for (auto _ : state)
    parser.ParseString(text.c_str());
}
BENCHMARK(BM_PreprocessExpandedText)->Unit(benchmark::kMillisecond);
} // namespace
