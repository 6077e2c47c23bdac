#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

namespace sorrelgeqtest {

using platform::vst2::host::PlanarBuffer;

const std::string kModule = SORRELGEQ_MODULE;

std::unique_ptr<platform::vst2::host::Plugin> load(platform::vst2::host::RecordingHost& host,
                                                   platform::vst2::host::LoadOptions options)
{
    std::string error;
    auto plugin = platform::vst2::host::Plugin::load(kModule, host, error, options);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

std::vector<double> noise(std::size_t n, unsigned seed)
{
    std::vector<double> out(n);
    unsigned x = seed * 2654435761u + 1u;
    for (double& v : out) {
        x = x * 1664525u + 1013904223u;
        v = double(x >> 8) / double(1u << 24) - 0.5;
    }
    return out;
}

template <typename T>
static std::vector<T> run(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c, bool is64)
{
    const int frames = int(input.size());
    PlanarBuffer<T> in(plugin.numInputs(), frames);
    PlanarBuffer<T> out(plugin.numOutputs(), frames);
    for (int ch = 0; ch < in.channels(); ++ch)
        for (int i = 0; i < frames; ++i)
            in.channel(ch)[std::size_t(i)] = T(input[std::size_t(i)]);
    if constexpr (sizeof(T) == 8)
        EXPECT_TRUE(plugin.processDouble(in.data(), out.data(), frames));
    else
        plugin.process(in.data(), out.data(), frames);
    (void)is64;
    return out.channel(c);
}

std::vector<float> run32(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c)
{
    return run<float>(plugin, input, c, false);
}

std::vector<double> run64(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c)
{
    return run<double>(plugin, input, c, true);
}

} // namespace sorrelgeqtest
