// Process definitions from outside data: children, explicit links (their
// endpoint, state and bypass texts), a bypass state's range text; whatever
// the definition holds, building the composite either fails with an error
// or gives a graph that runs blocks without crash, hang or leak.
//
// Input, one item per line: line 1 the children, one letter each ("p" a
// module, "n" a junction node, "o" a module out of the chain, "b" a module
// removed by bypass state 1, "s" a stacked module; a leading "A" chains them
// automatically); line 2 the bypass state's range text; then links as
// "src|dst|state-id|bypass-state-id". Children are named c0, c1, …
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Process/CAudioProcess.h"
#include "Audio/Process/CAudioProcessBypassStateDef.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Audio/Process/CModNodeDef.h"
#include "Audio/Process/CModOutput.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CDebugLog.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// An own-output module: every port-0 channel leaves as a new buffer.
class Module : public nrv::CAudioProcessBase {
public:
    // Passes the input format on with 7 more samples of latency per module. Two modules in a row
    // add 14, so branches of unequal length meet with different latencies. The declared fields are
    // filled completely before publishFormat is called.
    void updateStructure() override
    {
        if (!structureChanged)
            return;
        declaredSampleRate = sampleRate;
        declaredCount = mainPort->channelCount;
        for (std::int32_t i = 0; i < declaredCount; ++i) {
            declaredFormat[i].first = mainPort->slots[i].first;
            declaredFormat[i].group = mainPort->slots[i].group;
            declaredFormat[i].latency = mainPort->slots[i].latency + 7;
        }
        publishFormat();
    }
    void process() override
    {
        run();
        double* out[nrv::kAudioPortChannels] = {};
        // The smaller count wins, so no channel is handed over without a declared format and none
        // is read that the port does not have. Entries of out from n upwards stay null.
        const std::int32_t n = mainPort->channelCount < declaredCount ? mainPort->channelCount : declaredCount;
        for (std::int32_t c = 0; c < n; ++c) {
            // At least one sample is requested, even for an empty block.
            out[c] = bufferPool->take(blockLength > 0 ? blockLength : 1);
            // A channel without a buffer counts as silence and gives zeros.
            const double* in = mainPort->channelRefs[c]->buffer;
            for (std::int32_t i = 0; i < blockLength; ++i)
                out[c][i] = (in ? in[i] : 0.0) * 0.5;
        }
        handOver(out, n);
        // The module gives up its own hold only after the hand-over, otherwise the receivers would
        // be given buffers already returned. The inputs are released last, once the loop above has
        // finished reading them.
        for (std::int32_t c = 0; c < n; ++c)
            nrv::CAudioBufferPool::release(out[c]);
        releaseInputs();
    }
};

class ModuleDef : public nrv::CAudioProcessDefBase {
public:
    nrv::CAudioProcessBase* createProcess() const override { return new Module; }
    static nrv::CObject* create() { return new ModuleDef; }
};

// Feeds the graph two channels of constant 1.0. Each module halves its input, so one module gives
// 0.5 and two in a row give 0.25.
class Source : public nrv::CAudioProcessBase {
public:
    void process() override
    {
        double* b[2];
        for (int c = 0; c < 2; ++c) {
            // The length is used as it stands; the driver sets it to a positive value before each
            // call.
            b[c] = bufferPool->take(blockLength);
            for (std::int32_t i = 0; i < blockLength; ++i)
                b[c][i] = 1.0;
        }
        handOver(b, 2);
        nrv::CAudioBufferPool::release(b[0]);
        nrv::CAudioBufferPool::release(b[1]);
    }
};

class Quiet : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

