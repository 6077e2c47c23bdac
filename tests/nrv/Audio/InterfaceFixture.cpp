/*
 * Builds an audio object tree and user-interface object trees in code, so that tests can send
 * parameter changes from one to the other without an editor. The audio tree goes up in dependency
 * order, because later objects name earlier ones by path. A user-interface tree is then handed the
 * address of the audio side's root variable, and its connector names the base connector by a path
 * in that other tree. An AudioSide therefore has to outlive the UiSide objects made from it. The
 * probe listener and the queue reader copy what passes between the sides for later checks.
 */
#include "InterfaceFixture.h"

#include "AudioTestSupport.h"
#include "Audio/Interface/CAudioCCTable.h"
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "Core/CApplication.h"
#include "Core/CNotifyServer.h"
#include "Core/CResourceTable.h"
#include "Core/CStdEventBridge.h"
#include "Core/CTimer.h"
#include "nrv_interface_fixture_embedded.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace audiotest {

// The flag is set before the tags are registered, so a failed registration is reported once and
// not tried again. ASSERT_EQ leaves the function with a plain return, which is why this function
// has to return void.
void registerInterfaceTags()
{
    registerAudioTags();
    static bool done = false;
    if (done)
        return;
    done = true;
    ASSERT_EQ(
        nrvtest::registerTags({
            {"audio:cctable", &nrv::CAudioCCTable::create, nullptr},
            {"audio:ext-param", &nrv::CAudioExtParam::create, nullptr},
            {"audio:ext-param-list", &nrv::CAudioExtParamList::create, nullptr},
            {"audio:interface-base", &nrv::CAudioInterfaceBase::create, &nrv::CAudioInterfaceBase::registerClass},
            {"audio:interface-client", &nrv::CAudioInterfaceClient::create, &nrv::CAudioInterfaceClient::registerClass},
            {"audio:viz-collector", &nrv::CAudioVizCollector::create, nullptr},
            {"core:timer", &nrv::CTimer::create, &nrv::CTimer::registerClass},
            {"other:param-interface-base-connector-uni", &nrv::CParamInterfaceBaseConnectorUni::create, nullptr},
            {"other:param-interface-client-connector-uni", &nrv::CParamInterfaceClientConnectorUni::create,
             &nrv::CParamInterfaceClientConnectorUni::registerClass},
            {"ui:ui-event-bridge", &nrv::CStdEventBridge::create, &nrv::CStdEventBridge::registerClass},
        }),
        "");
}

// Takes blocks until the connector has no more for this client, so a second call straight after
// the first returns two empty lists. Entry i of commands belongs to entry i of blocks.
Queued drain(nrv::CParamInterfaceBaseConnectorUni& connector, std::int32_t clientIndex)
{
    Queued q;
    nrv::CByteArray block;
    while (connector.takeBlock(clientIndex, block)) {
        nrv::CMemoryReader reader(block);
        nrv::CTextString command;
        // An empty message means the read succeeded. A block whose leading string cannot be read
        // is still recorded, as "?", which keeps the two lists the same length.
        q.commands.push_back(message(reader.readString(command)).empty() ? S(command) : "?");
        // The move comes after the last read, because the reader was set up over this block.
        q.blocks.push_back(std::move(block));
    }
    return q;
}

// A null return means success. The call is counted before anything is read, so calls that fail
// count too. If the flag cannot be read, the information from the previous call stays in place.
nrv::CError* ProbeListener::onParamInfo(nrv::CParamInterfaceReader& reader)
{
    ++infoCalls;
    bool hasInfo = false;
    if (nrv::CError* error = reader.readFlag(hasInfo))
        return error;
    // The old object is owned here and is freed before its replacement is made. Clearing the
    // pointer matters when the flag says there is no information: the destructor deletes info
    // again and must then find null.
    delete info;
    info = nullptr;
    return hasInfo ? nrv::CAudioParamInfo::create(info, reader, lookupRoot) : nullptr;
}

void ProbeListener::onParamUpdate(const nrv::CAudioParamChange& change)
{
    Update u{change.group, change.first, change.count, {}};
    // The values are copied, so the record does not depend on the sender's buffer after the call.
    // The length is elements times doubles per element: a count of 3 with element size 1 copies 3
    // doubles. A change without values is recorded with its range and an empty list.
    if (change.values)
        u.values.assign(change.values, change.values + std::size_t(change.count) * std::size_t(change.format.elementSize));
    updates.push_back(u);
}

