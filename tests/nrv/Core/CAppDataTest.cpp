/*
 * Tests the application data store against real files in a private temporary folder. A read is
 * answered from the store's cache unless a reload is asked for, and otherwise looks in the user's
 * folder, the common folder and the embedded resources. A write goes to a temporary file that then
 * replaces the item, and listeners hear of it only on success. Several tests use a second store
 * with an empty cache, so that what they read must come from disk.
 */
#include "Core/CAppData.h"
#include "Core/CResourceTable.h"
#include "Core/CSystem.h"
#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace objtest;
namespace fs = std::filesystem;

namespace {

// The block ID goes into each written block and must be given again on reading; a different one
// yields no data.
constexpr std::uint32_t kId = nrv::blockId("adat");

nrv::CByteArray bytesOf(const std::string& text)
{
    nrv::CByteArray bytes;
    bytes.assign(reinterpret_cast<const std::uint8_t*>(text.data()), std::uint32_t(text.size()));
    return bytes;
}

std::string textOf(const nrv::CByteArray& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

/// A compressed block of the text, as the store writes it.
std::vector<std::uint8_t> blockOf(const std::string& text, std::uint32_t id = kId)
{
    nrvtest::VectorWriter writer;
    EXPECT_EQ(nrvtest::message(writer.writeCompressedData(bytesOf(text), id)), "");
    return writer.bytes;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Process id and counter keep the paths of parallel runs and successive tests apart. Only the
// paths are set here, no folder is created, so a store or test that writes has to make its own.
struct Folders {
    Folders()
    {
        base = fs::temp_directory_path() / ("nrv-appdata-" + std::to_string(getpid()) + "-" + std::to_string(++count));
        fs::remove_all(base);
        user = base / "user";
        common = base / "common";
    }
    ~Folders() { fs::remove_all(base); }
    void configure(nrv::CAppData& store) const
    {
        store.setRootFolders(T(user.string().c_str()), T(common.string().c_str()));
    }
    static inline int count = 0;
    fs::path base, user, common;
};

// Keeps the sender as a bare address, to be compared and never followed.
struct Listener : nrv::CUpdateListener {
    void onUpdate(const nrv::CUpdateRecord& record) override
    {
        ++calls;
        sender = record.sender;
    }
    int calls = 0;
    const void* sender = nullptr;
};

TEST(CAppData, ReadChainFromUserCommonAndEmbeddedDefault)
{
    Folders f;
    nrv::CAppDataGroup store;
    f.configure(store);
    const fs::path folder = "Norvane/Audio Plug-Ins";
    // The resource table is shared by the whole process, so the entry is cleared before use and
    // again near the end of the test.
    nrv::CResourceTable::instance().unregister(T("AppDataGroup_item"));
    // Static, because the table is given a raw pointer and the bytes should outlive this test
    // body.
    static const std::vector<std::uint8_t> embedded = blockOf("default");
    nrv::CResourceTable::instance().registerBytes(T("AppDataGroup_item"), embedded.data(), std::int32_t(embedded.size()));

    nrv::CByteArray out;
    store.readData(T("item"), out, kId, false);
    EXPECT_EQ(textOf(out), "default") << "only the embedded default exists";

    writeFile(f.common / folder / "item", blockOf("common"));
    store.readData(T("item"), out, kId, false);
    EXPECT_EQ(textOf(out), "default") << "cached: no file is touched";
    store.readData(T("item"), out, kId, true);
    EXPECT_EQ(textOf(out), "common");

    writeFile(f.user / folder / "item", blockOf("user"));
    store.readData(T("item"), out, kId, true);
    EXPECT_EQ(textOf(out), "user") << "the user's copy wins";

    // Asking with the wrong ID empties the output but does not drop the cached bytes: the failing
    // reload further down still finds "user".
    store.readData(T("item"), out, nrv::blockId("alst"), false);
    EXPECT_EQ(out.size(), 0u) << "another ID than the cached one gives nothing";

    fs::remove(f.user / folder / "item");
    fs::remove(f.common / folder / "item");
    nrv::CResourceTable::instance().unregister(T("AppDataGroup_item"));
    store.readData(T("item"), out, kId, true);
    EXPECT_EQ(textOf(out), "user") << "a failing reload gives the last cached bytes";
    // The output still holds "user" from the read before, so size 0 shows that an unknown item
    // clears it.
    store.readData(T("never"), out, kId, false);
    EXPECT_EQ(out.size(), 0u);
}

TEST(CAppData, TheLocalStoreLooksBesideTheModule)
{
    Folders f;
    nrv::CAppDataLocal store(T("sorrelgeq"));
    f.configure(store);
    const fs::path moduleFolder = f.base / "module";
    writeFile(moduleFolder / "sorrelgeq" / "palette", blockOf("beside the module"));
    // Module paths belong to the process and not to the store, so they are reset on both sides of
    // the test. The plugin.so named next does not exist; its path alone gives the folder, to which
    // the store adds its own name and the item's.
    nrv::CSystem::resetModulePaths();
    nrv::CSystem::initModulePaths(T((moduleFolder / "plugin.so").string().c_str()));
    nrv::CByteArray out;
    store.readData(T("palette"), out, kId, false);
    EXPECT_EQ(textOf(out), "beside the module");
    nrv::CSystem::resetModulePaths();
}

TEST(CAppData, WritesCreateTheFolderAnnounceAndAreReadBack)
{
    Folders f;
    nrv::CAppDataGlobal store;
    f.configure(store);
    Listener listener;
    const nrv::CTextString name("routing");
    // The listening key is the address of this very string object, so the same object is passed to
    // writeData. An equal string elsewhere would have another address.
    listener.listen(&store, std::uint64_t(reinterpret_cast<std::uintptr_t>(&name)));
    int sender = 0;
    EXPECT_TRUE(store.writeData(name, bytesOf("v1"), &sender, kId));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.sender, &sender);
    const fs::path file = f.user / "Norvane" / "routing";
    ASSERT_TRUE(fs::exists(file));
    // Equal sizes show that the file is just the compressed block, with nothing added around it.
    EXPECT_EQ(fs::file_size(file), blockOf("v1").size());

    nrv::CAppDataGlobal second; // another store of the same folders: reads the file
    f.configure(second);
    nrv::CByteArray out;
    second.readData(name, out, kId, false);
    EXPECT_EQ(textOf(out), "v1");
    for (const auto& entry : fs::directory_iterator(f.user / "Norvane"))
        EXPECT_EQ(entry.path().filename(), "routing") << "no temporary file is left";
}

TEST(CAppData, AFailedWriteKeepsTheValueInProcessAndAnnouncesNothing)
{
    Folders f;
    nrv::CAppDataGlobal store;
    f.configure(store);
    Listener listener;
    const nrv::CTextString name("blocked");
    listener.listen(&store, std::uint64_t(reinterpret_cast<std::uintptr_t>(&name)));
    // A folder where the file should be: the rename cannot replace it.
    fs::create_directories(f.user / "Norvane" / "blocked" / "inside");
    LogCapture log;
    // The write reports false and logs the failure, yet the cache already holds the new bytes,
    // which is why the read without reload below gives "new".
    EXPECT_FALSE(store.writeData(name, bytesOf("new"), nullptr, kId));
    EXPECT_EQ(listener.calls, 0);
    EXPECT_TRUE(log.contains("Application data 'blocked' could not be written"));
    nrv::CByteArray out;
    store.readData(name, out, kId, false);
    EXPECT_EQ(textOf(out), "new");
}

TEST(CAppData, ACrashDuringAWriteLeavesTheOldFileWhole)
{
    Folders f;
    {
        nrv::CAppDataGlobal store;
        f.configure(store);
        ASSERT_TRUE(store.writeData(T("presets"), bytesOf("old contents"), nullptr, kId));
    }
    // The child inherits the folder paths and the finished file. The commit hook is set in the
    // child only, so the parent's stores keep working normally.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies with the new data written to the temporary file,
        // before it replaces the item.
        nrv::CAppData::setCommitHook([](const nrv::CTextString&) -> bool { _exit(7); });
        nrv::CAppDataGlobal store;
        f.configure(store);
        store.writeData(T("presets"), bytesOf(std::string(100000, 'n')), nullptr, kId);
        // _exit skips destructors; a normal return would run the one in Folders and delete the
        // tree the parent is about to read.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 7 proves that the hook ran. 0 would mean the write went through without reaching it.
    EXPECT_EQ(WEXITSTATUS(status), 7);
    nrv::CAppDataGlobal reader;
    f.configure(reader);
    nrv::CByteArray out;
    reader.readData(T("presets"), out, kId, false);
    EXPECT_EQ(textOf(out), "old contents");
}

TEST(CAppData, AnUnusableUserFolderReadsAndWritesNothing)
{
    Folders f;
    fs::create_directories(f.base);
    std::ofstream(f.base / "file") << "x"; // a file where a folder is needed
    nrv::CAppDataGlobal store;
    // The user root is a plain file, so no folder can be made below it. Unlike the failed rename
    // above, this failure leaves nothing in the cache, and the read clears the stale bytes.
    store.setRootFolders(T((f.base / "file").string().c_str()), T(""));
    EXPECT_FALSE(store.writeData(T("a"), bytesOf("x"), nullptr, kId));
    nrv::CByteArray out = bytesOf("stale");
    store.readData(T("a"), out, kId, false);
    EXPECT_EQ(out.size(), 0u);
}

TEST(CAppData, CreateFolderPathBuildsEveryLevel)
{
    Folders f;
    // Mixes a backslash, a doubled slash and a trailing slash; all count as separators and add no
    // empty level. The base folder does not exist yet and is created too.
    const std::string deep = (f.base / "a").string() + "\\b//c/";
    EXPECT_TRUE(nrv::createFolderPath(T(deep.c_str())));
    EXPECT_TRUE(fs::is_directory(f.base / "a" / "b" / "c"));
    // An empty path counts as a folder that already exists, so creating it succeeds without doing
    // anything.
    EXPECT_TRUE(nrv::createFolderPath(T("")));
    EXPECT_TRUE(nrv::isDirectory(T("")));
    EXPECT_FALSE(nrv::isDirectory(T((f.base / "missing").string().c_str())));
}

TEST(CAppData, TopicKeysAreNumberedInOrderOfFirstUse)
{
    nrv::CAppDataGroup store;
    // Keys start at 1 and a known name keeps its key: the second "x" gives 1 again, not 3.
    EXPECT_EQ(store.topicKeyOf(T("x")), 1u);
    EXPECT_EQ(store.topicKeyOf(T("y")), 2u);
    EXPECT_EQ(store.topicKeyOf(T("x")), 1u);
}

} // namespace
