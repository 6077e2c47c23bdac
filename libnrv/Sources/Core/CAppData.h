#pragma once
// Application-data stores: small named items of bytes, each one compressed
// data block in its own file under the user's application-data folder
// ($XDG_CONFIG_HOME), read through a chain of locations (user folder, common
// folder, legacy folder, a folder beside the plug-in module, the embedded
// default), cached per item and announced to listeners after each write.
//
// Writes go to a temporary file beside the item and are renamed over it, so
// a crash or a failed write leaves the old file whole; a failed write is
// logged, keeps the new value in the cache and announces nothing.
// Any thread: one lock per store serialises its folders, cache and files.
#include "Core/CCriticalSection.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"
#include "Core/CUpdateNotifier.h"

#include <cstdint>

namespace nrv {

class CAppData : public CUpdateNotifier {
public:
    /// Folder texts end with "/" (or are empty).
    CAppData(const CTextString& subFolder, const CTextString& moduleSubFolder, const CTextString& resourcePrefix,
             const CTextString& legacySubFolder);
    ~CAppData() override;

    /// Fills out with the item (or empties it); never fails.
    void readData(const CTextString& name, CByteArray& out, std::uint32_t id, bool reload);
    /// Stores the item; never fails. False when the file could not be written (logged).
    bool writeData(const CTextString& name, const CByteArray& data, const void* sender, std::uint32_t id);
    /// The item's topic key (1, 2, … in order of first use); topic is a CTextString*.
    std::uint64_t getTopicKey(std::uint64_t topic) override;
    std::uint64_t topicKeyOf(const CTextString& name);

    /// Computes the folders from the platform (or the roots set for tests).
    bool initFolders();
    /// Uses these roots instead of the platform's folders (before first use;
    /// empty common root: none). For tests and headless runs.
    void setRootFolders(const CTextString& userRoot, const CTextString& commonRoot);
    const CTextString& userFolder() const { return mUserFolder; }

    /// Called with the temporary file once it is written, before the rename
    /// (tests stop the process there); false abandons the write.
    using CommitHook = bool (*)(const CTextString& temporaryPath);
    static void setCommitHook(CommitHook hook);

private:
    struct CacheEntry {
        std::uint32_t id = 0;
        CByteArray bytes;
    };
    bool settleForRead();
    bool settleForWrite();
    bool readFrom(const CTextString& path, bool embedded, std::uint32_t id, CByteArray& out, bool& opened);

    CTextString mSubFolder;
    CTextString mModuleSubFolder;
    CTextString mResourcePrefix;
    CTextString mLegacySubFolder;
    CTextString mUserRoot;
    CTextString mCommonRoot;
    bool mRootsGiven = false;

    CTextString mUserFolder;
    CTextString mCommonFolder;
    CTextString mLegacyFolder;
    bool mLookedUp = false;
    bool mStateKnown = false;
    bool mUsable = false;
    CCriticalSection mLock;
    std::uint64_t mKeyCounter = 0;
    CSortedMap<CTextString, std::uint64_t> mKeys;
    CSortedMap<std::uint64_t, CacheEntry> mCache;
};

class CAppDataGlobal : public CAppData {
public:
    CAppDataGlobal();
};

class CAppDataGroup : public CAppData {
public:
    CAppDataGroup();
};

class CAppDataLocal : public CAppData {
public:
    /// product: the plug-in's product folder name ("sorrelgeq").
    explicit CAppDataLocal(const CTextString& product);
};

/// Creates every folder of a path ("\" and "/" separate); true for an empty path.
bool createFolderPath(const CTextString& path);
/// True when the path names a directory; an empty path counts as one.
bool isDirectory(const CTextString& path);

/// Four characters as a block ID ("adat" → the little-endian u32 of its bytes).
constexpr std::uint32_t blockId(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

} // namespace nrv