// The result points into the caller's vector and owns nothing, so the vector must live, unchanged,
// until the change has been applied. An empty vector gives a null pointer and a count of 0.
nrv::CAudioParamChange realChange(std::int32_t group, std::int32_t first, const std::vector<double>& values)
{
    nrv::CAudioParamChange c;
    c.group = group;
    c.first = first;
    c.count = std::int32_t(values.size());
    c.values = values.empty() ? nullptr : values.data();
    return c;
}

AudioSide::AudioSide(Attrs baseAttrs)
{
    registerInterfaceTags();
    // The bytes are registered under the same name as the master registry's file attribute below,
    // so they have to be in the table before that registry is added.
    nrv::CResourceTable::instance().registerBytes(nrv::CTextString("FactoryROM.cbf"), audiotestdata::TestFactoryROM,
                                                  std::int32_t(audiotestdata::TestFactoryROM_size));
    std::string error;
    tree.addObject(root(), "audio:audio-env", "env", {}, &error);
    collector = dynamic_cast<nrv::CAudioParamCollector*>(
        tree.addObject(root(), "audio:param-collector", "param-collector", {{"env", "/env"}}, &error));
    nrv::CObject* audio = tree.addObject(root(), "core:object", "audio", {}, &error, false);
    nrv::CObject* modMain = tree.addObject(audio, "core:object", "modMain", {}, &error, false);
    nrv::CObject* ioParams = tree.addObject(modMain, "core:object", "io-params", {}, &error, false);
    const Attrs real = {{"element-size", "1"}, {"converter", "/real"}, {"min-values", "-12"}, {"max-values", "12"}};
    // The attribute list is taken by value, so each call extends its own copy and the shared list
    // for reals stays as it is.
    auto with = [](Attrs a, std::initializer_list<std::pair<const char*, std::string>> more) {
        for (const auto& m : more)
            a.push_back(m);
        return a;
    };
    tree.addObject(modMain, "audio:param", "gains", with(real, {{"def-values", "0,0,0"}, {"is-storable", "true"}}), &error);
    tree.addObject(modMain, "audio:param", "out-gain", with(real, {{"def-values", "0"}, {"is-storable", "true"}}), &error);
    tree.addObject(modMain, "audio:param", "bypass", with(real, {{"def-values", "0"}, {"is-persistent", "true"}}), &error);
    tree.addObject(modMain, "audio:param", "preset-name",
                   {{"element-size", "1"}, {"data-type", "string"}, {"converter", "/text"}, {"def-values", "Default"}},
                   &error);
    // Raw bytes that travel with the presets (an editor's colour scheme).
    tree.addObject(modMain, "audio:param", "ui-palette",
                   {{"element-size", "1"},
                    {"data-type", "raw"},
                    {"converter", "/text"},
                    {"def-values", "none"},
                    {"is-storable", "true"}},
                   &error);
    tree.addObject(ioParams, "audio:param", "group-names",
                   {{"element-size", "1"}, {"data-type", "string"}, {"converter", "/text"}, {"def-values", "Left,Right"}},
                   &error);
    EXPECT_EQ(error, "");
    connector = dynamic_cast<nrv::CParamInterfaceBaseConnectorUni*>(
        tree.addObject(root(), "other:param-interface-base-connector-uni", "interface-base-connector", {}, &error));
    // A collector the base can find; its own init needs the shared
    // definitions, which this tree does not carry.
    tree.addObject(root(), "audio:viz-collector", "viz-collector", {}, &error, false);
    EXPECT_EQ(error, "");
    // These paths name objects added above. The test's own attributes are appended after the
    // defaults, and the default viz-collector is left out when the test names one, so that key is
    // not given twice.
    Attrs attrs = {{"base-connector", "/interface-base-connector"}, {"param-collector", "/param-collector"},
                   {"undo-count-max", "32"}};
    // The base's own collector unless the test names another.
    if (std::none_of(baseAttrs.begin(), baseAttrs.end(),
                     [](const auto& a) { return std::string_view(a.first) == "viz-collector"; }))
        attrs.push_back({"viz-collector", "/viz-collector"});
    for (const auto& a : baseAttrs)
        attrs.push_back(a);
    base = dynamic_cast<nrv::CAudioInterfaceBase*>(tree.addObject(root(), "audio:interface-base", "interface-base", attrs, &error));
    EXPECT_EQ(error, "");
    // This registry comes after the interface base because its param-undo attribute names it. The
    // remap lets names under plugin use definitions under audio: plugin.modMain.gains is described
    // by audio.modMain.gains.
    master = dynamic_cast<nrv::CAudioParamRegistry*>(tree.addObject(
        root(), "audio:param-registry", "param-registry",
        {{"id", "168a"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"}, {"is-master", "true"},
         {"preset-naming", "Master preset"}, {"preset-name-param", "plugin.modMain.preset-name"},
         {"param-undo", "/interface-base"}, {"param-collector", "/param-collector"}, {"file", "FactoryROM.cbf"}},
        &error));
    EXPECT_EQ(error, "");
    io = dynamic_cast<nrv::CAudioParamRegistry*>(tree.addObject(
        root(), "audio:param-registry", "io-registry",
        {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}, {"def-name-remap", "plugin=audio"},
         {"param-collector", "/param-collector"}},
        &error));
    EXPECT_EQ(error, "");
    // The returned pointers are not needed. The calls obtain these four parameters from the
    // collector before the registries are bound.
    param("plugin.modMain.gains");
    param("plugin.modMain.bypass");
    param("plugin.modMain.ui-palette");
    param("plugin.modMain.io-params.group-names");
    collector->bindRegistries();
    // Set last, so the variable stays null until the tree is complete. User-interface trees keep
    // the address of this member, so the AudioSide must not move while they exist.
    rootVariable = root();
}

