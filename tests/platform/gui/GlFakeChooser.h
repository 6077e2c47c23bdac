// A chooser that grants multisampling only at the sample counts it is told
// to, over the driver's own configs, so the branches a driver never takes
// (llvmpipe grants 4 samples to every request) can be walked.
#pragma once

#include <platform/gui/GlContext.h>

#include <set>

namespace platform::gui::test {

class FakeGlChooser final : public GlChooser {
public:
  /// granted: the sample counts it answers; the classic format (0) always.
  FakeGlChooser(GlChooser& driver, std::set<int> granted) : mDriver(driver), mGranted(std::move(granted)) {}

  std::optional<GlConfig> choose(const GlFormat& wanted) override {
    ++asks;
    if (wanted.samples > 0 && !mGranted.count(wanted.samples))
      return std::nullopt;
    std::optional<GlConfig> config = mDriver.choose(wanted);
    if (config)
      config->format.samples = wanted.samples; // what this driver pretends to grant
    return config;
  }

  int asks = 0;

private:
  GlChooser& mDriver;
  std::set<int> mGranted;
};

/// A chooser whose configs no driver knows: views get no context.
class UnknownConfigChooser final : public GlChooser {
public:
  std::optional<GlConfig> choose(const GlFormat& wanted) override { return GlConfig{wanted, 0x7FFFFFF0u}; }
};

/// A driver with no format at all (no double-buffered visual, say).
class RefusingChooser final : public GlChooser {
public:
  std::optional<GlConfig> choose(const GlFormat&) override { return std::nullopt; }
};

} // namespace platform::gui::test
