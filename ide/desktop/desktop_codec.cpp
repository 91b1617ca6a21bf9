// Encoder and hardened decoder of the desktop file's bytes.
#include "ide/desktop/desktop_codec.h"

#include <algorithm>
#include <limits>

namespace orvex::ide {

namespace {

// 24 bytes, which is both the minimum length a file must have and the offset at which the body
// starts.
constexpr std::size_t kSignatureSize = kDesktopSignature.size();
// The terminating zero of the signature text: bytes before it and it itself are compared.
constexpr std::size_t kComparedSignatureBytes = 23;
// Kind code, creation order, child count, four coordinates and the show state.
constexpr std::size_t kMinRecordBytes = 2 + 2 + 2 + 4 * 2 + 2;
// Only plain windows and edit controls nest, and only this deep; a deeper
// file is damage, which keeps the reader's recursion bounded.
constexpr int kMaxNesting = 4;
// 65,535, the largest value a 16-bit count or length can carry; it caps both text lengths and
// window counts.
constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

// Appends values to a growing buffer in the file's byte order. Only text can fail, and it fails
// when its length does not fit in 16 bits.
class ByteWriter {
public:
    // Low byte first. For example, 0x1234 is written as 0x34, 0x12.
    void u16(std::uint16_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    // Stored as the same 16 bits, so -1 is written as FF FF.
    void s16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void byte(std::uint8_t value) { m_bytes.push_back(value); }
    // The length is checked before anything is written, so on failure the buffer gets no length
    // and no bytes for this text.
    bool text(const std::string& value)
    {
        if (value.size() > kMaxCount) return false;
        u16(static_cast<std::uint16_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        return true;
    }
    void raw(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    // Moves the buffer out, leaving the writer empty; it is called once, at the end of encoding.
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

void writeWindowPart(ByteWriter& out, const WindowPart& part)
{
    out.s16(part.x);
    out.s16(part.y);
    out.s16(part.width);
    out.s16(part.height);
    out.u16(static_cast<std::uint16_t>(part.show));
}

// Writes the editor's kind code itself, because encodeDesktop writes no code of its own. A single
// edit-control child is written with creation order 0, no children and a zeroed window part,
// followed by the editor's own window part.
bool writeEditor(ByteWriter& out, const EditorState& editor)
{
    out.u16(static_cast<std::uint16_t>(WindowKind::Editor));
    out.u16(editor.creationOrder);
    out.u16(1);  // the edit control
    out.u16(static_cast<std::uint16_t>(WindowKind::EditControl));
    out.u16(0);
    out.u16(0);
    writeWindowPart(out, WindowPart{});
    writeWindowPart(out, editor.window);
    // Must name an EditControl child, or readEditor rejects the record; 1 names the only child
    // written above.
    out.u16(1);  // position of the edit control in the child list
    return out.text(editor.fileName);
}

// The creation order is 0 and the child list is empty, because readToolbar refuses a toolbar that
// has children.
bool writeToolbar(ByteWriter& out, const ToolbarState& toolbar)
{
    out.u16(static_cast<std::uint16_t>(WindowKind::Toolbar));
    out.u16(0);
    out.u16(0);
    writeWindowPart(out, toolbar.window);
    out.u16(static_cast<std::uint16_t>(toolbar.orientation));
    // Name form 1 followed by a counted text, or form 0 followed by a resource number, mirroring
    // the two alternatives of the variant.
    if (const auto* text = std::get_if<std::string>(&toolbar.name)) {
        out.u16(1);
        if (!out.text(*text)) return false;
    } else {
        out.u16(0);
        out.u16(std::get<std::uint16_t>(toolbar.name));
    }
    // One byte per flag, in order, and no count before them: a reader learns how many to expect
    // from the matching description.
    for (bool enabled : toolbar.buttonEnabled) out.byte(enabled ? 1 : 0);
    return true;
}

// Every read first checks what is left and returns false rather than reading past the end. On
// failure, neither the value nor the position changes.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t remaining() const { return m_bytes.size() - m_pos; }

    bool u16(std::uint16_t& value)
    {
        if (remaining() < 2) return false;
        value = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool s16(std::int16_t& value)
    {
        std::uint16_t raw = 0;
        if (!u16(raw)) return false;
        value = static_cast<std::int16_t>(raw);
        return true;
    }
    bool byte(std::uint8_t& value)
    {
        if (remaining() < 1) return false;
        value = m_bytes[m_pos++];
        return true;
    }
    bool text(std::string& value)
    {
        std::uint16_t length = 0;
        // The length is compared with the remaining bytes before anything is copied, so a damaged
        // length cannot cause an out-of-range read or a large allocation.
        if (!u16(length) || length > remaining()) return false;
        value.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                     m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + length));
        m_pos += length;
        return true;
    }
    /// A count of records, each at least kMinRecordBytes long, that fits in what is left.
    bool recordCount(std::uint16_t& count) { return u16(count) && count <= remaining() / kMinRecordBytes; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

bool readWindowPart(ByteReader& in, WindowPart& part)
{
    std::uint16_t show = 0;
    if (!in.s16(part.x) || !in.s16(part.y) || !in.s16(part.width) || !in.s16(part.height) || !in.u16(show)) {
        return false;
    }
    // Width and height are signed on disk, so negative values are possible in a file and are
    // treated as damage.
    if (part.width < 0 || part.height < 0) return false;
    // Codes above 2 (Maximised) are rejected before the cast, so part.show only ever holds a named
    // state.
    if (show > static_cast<std::uint16_t>(ShowState::Maximised)) return false;
    part.show = static_cast<ShowState>(show);
    return true;
}

// The fields every record shares. Only the kinds of nested children are kept, because nothing past
// the kind is used from them.
struct CommonPart {
    std::uint16_t creationOrder = 0;
    std::vector<WindowKind> childKinds;
    WindowPart window;
};

bool readCommonPart(ByteReader& in, int depth, CommonPart& common);

// A window inside another window: only plain windows and edit controls,
// which store nothing beyond the common part.
bool readNestedRecord(ByteReader& in, int depth, WindowKind& kind)
{
    std::uint16_t code = 0;
    // The top-level record is depth 0 and its children are depth 1, so records nested deeper than
    // four levels are rejected. This bounds the mutual recursion with readCommonPart.
    if (depth > kMaxNesting || !in.u16(code)) return false;
    kind = static_cast<WindowKind>(code);
    if (kind != WindowKind::PlainWindow && kind != WindowKind::EditControl) return false;
    CommonPart ignored;
    return readCommonPart(in, depth, ignored);
}

bool readCommonPart(ByteReader& in, int depth, CommonPart& common)
{
    std::uint16_t children = 0;
    // recordCount caps children at remaining/16 before the reserve that follows. For example, with
    // 40 bytes left, at most 2 children are accepted.
    if (!in.u16(common.creationOrder) || !in.recordCount(children)) return false;
    common.childKinds.reserve(children);
    for (std::uint16_t i = 0; i < children; ++i) {
        WindowKind kind{};
        if (!readNestedRecord(in, depth + 1, kind)) return false;
        common.childKinds.push_back(kind);
    }
    // The window part comes after the children, in the same order writeEditor and writeToolbar
    // use.
    return readWindowPart(in, common.window);
}

// Called after readWindowList has already consumed the kind code, so the read starts at the
// creation order.
bool readEditor(ByteReader& in, EditorState& editor)
{
    CommonPart common;
    std::uint16_t editPosition = 0;
    if (!readCommonPart(in, 0, common) || !in.u16(editPosition)) return false;
    // Example: with children [PlainWindow, EditControl], position 2 is accepted, while 0, 1 or 3
    // are rejected.
    if (editPosition == 0 || editPosition > common.childKinds.size() ||
        common.childKinds[editPosition - 1] != WindowKind::EditControl) {
        return false;
    }
    editor.creationOrder = common.creationOrder;
    editor.window = common.window;
    return in.text(editor.fileName);
}

const ToolbarDescription* findDescription(std::span<const ToolbarDescription> descriptions, const ToolbarName& name)
{
    auto found = std::find_if(descriptions.begin(), descriptions.end(),
                              [&](const ToolbarDescription& d) { return sameToolbarName(d.name, name); });
    return found == descriptions.end() ? nullptr : &*found;
}

bool readToolbar(ByteReader& in, std::span<const ToolbarDescription> descriptions, ToolbarState& toolbar)
{
    CommonPart common;
    std::uint16_t orientation = 0;
    std::uint16_t nameForm = 0;
    // A toolbar must have no children. Its creation order is read but not kept.
    if (!readCommonPart(in, 0, common) || !common.childKinds.empty()) return false;
    if (!in.u16(orientation) || !in.u16(nameForm)) return false;
    // Only the three orientation codes are accepted, so the cast below always yields a named
    // value.
    if (orientation != 1 && orientation != 2 && orientation != 4) return false;
    if (nameForm == 1) {
        std::string text;
        if (!in.text(text)) return false;
        toolbar.name = std::move(text);
    } else if (nameForm == 0) {
        std::uint16_t number = 0;
        if (!in.u16(number)) return false;
        toolbar.name = number;
    } else {
        return false;
    }
    // The description says how many button bytes follow; without it the toolbar cannot be rebuilt.
    const ToolbarDescription* description = findDescription(descriptions, toolbar.name);
    // Checking the count against what is left before the assign below keeps a large description
    // from allocating for a truncated file. The IDE's own toolbar needs 7 bytes here.
    if (description == nullptr || description->buttonCount > in.remaining()) return false;
    toolbar.window = common.window;
    toolbar.orientation = static_cast<ToolbarOrientation>(orientation);
    toolbar.buttonEnabled.assign(description->buttonCount, false);
    for (std::uint16_t i = 0; i < description->buttonCount; ++i) {
        std::uint8_t flag = 0;
        // Any byte other than 0 or 1 is damage.
        if (!in.byte(flag) || flag > 1) return false;
        toolbar.buttonEnabled[i] = flag == 1;
    }
    return true;
}

// Editors are appended in file order. toolbarPosition is set to the toolbar's position, counted
// from 1, and stays as the caller set it when no toolbar is present.
bool readWindowList(ByteReader& in, std::span<const ToolbarDescription> descriptions, Desktop& desktop,
                    std::uint16_t& toolbarPosition)
{
    std::uint16_t count = 0;
    if (!in.recordCount(count)) return false;
    desktop.editors.reserve(count);
    for (std::size_t position = 1; position <= count; ++position) {
        std::uint16_t code = 0;
        if (!in.u16(code)) return false;
        if (code == static_cast<std::uint16_t>(WindowKind::Editor)) {
            EditorState editor;
            if (!readEditor(in, editor)) return false;
            desktop.editors.push_back(std::move(editor));
        } else if (code == static_cast<std::uint16_t>(WindowKind::Toolbar)) {
            // One frame, one toolbar.
            if (desktop.toolbar) return false;
            ToolbarState toolbar;
            if (!readToolbar(in, descriptions, toolbar)) return false;
            desktop.toolbar = std::move(toolbar);
            toolbarPosition = static_cast<std::uint16_t>(position);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeDesktop(const Desktop& desktop)
{
    const std::size_t windows = desktop.editors.size() + (desktop.toolbar ? 1 : 0);
    if (windows > kMaxCount) return std::nullopt;
    // Example: two editors and a toolbar make 3 windows. A reference of 2 puts editors[0] at
    // position 1, the toolbar at 2 and editors[1] at 3. With no toolbar, the reference must be 0.
    if (desktop.toolbar ? (desktop.toolbarReference == 0 || desktop.toolbarReference > windows)
                        : desktop.toolbarReference != 0) {
        return std::nullopt;
    }
    ByteWriter out;
    out.raw(kDesktopSignature);
    out.u16(static_cast<std::uint16_t>(windows));
    auto editor = desktop.editors.begin();
    for (std::size_t position = 1; position <= windows; ++position) {
        // editor advances only on editor positions, and windows equals the editor count plus one,
        // so the iterator never runs past the end.
        const bool ok =
            position == desktop.toolbarReference ? writeToolbar(out, *desktop.toolbar) : writeEditor(out, *editor++);
        if (!ok) return std::nullopt;
    }
    // The trailer: the toolbar reference, then the editor count. Both are copied from the desktop
    // as they stand.
    out.u16(desktop.toolbarReference);
    out.s16(desktop.editorCount);
    return out.take();
}

DesktopStatus checkSignature(std::span<const std::uint8_t> head)
{
    if (head.size() < kSignatureSize) return DesktopStatus::CannotOpen;
    // Only the first 23 bytes are compared, so the last padding byte may hold anything. The size
    // check above keeps begin()+23 within the span.
    const bool same = std::equal(head.begin(), head.begin() + kComparedSignatureBytes, kDesktopSignature.begin());
    return same ? DesktopStatus::Ok : DesktopStatus::Invalid;
}

// The whole body is decoded into a local Desktop and copied to out only once every check has
// passed.
DesktopStatus decodeDesktopBody(std::span<const std::uint8_t> body, std::span<const ToolbarDescription> descriptions,
                                Desktop& out)
{
    ByteReader in(body);
    Desktop desktop;
    std::uint16_t toolbarPosition = 0;
    if (!readWindowList(in, descriptions, desktop, toolbarPosition)) return DesktopStatus::ReadError;
    if (!in.u16(desktop.toolbarReference) || !in.s16(desktop.editorCount)) return DesktopStatus::ReadError;
    // The reference must name the toolbar the list holds, or be 0 when it holds none.
    if (desktop.toolbarReference != toolbarPosition) return DesktopStatus::ReadError;
    // Trailing bytes after the editor count count as damage.
    if (in.remaining() != 0) return DesktopStatus::ReadError;
    out = std::move(desktop);
    return DesktopStatus::Ok;
}

DesktopStatus decodeDesktop(std::span<const std::uint8_t> file, std::span<const ToolbarDescription> descriptions,
                            Desktop& out)
{
    const DesktopStatus signature = checkSignature(file);
    if (signature != DesktopStatus::Ok) return signature;
    // The body starts right after the 24-byte signature, at the window count.
    return decodeDesktopBody(file.subspan(kSignatureSize), descriptions, out);
}

}  // namespace orvex::ide
