/*
 * Turns a parsed element tree into one byte block in two steps. The first walks the tree depth
 * first, appends its elements to a body buffer and numbers every new string it meets. The second
 * lays out the string table, which is complete only once the walk has ended, and puts the body
 * behind it. The body refers to strings by number alone, so nothing in it needs patching
 * afterwards. One Writer carries the string table through the whole walk, so root has to run
 * before finish.
 */
#include "DefinitionWriter.h"

#include <algorithm>
#include <map>

namespace nrvdefc {
namespace {

class Writer {
public:
    Writer(const CompileOptions& options, std::string& error) : mOptions(options), mError(error)
    {
        // The empty string takes number 0 before the walk starts, because entries without a name
        // and the root's own tag and name fields are written as 0.
        mStrings.push_back("");
        mIndex[""] = 0;
    }

    bool root(const XmlElement& e, std::vector<std::uint8_t>& body)
    {
        u16(body, 0); // tag of the root entry
        u16(body, 0); // name of the root entry
        return plain(e, body, false);
    }

    // Sorting moves only the bytes of the strings. The offset table stays in number order, so the
    // numbers already written into the body remain valid.
    bool finish(const std::vector<std::uint8_t>& body, std::vector<std::uint8_t>& block)
    {
        const std::uint32_t n = std::uint32_t(mStrings.size());
        std::vector<std::uint32_t> order(n);
        for (std::uint32_t i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return mStrings[a] < mStrings[b]; // std::string compares bytes as unsigned char
        });
        std::vector<std::uint32_t> offsets(n);
        // Offsets count from the start of the offset table, hence the 4 bytes per string first.
        // With "", "b" and "a" numbered 0, 1 and 2, the offsets are 12, 15 and 13 and position
        // ends at 17. The sum is 64 bits wide so that it cannot wrap before the limit is tested.
        std::uint64_t position = 4ull * n;
        for (std::uint32_t i : order) {
            offsets[i] = std::uint32_t(position);
            position += mStrings[i].size() + 1;
        }
        if (position > 0x7FFFFFFF)
            return fail(0, "the strings of the definition exceed 2 GB");
        // Cleared only after the size test, so a failure leaves the caller's block as it was.
        block.clear();
        u32(block, n);
        u32(block, std::uint32_t(position));
        for (std::uint32_t offset : offsets)
            u32(block, offset);
        for (std::uint32_t i : order) {
            block.insert(block.end(), mStrings[i].begin(), mStrings[i].end());
            block.push_back(0);
        }
        block.insert(block.end(), body.begin(), body.end());
        return true;
    }

private:
    bool fail(int line, const std::string& message)
    {
        mError = line > 0 ? "line " + std::to_string(line) + ": " + message : message;
        return false;
    }

    static void u16(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    }
    static void u32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    }

    bool string(std::vector<std::uint8_t>& out, const std::string& s, int line)
    {
        auto found = mIndex.find(s);
        std::uint32_t index = 0;
        if (found != mIndex.end()) {
            index = found->second;
        } else {
            // A number has to fit a u16. A full table refuses new strings, while those already in
            // it can still be written.
            if (mStrings.size() >= 65536)
                return fail(line, "more than 65536 different strings");
            index = std::uint32_t(mStrings.size());
            mStrings.push_back(s);
            mIndex[s] = index;
        }
        u16(out, index);
        return true;
    }

    bool checkTag(const XmlElement& e)
    {
        if (!mOptions.checkTags || e.name == "template" || e.name == "content" || e.name == "core:shortcut")
            return true;
        if (mOptions.knownTags.count(e.name))
            return true;
        return fail(e.line, "unknown tag '" + e.name + "' (no creator is registered for it)");
    }

    /// The attributes and children of e as a plain element; skipNameType
    /// leaves out "name" (and "type" for templates) which the entry carries.
    bool plain(const XmlElement& e, std::vector<std::uint8_t>& out, bool isChild)
    {
        // The tag "template" is special only for a child; a root of that name keeps its name and
        // type among its attributes.
        const bool isTemplate = isChild && e.name == "template";
        std::vector<const std::pair<std::string, std::string>*> pairs;
        for (const auto& a : e.attributes) {
            if (isChild && a.first == "name")
                continue;
            if (isTemplate && a.first == "type")
                continue;
            pairs.push_back(&a);
        }
        // Both counts are u16 fields written ahead of their items, so a larger one would lose its
        // high bits and no longer match what follows.
        if (pairs.size() > 65535)
            return fail(e.line, "more than 65535 attributes");
        if (e.children.size() > 65535)
            return fail(e.line, "more than 65535 children");
        out.push_back(0);
        u16(out, std::uint32_t(pairs.size()));
        for (const auto* a : pairs)
            if (!string(out, a->first, e.line) || !string(out, a->second, e.line))
                return false;
        u16(out, std::uint32_t(e.children.size()));
        for (const auto& child : e.children)
            if (!entry(*child, out))
                return false;
        return true;
    }

    bool entry(const XmlElement& e, std::vector<std::uint8_t>& out)
    {
        if (!checkTag(e))
            return false;
        const std::string* name = e.find("name");
        // A missing name and an empty one both become string 0.
        if (!string(out, e.name, e.line) || !string(out, name ? *name : std::string(), e.line))
            return false;
        if (e.name != "template")
            return plain(e, out, true);
        const std::string* type = e.find("type");
        if (!type || type->empty())
            return fail(e.line, "<template> needs a non-empty \"type\" attribute");
        if (!name || name->empty())
            return fail(e.line, "<template> needs a non-empty \"name\" attribute");
        out.push_back(1);
        if (!string(out, *type, e.line))
            return false;
        // Built apart because its byte length goes in front of it. Nested templates build their
        // own blobs in the recursion, all sharing the one string table.
        std::vector<std::uint8_t> blob;
        if (!string(blob, *type, e.line))
            return false;
        u16(blob, 0);
        if (!plain(e, blob, true))
            return false;
        u32(out, std::uint32_t(blob.size()));
        out.insert(out.end(), blob.begin(), blob.end());
        return true;
    }

    const CompileOptions& mOptions;
    std::string& mError;
    std::vector<std::string> mStrings;
    std::map<std::string, std::uint32_t> mIndex;
};
} // namespace

bool compileDefinition(const XmlElement& root, const CompileOptions& options, std::vector<std::uint8_t>& block,
                       std::string& error)
{
    Writer writer(options, error);
    std::vector<std::uint8_t> body;
    if (!writer.root(root, body))
        return false;
    return writer.finish(body, block);
}

} // namespace nrvdefc
