/*
 * Gives a server whose start failed one more try, copying its log file to stderr after each
 * failure.
 */
#include "ServerStart.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace lmx::peer {

void printServerLog(const std::string& what, const std::string& logPath) {
    std::ifstream in(logPath);
    std::ostringstream text;
    // Streaming an empty file's buffer sets failbit on the target stream, so the text is gathered
    // in a string and std::cerr stays usable.
    if (in) text << in.rdbuf();
    std::cerr << "---- " << what << " log (" << logPath << ") ----\n"
              << (text.str().empty() ? std::string("(empty)\n") : text.str()) << "---- end of " << what
              << " log ----" << std::endl;
}

bool retryFailedStart(const std::string& what, const std::string& logPath, const std::function<void()>& stop,
                      const std::function<bool()>& start) {
    std::cerr << what << " did not become ready; starting it once more" << std::endl;
    // Printed before stop and start run, while the file still tells of the first try.
    printServerLog(what, logPath);
    stop();
    if (start()) return true;
    std::cerr << what << " did not become ready on the second start either" << std::endl;
    printServerLog(what, logPath);
    return false;
}

}  // namespace lmx::peer
