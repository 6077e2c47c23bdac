// The loader of compiled definition blocks: attributes, children by tag,
// the lifecycle of each new object, and packed elements kept as run-time
// templates. Every read is checked against the end of the data, so a damaged
// block gives an error instead of a read past its end.
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CResourceReader.h"
#include "Core/CXMLStringPool.h"
#include "Core/NumberText.h"

#include <chrono>
#include <cstdio>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CObjectXML";
/// Deeper nesting than this is refused (the reader recurses per level).
constexpr int kMaxDepth = 200;

thread_local int tDepth = 0;

struct DepthGuard {
    DepthGuard() { ++tDepth; }
    ~DepthGuard() { --tDepth; }
};

const auto kLibraryLoaded = std::chrono::steady_clock::now();

CError* truncated(int line, const CTextString& fullName)
{
    return addError(nullptr, kSourcePath, line, fullName,
                    CTextString("@nrvstr_CObject_readElement_Truncated Definition data is damaged: the block ends "
                                "inside an element."));
}

std::uint16_t readU16(const std::uint8_t*& cursor)
{
    const std::uint16_t value = std::uint16_t(cursor[0] | cursor[1] << 8);
    cursor += 2;
    return value;
}

std::uint32_t readU32(const std::uint8_t*& cursor)
{
    const std::uint32_t value = std::uint32_t(cursor[0]) | std::uint32_t(cursor[1]) << 8 |
                                std::uint32_t(cursor[2]) << 16 | std::uint32_t(cursor[3]) << 24;
    cursor += 4;
    return value;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}
} // namespace

#define NRV_ELEMENT_ERROR(error) addError((error), kSourcePath, __LINE__, getFullName(), sharedEmptyString())

CError* CObject::readElement(const std::uint8_t*& cursor, const std::uint8_t* end, CXMLStringPool* pool, bool resident,
                             bool run, bool skipHeader, bool skipAttributes, bool attributesOnly)
{
    DepthGuard depth;
    if (tDepth > kMaxDepth)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_readElement_TooDeep Definition data is damaged: elements nest "
                                    "deeper than %1 levels."),
                        formatInt(kMaxDepth));
    if (skipHeader) {
        if (end - cursor < 4)
            return truncated(__LINE__, getFullName());
        cursor += 4;
    }
    if (end - cursor < 1)
        return truncated(__LINE__, getFullName());
    const std::uint8_t kind = *cursor++;
    if (kind != 0) {
        CTemplateDef* def = new CTemplateDef();
        delete mTemplateDef;
        mTemplateDef = def;
        def->setPool(pool);
        if (CError* error = pool->readString(cursor, end, def->typeTag()))
            return NRV_ELEMENT_ERROR(error);
        if (end - cursor < 4)
            return truncated(__LINE__, getFullName());
        const std::uint32_t length = readU32(cursor);
        if (std::uint64_t(end - cursor) < length)
            return truncated(__LINE__, getFullName());
        def->setBlob(cursor, length, resident);
        cursor += length;
        if (CError* error = createChilds())
            return NRV_ELEMENT_ERROR(error);
        if (CError* error = initChilds())
            return NRV_ELEMENT_ERROR(error);
        mInitStage = 4;
        return nullptr;
    }
    if (end - cursor < 2)
        return truncated(__LINE__, getFullName());
    const std::uint32_t attrCount = readU16(cursor);
    if (std::uint64_t(end - cursor) < 4ull * attrCount)
        return truncated(__LINE__, getFullName());
    if (skipAttributes) {
        cursor += 4 * attrCount;
    } else {
        CTextString name;
        CTextString value;
        for (std::uint32_t i = 0; i < attrCount; ++i) {
            if (CError* error = pool->readString(cursor, end, name))
                return NRV_ELEMENT_ERROR(error);
            if (CError* error = pool->readString(cursor, end, value))
                return NRV_ELEMENT_ERROR(error);
            // Empty and "false" values only change an attribute that exists:
            // they would otherwise create records holding the default.
            if ((value.empty() || value == "false") && !hasAttr(name))
                continue;
            if (CError* error = setAttrText(name, value, false))
                return NRV_ELEMENT_ERROR(error);
        }
    }
    if (run) {
        if (CError* error = init())
            return NRV_ELEMENT_ERROR(error);
        if (CError* error = createChilds())
            return NRV_ELEMENT_ERROR(error);
    } else if (attributesOnly) {
        return nullptr;
    }
    if (!attributesOnly) {
        if (end - cursor < 2)
            return truncated(__LINE__, getFullName());
        const std::uint32_t childCount = readU16(cursor);
        CTextString tag;
        CTextString name;
        for (std::uint32_t i = 0; i < childCount; ++i) {
            if (CError* error = pool->readString(cursor, end, tag))
                return NRV_ELEMENT_ERROR(error);
            if (CError* error = pool->readString(cursor, end, name))
                return NRV_ELEMENT_ERROR(error);
            CObject* child = nullptr;
            if (CError* error = addChild(child, tag, name, false))
                return NRV_ELEMENT_ERROR(error);
            if (CError* error = child->readElement(cursor, end, pool, resident, true, false, false, false)) {
                destroyTree(child);
                return NRV_ELEMENT_ERROR(error);
            }
            if (child->mTemplateDef)
                mTemplateTable.obtain(child->getShortName())->value = child;
        }
    }
    if (!run)
        return nullptr;
    if (CError* error = initChilds())
        return NRV_ELEMENT_ERROR(error);
    mInitStage = 4;
    return nullptr;
}

