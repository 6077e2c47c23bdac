// Parsing a 50 KB document of the kind skins carry: groups with transforms,
// paths with curves and arcs, basic shapes, styles and gradients.
#include <platform/svg/SvgImage.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Groups are added whole until the text reaches 50 * 1024 - 400 = 50800 bytes, so every tag is
// closed. The counter varies the content: i = 60 gives translate(60,3), rotate(60) from 420 % 360,
// the radial gradient and a radius of 3 + 6 = 9.
std::string document() {
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 256 256\">\n"
                  "<defs><linearGradient id=\"lg\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                  "<stop offset=\"0\" stop-color=\"#123456\"/><stop offset=\"1\" stop-color=\"gold\"/></linearGradient>"
                  "<radialGradient id=\"rg\" fx=\"0.3\" fy=\"0.3\" xlink:href=\"#lg\"/></defs>\n";
  for (int i = 0; s.size() < 50 * 1024 - 400; ++i) {
    const std::string n = std::to_string(i % 200);
    s += "<g transform=\"translate(" + n + ",3) rotate(" + std::to_string(i * 7 % 360) + ")\" style=\"opacity:0.9\">";
    s += "<path d=\"M" + n + " 10 C 20 30, 40 30.5, 50 10 S 80 -10 90 10 Q 100 20 110 10 T 130 10 A 12 8 30 1 1 " + n +
         " 40 L 5 5 h 10 v 10 z\" fill=\"url(#" + (i % 2 ? "lg" : "rg") + ")\" stroke=\"#000\" stroke-width=\"1.5\"/>";
    s += "<rect x=\"4\" y=\"4\" width=\"30\" height=\"20\" rx=\"3\" fill=\"rgb(10,200,30)\"/>";
    s += "<circle cx=\"20\" cy=\"20\" r=\"" + std::to_string(3 + i % 9) + "\" fill=\"cornflowerblue\"/>";
    s += "<polygon points=\"0,0 10,0 10,10 0,10\" fill=\"none\" stroke=\"red\"/></g>\n";
  }
  return s + "</svg>\n";
}

void BM_Parse50KB(benchmark::State& state) {
  const std::string text = document();
  std::string copy;
  for (auto _ : state) {
    // nsvgParse writes into the buffer it is given, so each iteration needs the text afresh. The
    // assignment is timed too, but after the first pass it can reuse the string's capacity.
    copy = text; // the caller's mutable copy, as the drawing side makes it
    NSVGimage* image = nsvgParse(copy.data(), "px", 96);
    benchmark::DoNotOptimize(image);
    // Freeing the image inside the loop keeps memory from growing with the iterations, and makes
    // the figure cover parse and release together.
    nsvgDelete(image);
  }
  state.counters["bytes"] = double(text.size());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_Parse50KB)->Unit(benchmark::kMillisecond);

} // namespace
