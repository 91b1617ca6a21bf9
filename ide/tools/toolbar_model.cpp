// Toolbar tools, placement and mouse tracking.
#include "toolbar_model.h"

#include <algorithm>

namespace orvex::ide {
namespace {

// Tools are stacked from here; the window grows by twice this margin beyond them.
constexpr int kFirstToolOffset = 2;
constexpr int kToolbarMargin = 8;
// The size a window has before its tools give it one.
constexpr int kUnbuiltSize = 5;

ToolRect windowAt(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

bool isVertical(ToolbarOrientation orientation) { return orientation != ToolbarOrientation::Horizontal; }

void putWord(std::vector<unsigned char>& bytes, std::uint16_t word)
{
    bytes.push_back(static_cast<unsigned char>(word & 0xFF));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
}

// Reads little-endian words and bytes, failing once past the end.
class StateReader {
public:
    explicit StateReader(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    bool word(std::uint16_t& value)
    {
        if (m_bytes.size() - m_used < 2) return false;
        value = static_cast<std::uint16_t>(m_bytes[m_used] | (m_bytes[m_used + 1] << 8));
        m_used += 2;
        return true;
    }
    bool byte(unsigned char& value)
    {
        if (m_used >= m_bytes.size()) return false;
        value = m_bytes[m_used++];
        return true;
    }
    bool text(std::string& value, std::size_t length)
    {
        if (m_bytes.size() - m_used < length) return false;
        value.assign(reinterpret_cast<const char*>(m_bytes.data() + m_used), length);
        m_used += length;
        return true;
    }
    std::size_t used() const { return m_used; }

private:
    std::span<const unsigned char> m_bytes;
    std::size_t m_used = 0;
};

std::optional<ToolbarOrientation> orientationFromCode(std::uint16_t code)
{
    switch (code) {
    case 1:
        return ToolbarOrientation::Horizontal;
    case 2:
        return ToolbarOrientation::LeftVertical;
    case 4:
        return ToolbarOrientation::RightVertical;
    default:
        return std::nullopt;
    }
}

}  // namespace

ToolbarModel::ToolbarModel(ToolbarName name, ToolbarOrientation orientation, PictureSizes pictureSizes)
    : m_name(std::move(name)), m_orientation(orientation), m_pictureSizes(std::move(pictureSizes))
{
    if (!m_pictureSizes) m_pictureSizes = [](std::uint16_t) { return PictureSize{}; };
    m_window = windowAt(-1, -1, kUnbuiltSize, kUnbuiltSize);
    buildTools();
}

void ToolbarModel::buildTools()
{
    const std::optional<std::vector<ToolbarEntry>> entries =
        parseToolbarDescription(toolbarDescriptionResource(m_name));
    m_valid = entries.has_value();
    if (!m_valid) return;
    for (const ToolbarEntry& entry : *entries) {
        ToolbarTool tool;
        if (entry.isGap()) {
            tool.kind = ToolKind::Gap;
            tool.gapLength = entry.command;
        } else {
            const PictureSize picture = m_pictureSizes(entry.bitmap);
            tool.bitmap = entry.bitmap;
            tool.command = entry.command;
            tool.rect = {0, 0, picture.width + 4, picture.height + 4};
        }
        m_tools.push_back(tool);
    }
    stackTools();
}

// Places every tool from the first offset on and sizes the window around them;
// the size across the stacking direction comes from the largest tool.
void ToolbarModel::stackTools()
{
    m_window = windowAt(-1, -1, kUnbuiltSize, kUnbuiltSize);
    int x = kFirstToolOffset;
    int y = kFirstToolOffset;
    for (ToolbarTool& tool : m_tools) {
        if (tool.kind == ToolKind::Button) tool.rect = {x, y, x + tool.rect.width(), y + tool.rect.height()};
        advance(tool, x, y);
    }
    m_window = windowAt(-1, -1, m_window.width() + kToolbarMargin, m_window.height() + kToolbarMargin);
}

void ToolbarModel::advance(const ToolbarTool& tool, int& x, int& y)
{
    if (isVertical(m_orientation)) {
        y += tool.height();
        m_window.right = m_window.left + std::max(m_window.width(), tool.width());
    } else {
        x += tool.width();
        m_window.bottom = m_window.top + std::max(m_window.height(), tool.height());
    }
}

void ToolbarModel::setOrientation(ToolbarOrientation orientation)
{
    m_orientation = orientation;
    stackTools();
}

ToolbarLayout ToolbarModel::layout(LayoutMode mode, ToolRect freeRect)
{
    ToolbarLayout result;
    const ToolRect old = m_window;
    const bool place = mode == LayoutMode::Place;
    if (!isVertical(m_orientation)) {
        // One pixel beyond the client area on the left, top and right, so
        // that only the bottom border line shows.
        if (place && old.right != freeRect.right) {
            m_window = windowAt(-1, -1, freeRect.right - old.left + 1, old.height());
            if (old.right < freeRect.right)
                result.repaint = ToolRect{old.width() - 2, 0, m_window.width(), m_window.height()};
        }
        freeRect.top = std::max(freeRect.top, m_window.bottom);
    } else {
        const int thickness = old.width();
        const int x =
            m_orientation == ToolbarOrientation::LeftVertical ? freeRect.left : freeRect.right - thickness + 2;
        const ToolRect along{x - 1, freeRect.top - 1, x - 1 + thickness, freeRect.bottom};
        if (place && old.bottom != freeRect.bottom) {
            m_window = windowAt(along.left, along.top, along.width(), along.height() + 1);
            if (m_window.left != old.left || m_window.top != old.top)
                result.repaint = ToolRect{0, 0, m_window.width(), m_window.height()};
            else if (m_window.bottom > old.bottom)
                result.repaint = ToolRect{0, old.height() - 2, m_window.width(), m_window.height()};
        }
        if (m_orientation == ToolbarOrientation::LeftVertical)
            freeRect.left = std::max(freeRect.left, along.right);
        else
            freeRect.right = std::min(freeRect.right, along.left);
    }
    result.freeRect = freeRect;
    return result;
}

std::optional<ToolRect> ToolbarModel::enableTool(int command, bool enabled)
{
    const auto tool = std::ranges::find_if(
        m_tools, [command](const ToolbarTool& t) { return t.kind == ToolKind::Button && t.command == command; });
    if (tool == m_tools.end() || tool->enabled == enabled) return std::nullopt;
    tool->enabled = enabled;
    return tool->rect;
}

void ToolbarModel::setPressed(ToolbarTool& tool, bool pressed)
{
    // A greyed button never goes down.
    if (pressed && !tool.enabled) return;
    tool.pressed = pressed;
}

bool ToolbarModel::mousePress(int x, int y)
{
    const auto hit = std::ranges::find_if(
        m_tools, [x, y](const ToolbarTool& t) { return t.kind == ToolKind::Button && t.rect.contains(x, y); });
    if (hit == m_tools.end()) return false;
    m_captured = static_cast<std::size_t>(hit - m_tools.begin());
    hit->pressed = false;
    hit->tracking = true;
    setPressed(*hit, true);
    return true;
}

std::optional<int> ToolbarModel::commandAt(int x, int y) const
{
    const auto hit = std::ranges::find_if(
        m_tools, [x, y](const ToolbarTool& t) { return t.kind == ToolKind::Button && t.rect.contains(x, y); });
    if (hit == m_tools.end()) return std::nullopt;
    return hit->command;
}

void ToolbarModel::mouseMove(int x, int y)
{
    if (!m_captured) return;
    ToolbarTool& tool = m_tools[*m_captured];
    setPressed(tool, tool.rect.contains(x, y));
}

std::optional<int> ToolbarModel::mouseRelease(int x, int y)
{
    if (!m_captured) return std::nullopt;
    ToolbarTool& tool = m_tools[*m_captured];
    m_captured.reset();
    std::optional<int> command;
    if (tool.rect.contains(x, y) && tool.enabled) command = tool.command;
    // Raised in every case: a release outside that came without a move
    // before it must not leave the button drawn down.
    tool.pressed = false;
    tool.tracking = false;
    return command;
}

std::vector<unsigned char> ToolbarModel::storeState() const
{
    std::vector<unsigned char> bytes;
    putWord(bytes, static_cast<std::uint16_t>(m_orientation));
    if (const std::string* text = std::get_if<std::string>(&m_name)) {
        putWord(bytes, 1);
        const std::size_t length = std::min<std::size_t>(text->size(), 0xFFFF);
        putWord(bytes, static_cast<std::uint16_t>(length));
        bytes.insert(bytes.end(), text->begin(), text->begin() + static_cast<std::ptrdiff_t>(length));
    } else {
        putWord(bytes, 0);
        putWord(bytes, std::get<std::uint16_t>(m_name));
    }
    for (const ToolbarTool& tool : m_tools) {
        if (tool.kind == ToolKind::Button) bytes.push_back(tool.enabled ? 1 : 0);
    }
    return bytes;
}

std::optional<ToolbarModel> ToolbarModel::loadState(std::span<const unsigned char> bytes, std::size_t& used,
                                                    PictureSizes pictureSizes)
{
    StateReader in(bytes);
    std::uint16_t code = 0;
    std::uint16_t nameForm = 0;
    if (!in.word(code) || !in.word(nameForm)) return std::nullopt;
    const std::optional<ToolbarOrientation> orientation = orientationFromCode(code);
    if (!orientation || nameForm > 1) return std::nullopt;
    ToolbarName name;
    std::uint16_t word = 0;
    if (!in.word(word)) return std::nullopt;
    if (nameForm == 1) {
        std::string text;
        if (!in.text(text, word)) return std::nullopt;
        name = std::move(text);
    } else {
        name = word;
    }
    ToolbarModel model(std::move(name), *orientation, std::move(pictureSizes));
    if (!model.valid()) return std::nullopt;
    for (ToolbarTool& tool : model.m_tools) {
        if (tool.kind == ToolKind::Gap) continue;
        unsigned char enabled = 0;
        if (!in.byte(enabled) || enabled > 1) return std::nullopt;
        tool.enabled = enabled == 1;
    }
    used = in.used();
    return model;
}

ToolRect mdiClientRect(const ToolRect& freeRect)
{
    return {freeRect.left, freeRect.top, freeRect.right, std::max(freeRect.top, freeRect.bottom - 20)};
}

}  // namespace orvex::ide
