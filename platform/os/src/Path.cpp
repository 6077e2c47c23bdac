#include <platform/os/Path.h>

namespace platform::os::path {

bool isAbsolute(std::string_view path) noexcept { return !path.empty() && path.front() == kSeparator; }

std::string join(std::string_view a, std::string_view b)
{
    if (a.empty() || isAbsolute(b))
        return std::string(b);
    if (b.empty())
        return std::string(a);
    std::string joined(a);
    if (joined.back() != kSeparator)
        joined.push_back(kSeparator);
    joined.append(b);
    return joined;
}

std::string_view extractFilePath(std::string_view path) noexcept
{
    const std::size_t slash = path.rfind(kSeparator);
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view extractFileDir(std::string_view path) noexcept
{
    const std::string_view folder = extractFilePath(path);
    return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
}

std::string_view extractFileName(std::string_view path) noexcept
{
    const std::size_t slash = path.rfind(kSeparator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extractFileExt(std::string_view path) noexcept
{
    const std::string_view name = extractFileName(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

std::string changeFileExt(std::string_view path, std::string_view ext)
{
    const std::string_view old = extractFileExt(path);
    std::string changed(path.substr(0, path.size() - old.size()));
    changed.append(ext);
    return changed;
}

std::string includeTrailingSeparator(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != kSeparator)
        result.push_back(kSeparator);
    return result;
}

std::string_view excludeTrailingSeparator(std::string_view path) noexcept
{
    while (path.size() > 1 && path.back() == kSeparator)
        path.remove_suffix(1);
    return path;
}

std::string makeRelative(std::string_view path, std::string_view base)
{
    base = excludeTrailingSeparator(base);
    if (base.empty() || path.size() <= base.size() || path.substr(0, base.size()) != base)
        return std::string(path);
    std::string_view rest = path.substr(base.size());
    // "/a/bc" is not inside "/a/b": the match must end at a separator
    // (the root "/" ends in one itself).
    if (base != "/" && rest.front() != kSeparator)
        return std::string(path);
    while (!rest.empty() && rest.front() == kSeparator)
        rest.remove_prefix(1);
    // The folder itself has no relative form worth storing.
    return rest.empty() ? std::string(path) : std::string(rest);
}

std::string makeAbsolute(std::string_view path, std::string_view base)
{
    return isAbsolute(path) ? std::string(path) : join(base, path);
}

} // namespace platform::os::path
