// The parameter interface's readers of bytes from the other side and the
// host's state chunk: byte 0 picks the reader, the rest is the input.
//   0: a client message run on the audio interface base (command, payload)
//   1: a base message run on the audio interface client
//   2: a state chunk restored as the current program, 3: as the bank
//   (bit 2 of byte 0: the chunk carries the 16-byte header)
// Whatever the bytes, nothing crashes, hangs or allocates without bound.
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Interface/CAudioStateChunk.h"
#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Audio/Params/Converters/CAudioParamConverterReal.h"
#include "Audio/Params/Converters/CAudioParamConverterText.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CSharedAttribute.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace {

using Attrs = std::initializer_list<std::pair<const char*, const char*>>;

// Builds one object and walks it through its set-up. Attributes go in before init so that init can
// read them; an error from setting one is dropped, while any later failure aborts, since these
// trees do not depend on the fuzz input. With lifecycle false the object keeps its attributes but
// gets neither init nor the child steps.
nrv::CObject* add(nrv::CObject* parent, const char* tag, const char* name, Attrs attrs, bool lifecycle = true)
{
    nrv::CObject* child = nullptr;
    if (nrv::discardError(parent->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false)) || !child)
        std::abort();
    for (const auto& [key, value] : attrs)
        nrv::discardError(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value), false));
    if (!lifecycle)
        return child;
    if (nrv::discardError(child->init()))
        std::abort();
    // Parameter definitions stop after init; every other tag also creates its children and then
    // initialises them, in that order.
    if (std::string(tag) != "audio:param" &&
        (nrv::discardError(child->createChilds()) || nrv::discardError(child->initChilds())))
        std::abort();
    return child;
}

/// Reads what a user-interface parameter listener reads.
class Listener : public nrv::CParamInterfaceParamListener {
public:
    // The info is parsed only when the leading flag says one follows. It starts as null, so the
    // delete is harmless when the flag is clear, and it also runs when create reports an error.
    // The error itself goes back to the caller, who then owns it.
    nrv::CError* onParamInfo(nrv::CParamInterfaceReader& reader) override
    {
        bool hasInfo = false;
        if (nrv::CError* error = reader.readFlag(hasInfo))
            return error;
        nrv::CAudioParamInfo* info = nullptr;
        nrv::CError* error = hasInfo ? nrv::CAudioParamInfo::create(info, reader, nullptr) : nullptr;
        delete info;
        return error;
    }
    void onParamUpdate(const nrv::CAudioParamChange&) override {}
};

class Registry : public nrv::CParamInterfaceRegistryListener {
public:
    void onRegistryConnected() override {}
};

