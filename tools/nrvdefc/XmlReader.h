#pragma once
// A small XML reader for definition sources: elements, attributes (in source
// order), comments, processing instructions, a DOCTYPE-free prolog, the five
// named entities and numeric character references, CDATA-free. Text between
// elements must be blank. Errors carry line and column.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nrvdefc {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;
    int line = 0;

    /// The value of an attribute, null when absent.
    const std::string* find(const std::string& key) const;
};

struct XmlError {
    int line = 0;
    int column = 0;
    std::string message;
};

/// Parses a whole document into its root element; false with the error set.
bool parseXml(const std::string& text, std::unique_ptr<XmlElement>& root, XmlError& error);

} // namespace nrvdefc
