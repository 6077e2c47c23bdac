// The compiled-definition loader on arbitrary blocks, both in memory
// (resident templates) and from a file stream (copied templates), then every
// run-time template of the loaded tree instantiated. Any outcome but a clean
// error or a tree is a failure; ASan sees reads past the block because it is
// a copy of its exact size.
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CNotifyServer.h"
#include "Core/CObject.h"
#include "Core/CResourceTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

nrv::CObject* createObject()
{
    return new nrv::CObject();
}

const nrv::CCreatorTableEntry kCreators[] = {
    {"core:object", &createObject, &nrv::registerObjectClass},
    {nullptr, nullptr, nullptr},
};

void startOnce()
{
    static const bool started = [] {
        static Silent silent;
        nrv::setLogSink(&silent);
        nrv::discardError(nrv::CApplication::init(kCreators, nullptr));
        if (!nrv::CApplication::sharedObject())
            nrv::discardError(nrv::CApplication::initSharedObject(nrv::CTextString("")));
        return true;
    }();
    (void)started;
}

void loadAndInstantiate(const nrv::CTextString& name)
{
    nrv::CObject* root = new nrv::CObject();
    root->initAsRoot(new nrv::CNotifyServer());
    if (nrv::CError* error = root->loadXMLData(name, true)) {
        nrv::discardError(error);
    } else {
        // Instantiate each template defined under the root, once.
        std::vector<nrv::CTextString> names;
        for (std::uint32_t i = 0; i < root->childCount(); ++i)
            if (root->getChild(i)->getTemplateDef())
                names.push_back(root->getChild(i)->getShortName());
        for (const auto& t : names) {
            nrv::CObject* made = nullptr;
            nrv::discardError(root->createChild(made, t, nrv::CTextString("made"), true));
        }
    }
    nrv::CObject::destroyTree(root);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startOnce();
    std::vector<std::uint8_t> block(data, data + size);
    const nrv::CTextString name("NrvDefinitionFuzz.xml");
    nrv::CResourceTable::instance().registerBytes(name, block.empty() ? nullptr : block.data(),
                                                  std::int32_t(block.size()));
    if (!block.empty())
        loadAndInstantiate(name);
    nrv::CResourceTable::instance().unregister(name);

    // The same bytes read from a file: the stream path of the loader.
    // Under the run's TMPDIR (the test tree gives each run its own).
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        return std::string(base && *base ? base : "/tmp") + "/nrv-definition-fuzz-" + std::to_string(getpid()) + ".blk";
    }();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
        loadAndInstantiate(nrv::CTextString(path.c_str()));
        std::remove(path.c_str());
    }
    return 0;
}
