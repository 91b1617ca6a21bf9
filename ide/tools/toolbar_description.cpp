// Toolbar description parsing and the compiled-in description resources.
#include "toolbar_description.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace orvex::ide {

extern const unsigned char kToolbar1Bytes[];
extern const std::size_t kToolbar1BytesSize;

namespace {

std::uint16_t wordAt(std::span<const unsigned char> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::optional<std::vector<ToolbarEntry>> parseToolbarDescription(std::span<const unsigned char> bytes)
{
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t count = wordAt(bytes, 0);
    if (bytes.size() < 2 + 4 * count) return std::nullopt;
    std::vector<ToolbarEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) entries.push_back({wordAt(bytes, 2 + 4 * i), wordAt(bytes, 4 + 4 * i)});
    return entries;
}

std::span<const unsigned char> toolbarDescriptionResource(const ToolbarName& name)
{
    const std::string* text = std::get_if<std::string>(&name);
    if (text != nullptr && sameNameIgnoringCase(*text, kIdeToolbarName)) return {kToolbar1Bytes, kToolbar1BytesSize};
    return {};
}

}  // namespace orvex::ide
