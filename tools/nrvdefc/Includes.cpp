/*
 * Replaces include elements in an element tree by the content of other sources. Each source is
 * fetched through the caller's read function, parsed and fully expanded before its pieces move
 * into the parent, so relative paths resolve against the source that names them. Depth grows only
 * from source to source, not from element to element, while a single include counter runs through
 * the whole expansion.
 */
#include "Includes.h"

#include <utility>

namespace nrvdefc {
namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// From "defs/main.xml", the file "parts/a.xml" becomes "defs/parts/a.xml", and "/a.xml" stays as
// it is. A ".." is left in the path for the reader function to deal with.
std::string resolved(const std::string& from, const std::string& file)
{
    return !file.empty() && file[0] == '/' ? file : folderOf(from) + file;
}

bool expand(XmlElement& element, const std::string& sourcePath, const SourceReader& read, int depth, int& count,
            std::string& error)
{
    // The index is not advanced here, because an include changes the list under it.
    for (std::size_t i = 0; i < element.children.size();) {
        XmlElement& child = *element.children[i];
        if (child.name != "include") {
            if (!expand(child, sourcePath, read, depth, count, error))
                return false;
            ++i;
            continue;
        }
        const std::string where = sourcePath + ":" + std::to_string(child.line) + ": ";
        const std::string* file = child.find("file");
        if (!file || file->empty() || child.attributes.size() != 1 || !child.children.empty()) {
            error = where + "an include takes exactly one attribute, file, and no children";
            return false;
        }
        // The top source has depth 0, so a source that includes itself is read 8 times through
        // includes before the next one is refused.
        if (depth >= kMaxIncludeDepth) {
            error = where + "includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " (a cycle?): " + *file;
            return false;
        }
        // Sources that include each other many times would multiply without
        // bound within the depth limit.
        if (++count > kMaxIncludes) {
            error = where + "more than " + std::to_string(kMaxIncludes) + " includes in one source";
            return false;
        }
        const std::string path = resolved(sourcePath, *file);
        std::string text;
        if (!read(path, text)) {
            error = where + "cannot read included source '" + path + "'";
            return false;
        }
        std::unique_ptr<XmlElement> included;
        XmlError xmlError;
        if (!parseXml(text, included, xmlError)) {
            error = path + ":" + std::to_string(xmlError.line) + ":" + std::to_string(xmlError.column) + ": " +
                    xmlError.message;
            return false;
        }
        // An included source's root only wraps its pieces; an include there
        // would have nothing to stand in.
        if (included->name == "include") {
            error = path + ":" + std::to_string(included->line) + ": an include cannot be a source's root element";
            return false;
        }
        if (!expand(*included, path, read, depth + 1, count, error))
            return false;
        // The included root's children take the include's place, in order.
        std::vector<std::unique_ptr<XmlElement>> pieces = std::move(included->children);
        // Erasing destroys the include element, so child and file must not be used from here on.
        element.children.erase(element.children.begin() + std::ptrdiff_t(i));
        element.children.insert(element.children.begin() + std::ptrdiff_t(i), std::make_move_iterator(pieces.begin()),
                                std::make_move_iterator(pieces.end()));
        // The pieces are already expanded and are stepped over. With children a, include, b and
        // two pieces, i goes from 1 to 3, which is b; with no pieces it stays at 1, where b has
        // moved.
        i += pieces.size();
    }
    return true;
}

} // namespace

bool expandIncludes(XmlElement& root, const std::string& sourcePath, const SourceReader& read, std::string& error)
{
    error.clear();
    // The root has no parent whose children an include could join.
    if (root.name == "include") {
        error = sourcePath + ":" + std::to_string(root.line) + ": an include cannot be a source's root element";
        return false;
    }
    int count = 0;
    return expand(root, sourcePath, read, 0, count, error);
}

} // namespace nrvdefc
