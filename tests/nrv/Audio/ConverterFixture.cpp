/*
 * Builds small object trees in code for tests that need converters, parameter definitions or other
 * tagged objects. The tags have to be registered before an object is added by tag, so the tree's
 * constructor does that first. Each add helper then takes a child through attributes, init and the
 * child stages in this order, skips the remaining steps after the first error and reports that
 * error as text. Objects added this way belong to the tree and go when it is destroyed.
 */
#include "ConverterFixture.h"

#include "AudioTestSupport.h"
#include "Audio/Params/Converters/CAudioParamConverterEnum.h"
#include "Audio/Params/Converters/CAudioParamConverterFreq.h"
#include "Audio/Params/Converters/CAudioParamConverterGain.h"
#include "Audio/Params/Converters/CAudioParamConverterReal.h"
#include "Audio/Params/Converters/CAudioParamConverterText.h"
#include "Audio/Params/Converters/CAudioParamConverterTime.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Params/CAudioParamRemapDef.h"
#include "Audio/Params/CAudioParamUndo.h"
#include "Audio/Params/CAudioParamSharedStorage.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CSharedAttribute.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>

namespace audiotest {

namespace {
/// The enumeration converter's record also answers the object events.
void registerEnumConverterClass(nrv::CClassRecord& record)
{
    nrv::registerObjectClass(record);
    nrv::CAudioParamConverterEnum::registerClass(record);
}
} // namespace

void registerAudioTags()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a registration that fails is reported once and not tried again by
    // later callers.
    done = true;
    // The process-wide application-data stores of this program write below
    // a private folder (the master reads "default-preset" from the local one).
    const std::filesystem::path appData =
        std::filesystem::temp_directory_path() / ("nrv-audio-appdata-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run with the same id is emptied
    // first.
    std::filesystem::remove_all(appData);
    // Being static, this object is destroyed at normal process exit, and its destructor then
    // deletes the folder, after the tests have run.
    static const struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{appData};
    for (nrv::CAppData* store : {&nrv::appDataGlobal(), &nrv::appDataGroup(), &nrv::appDataLocal()})
        store->setRootFolders(nrv::CTextString((appData.string() + "/").c_str()), nrv::CTextString());
    // ASSERT_EQ compiles only in a function returning void, and on failure it leaves this function
    // alone; the caller carries on.
    ASSERT_EQ(nrvtest::registerTags({
        {"audio:audio-env", &nrv::CAudioEnv::create, nullptr},
        {"audio:cvt-enum", &nrv::CAudioParamConverterEnum::create, &registerEnumConverterClass},
        {"audio:cvt-freq", &nrv::CAudioParamConverterFreq::create, nullptr},
        {"audio:cvt-gain", &nrv::CAudioParamConverterGain::create, nullptr},
        {"audio:cvt-real", &nrv::CAudioParamConverterReal::create, nullptr},
        {"audio:cvt-text", &nrv::CAudioParamConverterText::create, nullptr},
        {"audio:cvt-time", &nrv::CAudioParamConverterTime::create, nullptr},
        {"audio:param", &nrv::CAudioParamDef::create, nullptr},
        {"audio:param-collector", &nrv::CAudioParamCollector::create, nullptr},
        {"audio:param-registry", &nrv::CAudioParamRegistry::create, nullptr},
        // The plug-ins' undo object is the parameter interface base; the
        // tests use the history alone under a tag of their own.
        {"test:param-undo", &nrv::CAudioParamUndo::create, nullptr},
        {"audio:param-remap", &nrv::CAudioParamRemapDef::create, nullptr},
        {"audio:param-shared-storage", &nrv::CAudioParamSharedStorage::create, nullptr},
    }), "");
}

ConverterTree::ConverterTree()
{
    registerAudioTags();
    mRoot = new nrv::CObject;
    mRoot->initAsRoot(nullptr);
    // One string serves all seven calls, because addConverter writes to it only on failure. A
    // success after a failure does not wipe the message, so a single check at the end is enough.
    std::string error;
    addConverter("audio:cvt-gain", "gain", {{"decimals", "1"}, {"label", "dB"}, {"scale-power", "1.0"}, {"scale-threshold", "-1.0"}}, &error);
    addConverter("audio:cvt-freq", "freq", {{"label", "Hz"}}, &error);
    addConverter("audio:cvt-text", "text", {{"is-discrete", "true"}}, &error);
    addConverter("audio:cvt-real", "real", {{"decimals", "2"}}, &error);
    addConverter("audio:cvt-time", "time", {{"scale", "0.001"}, {"label", "ms"}}, &error);
    addConverter("audio:cvt-enum", "enum", {{"is-discrete", "true"}}, &error);
    addConverter("audio:cvt-enum", "enum-enable", {{"is-discrete", "true"}, {"state-names", "Off;On"}}, &error);
    EXPECT_EQ(error, "");
}

ConverterTree::~ConverterTree()
{
    // Destroys the children along with the root, so pointers handed out by converter and the add
    // helpers end with the tree.
    nrv::CObject::destroyTree(mRoot);
}

nrv::CAudioParamConverter* ConverterTree::converter(const char* name) const
{
    // The cast gives null for a child of another class, so a definition's name does not pass for a
    // converter.
    return dynamic_cast<nrv::CAudioParamConverter*>(mRoot->findChild(nrv::CTextString(name)));
}

nrv::CAudioParamConverter* ConverterTree::addConverter(const char* tag, const char* name, const Attrs& attrs,
                                                       std::string* error)
{
    // Starts as null, because addChild fills it by reference; the steps that use it run only while
    // m is empty.
    nrv::CObject* child = nullptr;
    std::string m = message(mRoot->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false));
    for (const auto& [key, value] : attrs)
        if (m.empty())
            m = message(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value.c_str()), true));
    // The attributes must be in place by now, since init is what reads and checks them.
    if (m.empty())
        m = message(child->init());
    if (m.empty())
        m = message(child->createChilds());
    if (m.empty())
        m = message(child->initChilds());
    if (error && !m.empty())
        *error = m;
    // On failure the caller gets null, but a child that was already added stays in the tree under
    // its name.
    return m.empty() ? dynamic_cast<nrv::CAudioParamConverter*>(child) : nullptr;
}

