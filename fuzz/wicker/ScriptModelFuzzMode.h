#pragma once

#include <cstddef>
#include <cstdint>

/// Runs the words the bytes pick from a fixed skin model's script
/// vocabulary on an application script engine over that model.
void RunScriptModelMode(const std::uint8_t* data, std::size_t size);
