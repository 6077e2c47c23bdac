#pragma once
// Fixtures of the object-model tests: probe classes registered in the
// creator registry, a log of what they see, a log sink, and compiling XML
// definition sources in process.
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"
#include "DefinitionWriter.h"
#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace objtest {

/// What the probes did, in order ("init panel.p", "value panel.p=2", …).
std::vector<std::string>& journal();

/// A class with lifecycle records, a "value" attribute handler and an
/// argument event "poke" / plain event "ping"; "fail-init" makes init fail.
class CProbe : public nrv::CObject {
public:
    nrv::CError* init() override;
    nrv::CError* createChilds() override;
    nrv::CError* initChilds() override;
    int pings = 0;
    std::vector<std::string> pokes;
};

/// Records every line written to the framework log.
class LogCapture : public nrv::CLogSink {
public:
    LogCapture() { nrv::setLogSink(this); }
    ~LogCapture() override { nrv::setLogSink(nullptr); }
    void receive(const char* text) override { lines.emplace_back(text); }
    bool contains(const std::string& part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

/// Compiles an XML source (failing the test on a compile error).
std::vector<std::uint8_t> compile(const std::string& xml, bool checkTags = false);
/// Compiles and registers the block as an embedded resource (kept alive for the process).
void registerDefinition(const std::string& name, const std::string& xml);
/// Registers raw block bytes under a name (kept alive for the process).
void registerBlock(const std::string& name, std::vector<std::uint8_t> block);

/// A new root with a notify server loaded from the named resource; null on error (message set).
nrv::CObject* makeRoot(const std::string& name, std::string* message = nullptr);

inline nrv::CTextString T(const char* text) { return nrv::CTextString(text); }
inline std::string S(const nrv::CTextString& text) { return text.toUtf8(); }

} // namespace objtest
