// The toolbar description resource: which buttons and gaps a toolbar holds,
// read from the IDE's own little-endian word format.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orvex::ide {

/// One entry: a button shows picture `bitmap` and sends `command`; a bitmap of
/// 0 marks a gap whose length in pixels is held in `command`.
struct ToolbarEntry {
    std::uint16_t bitmap = 0;
    std::uint16_t command = 0;

    bool isGap() const { return bitmap == 0; }
};

/// A description resource is named by a text or by a number.
using ToolbarName = std::variant<std::string, std::uint16_t>;

/// The entries of a description: word 0 is the count n, then n pairs of words
/// (bitmap, command). Nothing when the bytes are fewer than the count asks for.
std::optional<std::vector<ToolbarEntry>> parseToolbarDescription(std::span<const unsigned char> bytes);

/// The bytes of the description resource with that name, matched without
/// regard to case as resource names are; empty when there is none.
std::span<const unsigned char> toolbarDescriptionResource(const ToolbarName& name);

/// The name of the IDE's toolbar description.
inline constexpr const char* kIdeToolbarName = "Toolbar_1";

}  // namespace orvex::ide