nrv::CAudioParamDef* ConverterTree::addDef(const char* name, const Attrs& attrs, std::string* error)
{
    nrv::CObject* child = nullptr;
    std::string m = message(mRoot->addChild(child, nrv::CTextString("audio:param"), nrv::CTextString(name), false));
    for (const auto& [key, value] : attrs)
        if (m.empty())
            m = message(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value.c_str()), false));
    if (m.empty())
        m = message(child->init());
    // Unlike addConverter, this overwrites the string on success too, so a reused string always
    // tells about the latest call.
    if (error)
        *error = m;
    // A definition whose init failed is still returned, so callers judge success by the error text
    // and not by the pointer.
    return dynamic_cast<nrv::CAudioParamDef*>(child);
}

nrv::CObject* ConverterTree::addObject(nrv::CObject* parent, const char* tag, const char* name, const Attrs& attrs,
                                      std::string* error, bool lifecycle)
{
    nrv::CObject* child = nullptr;
    std::string m = message(parent->addChild(child, nrv::CTextString(tag), nrv::CTextString(name), false));
    // An add that reports no error but gives no child is turned into an error here, before the
    // steps below would use the null pointer.
    if (m.empty() && !child)
        m = "no child";
    // Without the lifecycle the bare child is returned at once: attrs are not applied and init is
    // left to the caller.
    if (!lifecycle) {
        if (error)
            *error = m;
        return child;
    }
    for (const auto& [key, value] : attrs)
        if (m.empty())
            m = message(child->setAttrText(nrv::CTextString(key), nrv::CTextString(value.c_str()), false));
    if (m.empty())
        m = message(child->init());
    // Definitions stay writable (stage 1) so that further children can be
    // added under the same parents; the others run the whole lifecycle.
    if (m.empty() && !(std::string(tag) == "audio:param"))
        m = message(child->createChilds());
    if (m.empty() && !(std::string(tag) == "audio:param"))
        m = message(child->initChilds());
    if (error)
        *error = m;
    // Returned after a failure as well; the text in error is the only sign that a step was
    // refused.
    return child;
}

void makeSlotInfo(nrv::CAudioParamInfo& info, nrv::CAudioParamConverter* converter, double lo, double hi)
{
    info.elementSize = 1;
    // Emptied before each add, so a record can be used again and each list keeps exactly one
    // entry, matching the element size of 1.
    info.converters.clear();
    info.converters.add(converter);
    info.minValues.clear();
    info.maxValues.clear();
    info.minValues.add(lo);
    info.maxValues.add(hi);
}

} // namespace audiotest