// Runs its body once per process, as the fuzzer calls the entry point over and over. The records
// are static because the registrations keep being used after this function returns.
void registerTags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    struct Entry {
        const char* tag;
        nrv::CCreatorFunction creator;
    };
    static const Entry entries[] = {
        {"audio:modNode", &nrv::CModNodeDef::create},
        {"audio:process-bypass-state", &nrv::CAudioProcessBypassStateDef::create},
        {"audio:process-def", &nrv::CAudioProcessDef::create},
        {"audio:process-link", &nrv::CAudioProcessLinkDef::create},
        {"fuzz:module", &ModuleDef::create},
    };
    static nrv::CClassRecord records[std::size(entries)];
    int i = 0;
    for (const Entry& e : entries) {
        nrv::registerObjectClass(records[i]);
        nrv::discardError(nrv::registerCreator(nrv::CTextString(e.tag), e.creator, &records[i]));
        ++i;
    }
}

/// Adds a child through init and createChilds; false on an error.
bool add(nrv::CObject* parent, const char* tag, const std::string& name,
         const std::vector<std::pair<std::string, std::string>>& attrs, std::vector<nrv::CObject*>& made)
{
    nrv::CObject* child = nullptr;
    if (nrv::discardError(parent->addChild(child, nrv::CTextString(tag), nrv::CTextString(name.c_str()), false)) ||
        !child)
        return false;
    // The child is listed before its attributes and init can fail. The caller tests the result
    // before using the list, and a failed child is still freed with the tree.
    made.push_back(child);
    for (const auto& [k, v] : attrs)
        if (nrv::discardError(child->setAttrText(nrv::CTextString(k.c_str()), nrv::CTextString(v.c_str()), false)))
            return false;
    return !nrv::discardError(child->init()) && !nrv::discardError(child->createChilds());
}