// Listening ends on the root's direct children while all of them still exist; the tree member is
// destroyed only after this body has run.
AudioSide::~AudioSide()
{
    for (std::uint32_t i = 0; i < root()->childCount(); ++i)
        root()->getChild(i)->unlistenAll();
}

void AudioSide::set(const char* name, std::vector<double> values, std::int32_t group)
{
    // The change points into the by-value parameter, which lives until this function returns.
    param(name)->applyChange(realChange(group, 0, values), nullptr, nullptr);
}

double AudioSide::value(const char* name, std::int32_t group, std::int32_t element)
{
    nrv::CAudioParam* p = param(name);
    // The section object lives until the return value has been computed, so the read happens
    // inside it.
    nrv::CAudioParam::Section section(*p, nullptr);
    return p->currentValues().getValue(group, element, -1.0);
}

UiSide::UiSide(AudioSide& audio, const std::string& fps, Attrs clientAttrs)
{
    registerInterfaceTags();
    root = new nrv::CObject;
    root->initAsRoot(new nrv::CNotifyServer());
    root->becomeThreadOwner(nullptr);
    // The connector is given the address of the variable, not its present value. This comes before
    // the connector is added, since its base-connector path names an object of the audio tree.
    nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, &audio.rootVariable);
    // Stage 3 makes an object read-only: the bridge finishes after its children.
    auto add = [&](nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs,
                   bool finish = true) -> nrv::CObject* {
        // The stages run in order and stop at the first message, so child is not used after a
        // failed addChild. The error member keeps the first message over all objects, though later
        // objects are still attempted.
        nrv::CObject* child = nullptr;
        std::string m = message(parent->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false));
        for (const auto& [key, value] : attrs)
            if (m.empty())
                m = message(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value.c_str()), false));
        if (m.empty())
            m = message(child->init());
        if (m.empty())
            m = message(child->createChilds());
        if (m.empty() && finish)
            m = message(child->initChilds());
        if (error.empty())
            error = m;
        return child;
    };
    bridge = add(root, "ui:ui-event-bridge", "ui", {}, false);
    Attrs connectorAttrs = {{"base-connector", "/interface-base-connector"}, {"timer-tag", "core:timer"}};
    // An empty fps leaves the attribute out altogether instead of passing an empty value.
    if (!fps.empty())
        connectorAttrs.push_back({"fps", fps});
    connector = dynamic_cast<nrv::CParamInterfaceClientConnectorUni*>(
        add(bridge, "other:param-interface-client-connector-uni", "interface-client-connector", connectorAttrs));
    clientAttrs.push_back({"client-connector", "/ui.interface-client-connector"});
    client = dynamic_cast<nrv::CAudioInterfaceClient*>(add(bridge, "audio:interface-client", "interface-client", clientAttrs));
    // Finishes the bridge, which was added with finish false so that it could still take the
    // connector and the client as children.
    const std::string finished = message(bridge->initChilds());
    if (error.empty())
        error = finished;
}

UiSide::~UiSide()
{
    // Teardown unlistens the client, then the connector's detach unregisters it.
    nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, nullptr);
    // The tree goes while the audio side is still there. Declaring the UiSide after its AudioSide
    // gives this order, as locals are destroyed in reverse.
    nrv::CObject::destroyTree(root);
}

} // namespace audiotest