CError* CObject::loadXMLData(const CTextString& name, bool runRootLifecycle)
{
    const auto start = std::chrono::steady_clock::now();
    CResourceReader reader;
    if (CError* error = reader.open(name))
        return NRV_ELEMENT_ERROR(error);
    CXMLStringPool* pool = new CXMLStringPool();
    CByteArray buffer;
    const std::uint8_t* cursor = nullptr;
    const std::uint8_t* end = nullptr;
    bool resident = false;
    CError* error = nullptr;
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    if (const std::uint8_t* data = reader.getDataPointer()) {
        error = reader.getPosition(position);
        if (!error)
            error = reader.getSize(size);
        if (!error)
            error = pool->read(data, size - position);
        if (!error) {
            cursor = data + 8 + pool->tableBytes();
            end = data + (size - position);
            resident = true;
        }
    } else {
        error = reader.getPosition(position);
        if (!error)
            error = reader.getSize(size);
        if (!error)
            error = pool->readFromStream(reader, size > position ? size - position : 0);
        if (!error)
            error = reader.getPosition(position);
        if (!error) {
            const std::uint64_t left = size > position ? size - position : 0;
            if (left > 0x7FFFFFFF) {
                error = addError(nullptr, kSourcePath, __LINE__, getFullName(),
                                 CTextString("@nrvstr_CObject_loadXMLData_TooLarge Definition data '%1' is too large."),
                                 name);
            } else {
                buffer.setSize(std::uint32_t(left));
                error = reader.read(buffer.data(), std::int32_t(left));
                cursor = buffer.data();
                end = cursor + left;
            }
        }
    }
    if (!error)
        error = readElement(cursor, end, pool, resident, runRootLifecycle, true, false, false);
    pool->release();
    if (error)
        return NRV_ELEMENT_ERROR(error);
    const auto now = std::chrono::steady_clock::now();
    CTextString narrowName(name);
    narrowName.narrow();
    char line[1024];
    std::snprintf(line, sizeof line, "loadXMLData \"%.*s\" init time: %.4f s @ %.4f s", int(narrowName.length()),
                  narrowName.narrowChars(), seconds(now - start), seconds(now - kLibraryLoaded));
    logLine(line, getFullName());
    return nullptr;
}

} // namespace nrv
