/*
 * Checks how a table fills its slots from a stored binary item and which entries it leaves out. A
 * test first writes the item with storeMap(), then has TableTree create a table, which reads the
 * item while it is being created and looks up each entry's path in the object tree. The item must
 * therefore be stored before load() is called. Slots are compared with the one parameter object of
 * the tree, and each table drops its listeners at the end.
 */
#include "Audio/Interface/CAudioCCTable.h"

#include "Audio/Params/CAudioParam.h"
#include "AudioTestSupport.h"
#include "Core/CApplication.h"
#include "Core/CSharedAttribute.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using audiotest::Bytes;
using nrv::CTextString;

namespace {

/// An object of the tree that is also a parameter (the table's slots hold such objects).
class ParamObject : public nrv::CObject, public nrv::CAudioParam {};

void registerParamObject()
{
    // The initializer of a local static runs once per process, so every fixture can call this
    // without registering the type name again. The class record is static too, because its address
    // is handed to the registry.
    static const bool done = [] {
        static nrv::CClassRecord record;
        nrv::registerObjectClass(record);
        EXPECT_EQ(audiotest::message(nrv::registerCreator(CTextString("test:param-object"),
                                                          [] { return static_cast<nrv::CObject*>(new ParamObject); },
                                                          &record)),
                  "");
        return true;
    }();
    (void)done;
}

void storeMap(const std::vector<std::uint8_t>& content)
{
    nrv::CByteArray bytes;
    bytes.assign(content.data(), std::uint32_t(content.size()));
    nrv::appDataLocal().writeData(CTextString("ccmap"), bytes, nullptr, nrv::blockId("adat"));
}

struct TableTree {
    TableTree()
    {
        // The type has to be registered before the tree can create an object by its name.
        registerParamObject();
        std::string error;
        knob = dynamic_cast<ParamObject*>(tree.addObject(tree.root(), "test:param-object", "knob", {}, &error));
        tree.addObject(tree.root(), "core:object", "plain", {}, &error, false);
    }
    nrv::CAudioCCTable* load()
    {
        // The counter gives each table a name of its own, so one tree can hold several. Creation
        // is expected to succeed for malformed content as well; a cut item shows up only in the
        // slots and in the result of a direct load().
        std::string error;
        auto* table = dynamic_cast<nrv::CAudioCCTable*>(
            tree.addObject(tree.root(), "audio:cctable", ("cctable" + std::to_string(n++)).c_str(), {}, &error));
        EXPECT_EQ(error, "");
        return table;
    }
    audiotest::AudioSide audio; // registers the tags and the private application-data folders
    audiotest::ConverterTree tree;
    ParamObject* knob = nullptr;
    int n = 0;
};

} // namespace

TEST(CAudioCCTable, LoadsAssignmentsAndSkipsNumbersWithoutSlot)
{
    TableTree t;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> content;
        std::vector<int> assigned;
        std::uint32_t skipped;
    };
    // An item is a count followed by entries of slot number, path length and path. A path that
    // finds no parameter leaves its slot empty, even if an earlier entry had filled it. Only
    // numbers outside the slots are counted as skipped: 128, 0xFFFFFFFF and 0x7FFFFFFF make 3, and
    // the entry for slot 3 after them still loads.
    const Case cases[] = {
        {"no item", {}, {}, 0},
        {"two entries", Bytes().u32(2).u32(5).str("/knob").u32(127).str("/knob").v, {5, 127}, 0},
        {"a later entry empties the slot", Bytes().u32(2).u32(5).str("/knob").u32(5).str("/nowhere").v, {}, 0},
        {"an object that is not a parameter", Bytes().u32(1).u32(9).str("/plain").v, {}, 0},
        {"numbers outside 0..127", Bytes().u32(4).u32(128).str("/knob").u32(0xFFFFFFFF).str("/knob").u32(0x7FFFFFFF).str("/knob").u32(3).str("/knob").v,
         {3}, 3},
        {"count says 3, two entries", Bytes().u32(3).u32(1).str("/knob").u32(2).str("/knob").v, {1, 2}, 0},
        {"negative count", Bytes().u32(0x80000000).v, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeMap(c.content);
        nrv::CAudioCCTable* table = t.load();
        ASSERT_NE(table, nullptr);
        std::vector<int> assigned;
        // The loop runs one index past each end, so -1 and kSlotCount must give null or they would
        // appear in the list.
        for (int i = -1; i <= nrv::CAudioCCTable::kSlotCount; ++i)
            if (table->slot(i)) {
                // ParamObject has two bases, so the cast picks the address of its parameter part,
                // which is what a slot holds.
                EXPECT_EQ(table->slot(i), static_cast<nrv::CAudioParam*>(t.knob));
                assigned.push_back(i);
            }
        EXPECT_EQ(assigned, c.assigned);
        EXPECT_EQ(table->skippedCount(), c.skipped);
        table->unlistenAll();
    }
}

TEST(CAudioCCTable, TruncatedItemKeepsWhatWasReadAndLoadsOnce)
{
    TableTree t;
    // The count promises two entries, but the second ends after its slot number 8 and has no path.
    storeMap(Bytes().u32(2).u32(7).str("/knob").u32(8).v);
    nrv::CAudioCCTable* table = t.load();
    EXPECT_NE(table->slot(7), nullptr);
    EXPECT_EQ(table->slot(8), nullptr);
    EXPECT_NE(audiotest::message(table->load()), "") << "the read error of the cut entry";
    storeMap(Bytes().u32(1).u32(9).str("/knob").v);
    EXPECT_EQ(table->slot(9), nullptr) << "writing a new item does not change the slots";
    table->unlistenAll();
}
