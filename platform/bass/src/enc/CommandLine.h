// Command-line and option texts as arguments: the Windows argument rules, so
// that texts built for a Windows encoder split the same here (see bassenc.h).
#pragma once

#include <string>
#include <vector>

namespace platform::bass::enc {

/// Splits a command line into arguments. Allocates.
std::vector<std::string> splitCommandLine(const std::string& text);

/// `arg` quoted so that splitCommandLine gives it back as one argument.
std::string quoteArgument(const std::string& arg);

/// Reads a whole decimal integer (optional sign); false for anything else.
bool parseInt(const std::string& text, long& value);
/// Reads a whole decimal real ("." separator); false for anything else.
bool parseReal(const std::string& text, double& value);

}  // namespace platform::bass::enc
