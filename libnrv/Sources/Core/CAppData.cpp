/*
 * Finds, caches and replaces small named files for a store whose subclass supplies the folder
 * names. Folders are worked out once, on the first read or write, and only a write creates the
 * user folder. Reads are answered from the cache or else try a list of places in order; writes
 * update the cache, then the file, and then tell the listeners. Cache entries and announcements
 * share one numeric key per name, given out by topicKeyOf.
 */
#include "Core/CAppData.h"

#include "Core/CDebugLog.h"
#include "Core/CError.h"
#include "Core/CFileReader.h"
#include "Core/CFileWriter.h"
#include "Core/CResourceReader.h"
#include "Core/CResourceTable.h"
#include "Core/CSystem.h"
#include "Core/NumberText.h"

#include <platform/os/File.h>
#include <platform/os/KnownFolders.h>

#include <atomic>

namespace nrv {
namespace {

// Shared by all stores, whose locks are separate, hence atomic.
std::atomic<CAppData::CommitHook> gCommitHook{nullptr};

CTextString folderText(const char* a, const char* b = "", const char* c = "")
{
    CTextString text(a);
    text.appendNarrow(b);
    text.appendNarrow(c);
    return text;
}

// Both end in a slash because folder texts and item names are joined by plain appending.
constexpr const char* kMaker = "Norvane/";
constexpr const char* kGroup = "Audio Plug-Ins/";

std::string narrowPath(const CTextString& path)
{
    return path.toUtf8();
}
} // namespace

bool isDirectory(const CTextString& path)
{
    if (path.empty())
        return true;
    platform::os::FileStatus status;
    return platform::os::statPath(narrowPath(path), status) == 0 && status.isDirectory;
}

// Works from left to right, creating one level at a time. A run of leading separators becomes one
// slash and a longer run inside the path becomes two, so "/a//b" checks "/a" and then "/a//b".
// Levels already created stay when a later one fails.
bool createFolderPath(const CTextString& path)
{
    if (path.empty())
        return true;
    CTextString built;
    std::uint32_t i = 0;
    const std::uint32_t n = path.length();
    auto isSeparator = [&](std::uint32_t at) { return path.at(at) == '/' || path.at(at) == '\\'; };
    if (isSeparator(0)) {
        built.appendNarrow("/");
        while (i < n && isSeparator(i))
            ++i;
    }
    while (i < n) {
        const std::uint32_t start = i;
        while (i < n && !isSeparator(i))
            ++i;
        built.append(path.mid(int(start), int(i - start)));
        // The second directory test accepts a folder that someone else created between the first
        // test and makeDirectory.
        if (!isDirectory(built) && platform::os::makeDirectory(narrowPath(built)) != 0 && !isDirectory(built))
            return false;
        if (i < n) {
            built.appendNarrow("/");
            ++i;
            if (i < n && isSeparator(i)) {
                built.appendNarrow("/");
                while (i < n && isSeparator(i))
                    ++i;
            }
        }
    }
    return true;
}

CAppData::CAppData(const CTextString& subFolder, const CTextString& moduleSubFolder,
                   const CTextString& resourcePrefix, const CTextString& legacySubFolder)
    : mSubFolder(subFolder), mModuleSubFolder(moduleSubFolder), mResourcePrefix(resourcePrefix),
      mLegacySubFolder(legacySubFolder)
{
}

CAppData::~CAppData() = default;

CAppDataGlobal::CAppDataGlobal()
    : CAppData(folderText(kMaker), CTextString(), CTextString("AppDataGlobal_"), folderText(kMaker, kGroup))
{
}

CAppDataGroup::CAppDataGroup()
    : CAppData(folderText(kMaker, kGroup), CTextString(), CTextString("AppDataGroup_"), CTextString())
{
}

static CTextString withSlash(const CTextString& product)
{
    CTextString text(product);
    text.appendNarrow("/");
    return text;
}

CAppDataLocal::CAppDataLocal(const CTextString& product)
    : CAppData([&] {
          CTextString t = folderText(kMaker, kGroup);
          t.append(withSlash(product));
          return t;
      }(),
               withSlash(product), CTextString("AppDataLocal_"), CTextString())
{
}

void CAppData::setCommitHook(CommitHook hook)
{
    gCommitHook = hook;
}

void CAppData::setRootFolders(const CTextString& userRoot, const CTextString& commonRoot)
{
    CCriticalSectionLock hold(mLock);
    mUserRoot.assign(userRoot);
    mCommonRoot.assign(commonRoot);
    // From now on the given roots are taken as they are: an empty user root makes initFolders fail
    // and does not fall back to the platform's folder.
    mRootsGiven = true;
}

bool CAppData::initFolders()
{
    CTextString user = mRootsGiven ? mUserRoot
                                   : CTextString(platform::os::knownFolderPath(platform::os::KnownFolder::AppData).c_str());
    if (user.empty())
        return false;
    CTextString common = mRootsGiven
                             ? mCommonRoot
                             : CTextString(platform::os::knownFolderPath(platform::os::KnownFolder::CommonAppData).c_str());
    // Done before the parts are joined, so the folder texts built below use one kind of separator
    // for the root.
    user.replaceAll("\\", "/");
    common.replaceAll("\\", "/");
    // The legacy folder is looked for under the user root only, never under the common one.
    if (!mLegacySubFolder.empty()) {
        mLegacyFolder.assign(user);
        mLegacyFolder.appendNarrow("/");
        mLegacyFolder.append(mLegacySubFolder);
    }
    mUserFolder.assign(user);
    mUserFolder.appendNarrow("/");
    mUserFolder.append(mSubFolder);
    if (!common.empty()) {
        mCommonFolder.assign(common);
        mCommonFolder.appendNarrow("/");
        mCommonFolder.append(mSubFolder);
    }
    return true;
}

// Works out the folders without creating any. Whether the user folder is usable stays unknown
// after a successful lookup, and unknown counts as readable, because the item may still be found
// in another place.
bool CAppData::settleForRead()
{
    if (!mLookedUp) {
        mLookedUp = true;
        if (!initFolders()) {
            mStateKnown = true;
            mUsable = false;
        }
    }
    return !(mStateKnown && !mUsable);
}

// Creation of the user folder is tried once and the result is kept for the life of the store.
// After a failure, later writes return false at once and reads give empty data too, since
// settleForRead tests the same flags.
bool CAppData::settleForWrite()
{
    if (!mLookedUp) {
        mLookedUp = true;
        mStateKnown = true;
        mUsable = initFolders() && createFolderPath(mUserFolder);
    } else if (!mStateKnown) {
        mStateKnown = true;
        mUsable = createFolderPath(mUserFolder);
    }
    return mUsable;
}

// readData and writeData call this while holding mLock, so the lock has to let the same thread
// enter again.
std::uint64_t CAppData::topicKeyOf(const CTextString& name)
{
    CCriticalSectionLock hold(mLock);
    auto* entry = mKeys.find(name);
    if (!entry) {
        entry = mKeys.obtain(name);
        // Counting up before use makes 1 the first key, which leaves 0 free for getTopicKey to
        // return for a null topic.
        entry->value = ++mKeyCounter;
    }
    return entry->value;
}

std::uint64_t CAppData::getTopicKey(std::uint64_t topic)
{
    const CTextString* name = reinterpret_cast<const CTextString*>(static_cast<std::uintptr_t>(topic));
    return name ? topicKeyOf(*name) : 0;
}

// The result says whether the data was read, and opened tells the two failures apart: false means
// nothing could be opened here and the search may go on, true means the content could not be read.
bool CAppData::readFrom(const CTextString& path, bool embedded, std::uint32_t id, CByteArray& out, bool& opened)
{
    opened = false;
    CError* error = nullptr;
    if (embedded) {
        CResourceTable::Resource resource;
        if (!CResourceTable::instance().find(path, resource))
            return false;
        CResourceReader reader;
        if ((error = reader.open(path)) != nullptr) {
            discardError(error);
            return false;
        }
        opened = true;
        error = reader.readCompressedData(out, id);
    } else {
        CFileReader reader;
        if (!reader.openIfPresent(path))
            return false;
        opened = true;
        error = reader.readCompressedData(out, id);
        // A failed close is ignored; only the outcome of the read decides the result.
        discardError(reader.close());
    }
    if (error) {
        discardError(error);
        return false;
    }
    return true;
}

void CAppData::readData(const CTextString& name, CByteArray& out, std::uint32_t id, bool reload)
{
    CCriticalSectionLock hold(mLock);
    if (!settleForRead()) {
        out.reset();
        return;
    }
    const std::uint64_t key = topicKeyOf(name);
    auto* cached = mCache.find(key);
    // A cached item answers without touching the files. If it was stored under another id the
    // result is empty, and the places are not searched.
    if (cached && !reload) {
        if (cached->value.id == id)
            out.assign(cached->value.bytes);
        else
            out.reset();
        return;
    }
    struct Place {
        CTextString path;
        bool embedded;
    };
    CSmallArray<Place*, 5> places;
    auto add = [&](const CTextString& folder, bool embedded) {
        Place* p = new Place{folder, embedded};
        p->path.append(name);
        places.add(p);
    };
    // The order of these calls is the priority, as the first place that can be read wins. A user's
    // own file therefore hides the embedded default, which comes last.
    add(mUserFolder, false);
    if (!mCommonFolder.empty())
        add(mCommonFolder, false);
    if (!mLegacyFolder.empty())
        add(mLegacyFolder, false);
    if (!CSystem::moduleFolder().empty()) {
        CTextString folder(CSystem::moduleFolder());
        folder.append(mModuleSubFolder);
        add(folder, false);
    }
    add(mResourcePrefix, true);
    bool done = false;
    for (Place* p : places) {
        if (done)
            break;
        bool opened = false;
        CByteArray bytes;
        if (readFrom(p->path, p->embedded, id, bytes, opened)) {
            // Only a successful read fills the cache, so an item that was not found is searched
            // for again on the next call.
            CacheEntry& entry = mCache.obtain(key)->value;
            entry.id = id;
            entry.bytes.assign(bytes);
            out.assign(bytes);
            done = true;
        } else if (opened) {
            // A location that opens but cannot be read ends the search.
            break;
        }
    }
    for (Place* p : places)
        delete p;
    if (done)
        return;
    // A reload that finds nothing readable falls back to the bytes cached earlier, so the caller
    // keeps the last known value.
    if (reload && (cached = mCache.find(key)) != nullptr)
        out.assign(cached->value.bytes);
    else
        out.reset();
}

bool CAppData::writeData(const CTextString& name, const CByteArray& data, const void* sender, std::uint32_t id)
{
    std::uint64_t key = 0;
    CError* failure = nullptr;
    {
        CCriticalSectionLock hold(mLock);
        if (!settleForWrite())
            return false;
        key = topicKeyOf(name);
        CacheEntry& entry = mCache.obtain(key)->value;
        // The cache changes before the file is attempted, so readers get the new value even if a
        // step below fails.
        entry.id = id;
        entry.bytes.assign(data);

        CTextString path(mUserFolder);
        path.append(name);
        // The new file is written beside the old one and renamed over it, so
        // the old file stays whole until the new one is complete.
        CFileWriter writer;
        CError* error = writer.openReplacing(path);
        if (!error)
            error = writer.writeCompressedData(data, id);
        // Loaded once, so the null test and the call see the same hook even if it is replaced
        // meanwhile.
        const CommitHook hook = gCommitHook.load();
        if (!error && hook && !hook(CTextString(writer.temporaryPath().c_str())))
            error = addError(nullptr, "libnrv/Sources/Core/CAppData", __LINE__, sharedEmptyString(),
                             CTextString("@nrvstr_CAppData_writeData_Abandoned The write was abandoned."));
        if (!error) {
            if (CError* commitError = writer.commit()) {
                discardError(commitError);
                error = addError(nullptr, "libnrv/Sources/Core/CAppData", __LINE__, sharedEmptyString(),
                                 CTextString("@nrvstr_CAppData_writeData_Rename Cannot replace '%1'."), path);
            }
        }
        if (error) {
            // Each failure above ends up here, including a failed open or commit. The error is
            // kept in failure so that it can be logged after the lock is released.
            writer.abandon();
            failure = error;
        }
    }
    if (failure) {
        // Logged outside the store's lock: the log lock is taken alone.
        const std::string line = "Application data '" + name.toUtf8() + "' could not be written:";
        logLine(line.c_str(), sharedEmptyString());
        logError(failure);
        discardError(failure);
        return false;
    }
    const CUpdateRecord record{sender, key};
    // Called with the store's lock released, so a listener that waits for another thread to read
    // this store does not block it. The key is the one topicKeyOf gives for the name, which lets
    // listeners match the item.
    notifyUpdate(&record);
    return true;
}

} // namespace nrv
