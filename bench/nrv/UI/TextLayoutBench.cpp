// The layout of 5000 wrapped paragraphs with mark-up on monospaced fonts,
// and the relayout after the editor types one character into one of them.
#include "TextTestFonts.h"
#include "UI/Text/CTextEditor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kParagraphs = 5000;

nrv::CTextString paragraphText(int k) {
  const std::string text = "Preset " + std::to_string(k) + " [B]bold[/B] and [I]slanted[/I] words [C1]in colour[/C1]" +
                           " that wrap[BR]over [SUP]two[/SUP] lines";
  return nrv::CTextString(text.c_str());
}

void fill(nrv::CTextWrapper& text) {
  // Clearing first makes paragraph k sit at index k, which the edit benchmarks rely on when they
  // replace the one at kParagraphs / 2 = 2500.
  text.clearParagraphs();
  for (int k = 0; k < kParagraphs; ++k)
    text.addParagraph(paragraphText(k));
}

void BM_LayoutParagraphs(benchmark::State& state) {
  const nrvtest::MonoFonts fonts;
  nrv::CTextWrapper text(nullptr);
  fonts.install(text);
  text.setAvailableWidth(300);
  text.setWrapped(true);
  fill(text);
  for (auto _ : state) {
    // No text changes between iterations, so the relayout has to be requested explicitly for
    // updateLayout to do the full work again.
    text.requestRelayout();
    text.updateLayout();
    benchmark::DoNotOptimize(text.textHeight());
  }
  state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(BM_LayoutParagraphs)->Unit(benchmark::kMillisecond);

// A list of short one-line items, as preset and popup lists hold them.
void BM_LayoutListItems(benchmark::State& state) {
  const nrvtest::MonoFonts fonts;
  nrv::CTextWrapper text(nullptr);
  fonts.install(text);
  text.setAvailableWidth(300);
  // Unlike the other benchmarks here, this one leaves the wrapping setting at its default.
  for (int k = 0; k < kParagraphs; ++k)
    text.addParagraph(nrv::CTextString(("Preset " + std::to_string(k) + " [C1]user[/C1]").c_str()));
  for (auto _ : state) {
    text.requestRelayout();
    text.updateLayout();
    benchmark::DoNotOptimize(text.textHeight());
  }
  state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(BM_LayoutListItems)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterOneEdit(benchmark::State& state) {
  const nrvtest::MonoFonts fonts;
  nrv::CTextWrapper text(nullptr);
  fonts.install(text);
  text.setAvailableWidth(300);
  text.setWrapped(true);
  fill(text);
  // Lays out everything once before timing starts, so the first iteration does not pay for all
  // 5000 paragraphs.
  text.updateLayout();
  const nrv::CTextString original = paragraphText(kParagraphs / 2);
  nrv::CTextString edited = original;
  edited.appendNarrow("x");
  bool insert = true;
  for (auto _ : state) {
    // Alternates between the two texts: the first iteration adds the x, the second takes it away.
    // Each call therefore brings a real change, and the paragraph never grows by more than one
    // character.
    text.setParagraphText(kParagraphs / 2, insert ? edited : original);
    insert = !insert;
    text.updateLayout();
    benchmark::DoNotOptimize(text.textHeight());
  }
}
BENCHMARK(BM_RelayoutAfterOneEdit)->Unit(benchmark::kMicrosecond);

void BM_TypeOneCharacter(benchmark::State& state) {
  const nrvtest::MonoFonts fonts;
  // The editor goes through the same fill() as the plain wrapper, so both edit benchmarks work on
  // identical paragraphs.
  nrv::CTextEditor edit(nullptr);
  fonts.install(edit);
  edit.setAvailableWidth(300);
  edit.setWrapped(true);
  fill(edit);
  const std::int32_t target = kParagraphs / 2;
  const nrv::CTextString original = paragraphText(target);
  for (auto _ : state) {
    // The key, the relayout and the caret placement; then the text back.
    edit.positionFromIndex(target, 3, edit.caret, false, true, false);
    edit.handleKey('x', false, false);
    // Putting the text back gives each iteration the same starting paragraph; otherwise it would
    // gain an x every time. The measured time thus covers two text changes, the typed key and this
    // restore, and is not directly comparable with the single change in BM_RelayoutAfterOneEdit.
    edit.setParagraphText(target, original);
    edit.updateLayout();
    benchmark::DoNotOptimize(edit.caret.x);
  }
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);

} // namespace