// The result always has at least one part, so the first element can be read without a check. Empty
// parts are kept: "a||b" gives "a", "" and "b", and a trailing separator adds an empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    registerTags();
    static Quiet quiet;
    nrv::setLogSink(&quiet);
    std::string text(reinterpret_cast<const char*>(data), size);
    // The texts are later passed on as C strings, which would end at the first zero byte; a blank
    // keeps the rest of the line in play.
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    const std::vector<std::string> lines = split(text, '\n');
    // Forty lines leave room for at most 38 links, which bounds the size of the graph.
    if (lines.size() > 40)
        return 0;
    const std::string& kinds = lines[0];

    nrv::CObject* root = new nrv::CObject;
    root->initAsRoot(nullptr);
    std::vector<nrv::CObject*> made;
    bool ok = true;
    const bool autoLinks = !kinds.empty() && kinds[0] == 'A';
    ok = add(root, "audio:process-def", "main", {{"is-auto-links", autoLinks ? "true" : "false"}}, made);
    // Taken right away, while the definition is still the last object made; the next add would
    // change what back() returns.
    nrv::CObject* def = ok ? made.back() : nullptr;
    // The two crossover modules are siblings of the definition, not children of it, and serve the
    // multiband forms below by name.
    ok = ok && add(root, "fuzz:module", "xlp", {}, made) && add(root, "fuzz:module", "xhp", {}, made);
    int children = 0;
    // Letters after the eighth child are ignored. "Apn" links automatically and makes c0 a module
    // and c1 a junction node.
    for (std::size_t i = autoLinks ? 1 : 0; ok && i < kinds.size() && children < 8; ++i) {
        const std::string name = "c" + std::to_string(children++);
        switch (kinds[i]) {
        case 'n':
            ok = add(def, "audio:modNode", name, {}, made);
            break;
        case 'o':
            ok = add(def, "fuzz:module", name, {{"is-outoforder", "true"}}, made);
            break;
        case 'b':
            ok = add(def, "fuzz:module", name, {{"bypass-state-id", "1"}}, made);
            break;
        case 's':
            ok = add(def, "fuzz:module", name, {{"is-stacked", "true"}}, made);
            break;
        case 'm':
        case 'M':
            // Multiband forms: cascade ('m') or parallel ('M') crossovers.
            ok = add(def, "fuzz:module", name,
                     {{"is-multiband", "true"}, {"is-stacked", "true"}, {"multiband-freq-param", "mf"},
                      {"multiband-count-param", "mc"}, {"multiband-lp", "xlp"},
                      {"multiband-hp", kinds[i] == 'm' ? "xhp" : ""}},
                     made);
            break;
        // Any other letter, "p" included, makes a plain module, so no input is refused here.
        default:
            ok = add(def, "fuzz:module", name, {}, made);
            break;
        }
    }
    if (ok && lines.size() > 1 && !lines[1].empty())
        ok = add(def, "audio:process-bypass-state", "state",
                 {{"id", "1"}, {"param", "p"}, {"range", lines[1]}, {"is-inverted", "true"}}, made);
    // Missing trailing fields leave their attribute unset, while an empty field sets it to an
    // empty text. "c0|c1||1" sets src, dst, an empty state-id and bypass-state-id 1. The first
    // link is named l2, after its line index.
    for (std::size_t l = 2; ok && l < lines.size(); ++l) {
        const std::vector<std::string> f = split(lines[l], '|');
        std::vector<std::pair<std::string, std::string>> attrs = {{"src", f[0]}};
        if (f.size() > 1)
            attrs.push_back({"dst", f[1]});
        if (f.size() > 2)
            attrs.push_back({"state-id", f[2]});
        if (f.size() > 3)
            attrs.push_back({"bypass-state-id", f[3]});
        ok = add(def, "audio:process-link", "l" + std::to_string(l), attrs, made);
    }
    // This step waits until every object exists, then goes backwards, so the links and children
    // come before the definition that holds them.
    for (auto it = made.rbegin(); ok && it != made.rend(); ++it)
        ok = !nrv::discardError((*it)->initChilds());

    if (ok) {
        // The pool and the environment are declared before the composite and outlive it, since it
        // is deleted at the end of this block.
        nrv::CAudioBufferPool pool;
        nrv::CAudioEnv audioEnv;
        nrv::CAudioParamCollector collector;
        collector.setEnv(&audioEnv);
        nrv::CAudioProcessEnv env{&audioEnv, &collector};
        nrv::CTextString name("main");
        nrv::CAudioProcessBase* main = nullptr;
        nrv::CError* error = static_cast<nrv::CAudioProcessDef*>(def)->instantiate(main, &name, &env, 0, 0, &pool,
                                                                                   false, false);
        if (!error && main) {
            Source source;
            nrv::CModOutput output;
            source.setup(nullptr, nullptr, &env, 0, 0, &pool);
            output.setup(nullptr, nullptr, &env, 0, 0, &pool);
            // Source does not override updateStructure, so its format is written by hand, and
            // before connect so that the graph sees two channels from the start.
            source.declaredSampleRate = 48000.0;
            source.declaredCount = 2;
            source.declaredFormat[0].first = 0;
            source.declaredFormat[1].first = 1;
            source.declaredFormat[1].group = 1;
            source.connect(main, 0, 0);
            main->connect(&output, 0, 0);
            // The length grows and then drops to an odd 3. Only the source is told; the rest of
            // the graph has to pick it up, which the output check confirms.
            for (int block : {16, 64, 3}) {
                source.blockLength = block;
                source.process();
                main->process();
                output.run();
                // A graph whose links never reach the output leaves it without channels, and then
                // its block length says nothing.
                if (output.blockLength != block && output.mainPort->channelCount > 0)
                    std::abort();
                output.releaseInputs();
            }
            // The source and the output are locals, so both are unhooked from the composite before
            // they go out of scope.
            source.disconnect(main, 0, 0);
            main->disconnectAll();
        }
        nrv::discardError(error);
        // Reached on failure too: a null pointer is fine here, and a composite left behind by a
        // failed build is freed.
        delete main;
    }
    // The definitions go only after the composite built from them. This also frees a tree whose
    // set-up stopped halfway.
    nrv::CObject::destroyTree(root);
    nrv::setLogSink(nullptr);
    return 0;
}
