/*
 * Builds parameter trees and a registry over them, in an order in which each path names an object
 * already there: environment, collector, parameters, then the registry. MasterTree goes on from
 * RegistryTree by adding the master registry, obtaining two parameters and binding. Tests then
 * change values through set() and read them back, or turn the registry's values into bank bytes. A
 * failed construction is reported by EXPECT and does not stop the test.
 */
#pragma once
// The parameter-registry tests' trees: a registry tree over the converter
// fixture, a master registry with its programs, and the factory-bank bytes
// of presets stored from a registry.
#include "Audio/Params/CAudioParamRegistry.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace registrytest {

using audiotest::Attrs;
using audiotest::ConverterTree;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamRegistry;
using nrv::CTextString;


/// root: env, param-collector, audio.modMain.{gains, bypass, preset-name, io-params.routing}
struct RegistryTree {
    RegistryTree()
    {
        std::string error;
        env = tree.addObject(tree.root(), "audio:audio-env", "env", {}, &error);
        // The collector refers to the environment by path, so "env" is added first. The cast
        // leaves null if the object is missing or of another type.
        collector = dynamic_cast<nrv::CAudioParamCollector*>(
            tree.addObject(tree.root(), "audio:param-collector", "param-collector", {{"env", "/env"}}, &error));
        EXPECT_EQ(error, "");
        nrv::CObject* audio = tree.addObject(tree.root(), "core:object", "audio", {}, &error, false);
        nrv::CObject* modMain = tree.addObject(audio, "core:object", "modMain", {}, &error, false);
        nrv::CObject* io = tree.addObject(modMain, "core:object", "io-params", {}, &error, false);
        const Attrs real = {{"element-size", "1"}, {"converter", "/real"}, {"min-values", "-100"}, {"max-values", "100"}};
        // Takes its list by value, so the shared attributes stay as they are for the next
        // parameter.
        auto with = [](Attrs a, std::initializer_list<std::pair<const char*, std::string>> more) {
            for (const auto& m : more)
                a.push_back(m);
            return a;
        };
        // The parameters differ in how they are kept: gains and routing are marked storable,
        // bypass persistent, meter neither.
        tree.addObject(modMain, "audio:param", "gains", with(real, {{"def-values", "0,0,0"}, {"is-storable", "true"}}), &error);
        EXPECT_EQ(error, "");
        tree.addObject(modMain, "audio:param", "bypass", with(real, {{"def-values", "0"}, {"is-persistent", "true"}}), &error);
        tree.addObject(modMain, "audio:param", "meter", with(real, {{"def-values", "5"}}), &error);
        tree.addObject(modMain, "audio:param", "preset-name",
                       {{"element-size", "1"}, {"data-type", "string"}, {"converter", "/text"}, {"def-values", "Default"}},
                       &error);
        tree.addObject(io, "audio:param", "routing", with(real, {{"def-values", "1,2"}, {"is-storable", "true"}}), &error);
        EXPECT_EQ(error, "");
    }
    CAudioParamRegistry* addRegistry(const char* name, Attrs attrs, std::string* error)
    {
        attrs.push_back({"param-collector", "/param-collector"});
        return dynamic_cast<CAudioParamRegistry*>(tree.addObject(tree.root(), "audio:param-registry", name, attrs, error));
    }
    CAudioParam* param(const char* name) { return collector->obtainParam(CTextString(name)); }
    void set(const char* name, std::vector<double> v)
    {
        CAudioParamChange c;
        c.count = int(v.size());
        c.truncate = true;
        // Points into v, so the values last only for this call.
        c.values = v.data();
        param(name)->applyChange(c, nullptr, nullptr);
    }
    // Runs before the tree member is destroyed, so listeners are dropped while the objects still
    // exist.
    ~RegistryTree()
    {
        for (std::uint32_t i = 0; i < tree.root()->childCount(); ++i)
            tree.root()->getChild(i)->unlistenAll();
    }
    ConverterTree tree;
    nrv::CObject* env = nullptr;
    nrv::CAudioParamCollector* collector = nullptr;
};

// The hierarchy uses "plugin" where the tree has "audio"; the remap joins them, so
// plugin.modMain.gains takes its definition from audio.modMain.gains.
inline Attrs masterAttrs()
{
    return {{"id", "168a"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"},
            {"preset-name-param", "plugin.modMain.preset-name"}};
}



inline std::vector<std::uint8_t> bankBytes(const std::vector<std::string>& names, CAudioParamRegistry* source)
{
    nrv::CAudioPresetBank bank;
    bank.name = "Bank";
    for (const std::string& n : names) {
        nrv::CAudioPreset* p = bank.addPreset();
        // Every preset stores the same values, as the source does not change in between. The name
        // is set afterwards, so the given one replaces whatever storeValues() left.
        source->storeValues(*p, -1);
        p->name = n.c_str();
    }
    audiotest::VectorWriter w;
    EXPECT_EQ(audiotest::message(bank.save(w)), "");
    return w.bytes;
}

struct MasterTree : RegistryTree {
    explicit MasterTree(Attrs extra = {})
    {
        Attrs attrs = masterAttrs();
        attrs.push_back({"is-master", "true"});
        attrs.push_back({"preset-naming", "Master preset"});
        for (const auto& a : extra)
            attrs.push_back(a);
        std::string error;
        master = addRegistry("master", attrs, &error);
        EXPECT_EQ(error, "");
        // Obtained before bindRegistries(), so that both parameters are there when the registries
        // are bound; the returned pointers are not needed.
        param("plugin.modMain.gains");
        param("plugin.modMain.bypass");
        collector->bindRegistries();
    }
    double gain(int e) { return param("plugin.modMain.gains")->getValue(0, e, -1); }
    CAudioParamRegistry* master = nullptr;
};


} // namespace registrytest