// Holds the audio tree and the user-interface tree, joined by the two connectors. One instance
// serves the whole process, so parameter values and connection state left by one input are still
// there for the next.
struct Trees {
    // The order matters: tags are registered before add can create objects by tag, objects named
    // in an attribute path are mostly added before the object that names them, and the audio tree
    // is complete before the client connector looks into it.
    Trees()
    {
        struct Entry {
            const char* tag;
            nrv::CCreatorFunction creator;
            nrv::CRegisterFunction registration;
        };
        static const Entry entries[] = {
            {"audio:audio-env", &nrv::CAudioEnv::create, nullptr},
            {"audio:cvt-real", &nrv::CAudioParamConverterReal::create, nullptr},
            {"audio:cvt-text", &nrv::CAudioParamConverterText::create, nullptr},
            {"audio:interface-base", &nrv::CAudioInterfaceBase::create, &nrv::CAudioInterfaceBase::registerClass},
            {"audio:interface-client", &nrv::CAudioInterfaceClient::create, &nrv::CAudioInterfaceClient::registerClass},
            {"audio:param", &nrv::CAudioParamDef::create, nullptr},
            {"audio:param-collector", &nrv::CAudioParamCollector::create, nullptr},
            {"audio:param-registry", &nrv::CAudioParamRegistry::create, nullptr},
            {"audio:viz-collector", &nrv::CAudioVizCollector::create, nullptr},
            {"other:param-interface-base-connector-uni", &nrv::CParamInterfaceBaseConnectorUni::create, nullptr},
            {"other:param-interface-client-connector-uni", &nrv::CParamInterfaceClientConnectorUni::create,
             &nrv::CParamInterfaceClientConnectorUni::registerClass},
        };
        // registerCreator is handed the address of a record, so the array is static and outlives
        // this constructor. Its size follows the table, and each entry takes the record at its own
        // index.
        static nrv::CClassRecord records[sizeof entries / sizeof entries[0]];
        int i = 0;
        for (const Entry& e : entries) {
            nrv::CClassRecord& record = records[i++];
            // Classes that bring their own registration function fill the record themselves; the
            // rest are recorded as plain objects.
            if (e.registration)
                e.registration(record);
            else
                nrv::registerObjectClass(record);
            nrv::discardError(nrv::registerCreator(nrv::CTextString(e.tag), e.creator, &record));
        }
        // No user data: the stores point nowhere readable.
        for (nrv::CAppData* store : {&nrv::appDataGlobal(), &nrv::appDataGroup(), &nrv::appDataLocal()})
            store->setRootFolders(nrv::CTextString("/nonexistent/nrv-fuzz/"), nrv::CTextString());

        audio = new nrv::CObject;
        audio->initAsRoot(nullptr);
        add(audio, "audio:cvt-real", "real", {{"decimals", "2"}});
        add(audio, "audio:cvt-text", "text", {{"is-discrete", "true"}});
        add(audio, "audio:audio-env", "env", {});
        // The cast relies on the table above pairing this tag with this class; changing a creator
        // there means changing the cast here. The same holds for the other casts in this
        // constructor.
        collector = static_cast<nrv::CAudioParamCollector*>(
            add(audio, "audio:param-collector", "param-collector", {{"env", "/env"}}));
        // The nesting audio, modMain mirrors the registry's hierarchy plugin.modMain after its
        // remap plugin=audio. Rename one and the other has to follow, or the definitions are no
        // longer found under that path. Both are bare folders, hence no lifecycle.
        nrv::CObject* defs = add(add(audio, "core:object", "audio", {}, false), "core:object", "modMain", {}, false);
        add(defs, "audio:param", "gains",
            {{"element-size", "1"}, {"converter", "/real"}, {"min-values", "-12"}, {"max-values", "12"},
             {"def-values", "0,0,0"}, {"is-storable", "true"}});
        add(defs, "audio:param", "preset-name",
            {{"element-size", "1"}, {"data-type", "string"}, {"converter", "/text"}, {"def-values", "Default"}});
        add(audio, "other:param-interface-base-connector-uni", "interface-base-connector", {});
        // A collector the base can find; its own init needs the shared
        // definitions, which this tree does not carry.
        add(audio, "audio:viz-collector", "viz-collector", {}, false);
        base = static_cast<nrv::CAudioInterfaceBase*>(add(audio, "audio:interface-base", "interface-base",
                                                          {{"base-connector", "/interface-base-connector"},
                                                           {"param-collector", "/param-collector"},
                                                           {"viz-collector", "/viz-collector"}}));
        master = static_cast<nrv::CAudioParamRegistry*>(
            add(audio, "audio:param-registry", "param-registry",
                {{"id", "168a"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"},
                 {"is-master", "true"}, {"preset-name-param", "plugin.modMain.preset-name"},
                 {"param-undo", "/interface-base"}, {"param-collector", "/param-collector"}}));
        // The parameter is requested by its full name before the registries are bound, and the
        // client listens to that same name below.
        collector->obtainParam(nrv::CTextString("plugin.modMain.gains"));
        collector->bindRegistries();

        ui = new nrv::CObject;
        ui->initAsRoot(nullptr);
        add(ui, "audio:cvt-text", "text", {{"is-discrete", "true"}});
        // This passes the address of the member, not the root it holds, so the Trees object must
        // stay where it is. The call comes before the connector is added because the connector's
        // path /interface-base-connector names an object of the audio tree, not of this one.
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(ui, &audio);
        connector = static_cast<nrv::CParamInterfaceClientConnectorUni*>(
            add(ui, "other:param-interface-client-connector-uni", "interface-client-connector",
                {{"base-connector", "/interface-base-connector"}}));
        client = static_cast<nrv::CAudioInterfaceClient*>(
            add(ui, "audio:interface-client", "interface-client",
                {{"client-connector", "/interface-client-connector"}, {"group-names-param", "plugin.modMain.preset-name"}}));
        // The client listens, so base messages find listeners of every kind.
        client->listenParam(nrv::CTextString("plugin.modMain.gains"), &listener);
        // The name is the one the master registry was given in the audio tree.
        client->listenRegistry(nrv::CTextString("param-registry"), &registry);
        // A first poll delivers whatever the set-up has queued, so the first input does not start
        // with that backlog.
        connector->poll();
    }
    // The client is given pointers to these two, so they have to live as long as it does.
    Listener listener;
    Registry registry;
    // These are plain pointers to the roots and into the trees; nothing here deletes them, as the
    // single instance is kept until the process ends.
    nrv::CObject* audio = nullptr;
    nrv::CObject* ui = nullptr;
    nrv::CAudioParamCollector* collector = nullptr;
    nrv::CAudioInterfaceBase* base = nullptr;
    nrv::CAudioParamRegistry* master = nullptr;
    nrv::CParamInterfaceClientConnectorUni* connector = nullptr;
    nrv::CAudioInterfaceClient* client = nullptr;
};

/// Log lines are expected by the thousand; they go nowhere.
class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Silent silent;
    // The comma expression runs setLogSink once, on the first call, and it stands ahead of the
    // trees so that their set-up is silent too.
    static bool sinkSet = (nrv::setLogSink(&silent), true);
    (void)sinkSet;
    static Trees* trees = new Trees();
    // An empty input has no selector byte. The upper limit of 1 MiB also keeps size - 1 at 1048575
    // or less, well inside the 32-bit lengths used below.
    if (size < 1 || size > (1u << 20))
        return 0;
    nrv::CByteArray block;
    block.assign(data + 1, std::uint32_t(size - 1));
    // Only the low two bits choose, so the default branch takes 2 and 3. A first byte of 7
    // restores a bank with a header, 6 a program with a header, and 2 a program without one;
    // higher bits change nothing.
    switch (data[0] & 3) {
    case 0:
        // Rejected bytes are an ordinary outcome, so the error is freed and the run goes on.
        nrv::discardError(trees->connector->getBaseConnector()->processClientData(block));
        break;
    case 1:
        trees->connector->receiveBaseData(block);
        break;
    default:
        nrv::discardError(nrv::CAudioStateChunk::restore(*trees->master, data + 1, std::int32_t(size - 1),
                                                         (data[0] & 3) == 3, (data[0] & 4) != 0));
        break;
    }
    // Replies and updates for the client are drained (and run) each round.
    trees->connector->poll();
    return 0;
}
