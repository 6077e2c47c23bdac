#include <platform/os/UserDirs.h>

namespace platform::os {

namespace {

bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimLeft(std::string_view s) noexcept
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// The quoted value of one line "KEY=\"...\"", unescaped; nothing when malformed.
std::optional<std::string> quotedValue(std::string_view rest)
{
    rest = trimLeft(rest);
    if (rest.empty() || rest.front() != '"')
        return std::nullopt;
    rest.remove_prefix(1);
    std::string value;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\') {
            if (++i == rest.size())
                return std::nullopt;
            value.push_back(rest[i]);
        } else if (c == '"') {
            if (!trimLeft(rest.substr(i + 1)).empty())
                return std::nullopt;
            return value;
        } else {
            value.push_back(c);
        }
    }
    return std::nullopt; // no closing quote
}

std::optional<std::string> expand(const std::string& value, std::string_view home)
{
    std::string dir;
    constexpr std::string_view kHome = "$HOME";
    if (value.compare(0, kHome.size(), kHome) == 0) {
        const std::string_view rest = std::string_view(value).substr(kHome.size());
        if ((!rest.empty() && rest.front() != '/') || home.empty())
            return std::nullopt;
        dir.assign(home);
        dir.append(rest);
    } else if (!value.empty() && value.front() == '/') {
        dir = value;
    } else {
        return std::nullopt;
    }
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

std::optional<std::string> parseUserDir(std::string_view text, std::string_view key, std::string_view home)
{
    std::optional<std::string> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        line = trimLeft(line);
        if (line.empty() || line.front() == '#' || line.substr(0, key.size()) != key)
            continue;
        std::string_view rest = trimLeft(line.substr(key.size()));
        if (rest.empty() || rest.front() != '=')
            continue;
        if (auto value = quotedValue(rest.substr(1)))
            if (auto dir = expand(*value, home))
                result = std::move(dir);
    }
    return result;
}

} // namespace platform::os
