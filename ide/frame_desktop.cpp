// The frame's side of the desktop file. The toolbar is stored and rebuilt
// through its own stored form, which holds the same fields in the same
// order as the toolbar's part of the desktop file.
#include "ide/frame_desktop.h"

#include "ide/command_table.h"
#include "ide/frame_tools.h"
#include "ide/ormi_frame.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <algorithm>
#include <limits>

namespace orvex::ide {
namespace {

// Writes the word low byte first: 0x1234 gives 0x34, then 0x12.
void putWord(std::vector<unsigned char>& bytes, std::uint16_t word)
{
    bytes.push_back(static_cast<unsigned char>(word & 0xFF));
    bytes.push_back(static_cast<unsigned char>(word >> 8));
}

// The toolbar's stored form: orientation, name form, the name (a counted
// text or a number), one enabled byte per button.
std::vector<unsigned char> toolbarBytes(const ToolbarState& state)
{
    std::vector<unsigned char> bytes;
    putWord(bytes, static_cast<std::uint16_t>(state.orientation));
    // Text form: word 1, then the length capped at 65535, then at most that many bytes, so the
    // length and the bytes always agree. Number form: word 0, then the number.
    if (const std::string* text = std::get_if<std::string>(&state.name)) {
        putWord(bytes, 1);
        putWord(bytes, static_cast<std::uint16_t>(std::min<std::size_t>(text->size(), 0xFFFF)));
        bytes.insert(bytes.end(), text->begin(), text->begin() + std::min<std::ptrdiff_t>(std::ssize(*text), 0xFFFF));
    } else {
        putWord(bytes, 0);
        putWord(bytes, std::get<std::uint16_t>(state.name));
    }
    // No button count is written; the reader takes every byte after the name as one button.
    for (bool enabled : state.buttonEnabled) bytes.push_back(enabled ? 1 : 0);
    return bytes;
}

std::optional<ToolbarState> toolbarFromBytes(const std::vector<unsigned char>& bytes)
{
    std::size_t at = 0;
    // at never passes bytes.size(), because it moves only after a length check. So the unsigned
    // subtraction cannot wrap.
    const auto word = [&](std::uint16_t& out) {
        if (bytes.size() - at < 2) return false;
        out = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return true;
    };
    ToolbarState state;
    std::uint16_t orientation = 0;
    std::uint16_t form = 0;
    std::uint16_t value = 0;
    // Fewer than three leading words, or a text name longer than the bytes left, gives nullopt.
    // Any form other than 1 is read as a number.
    if (!word(orientation) || !word(form) || !word(value)) return std::nullopt;
    state.orientation = static_cast<ToolbarOrientation>(orientation);
    if (form == 1) {
        if (bytes.size() - at < value) return std::nullopt;
        state.name = std::string(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + value));
        at += value;
    } else {
        state.name = value;
    }
    for (; at < bytes.size(); ++at) state.buttonEnabled.push_back(bytes[at] != 0);
    return state;
}

// Clamps to the int16 range: 40000 becomes 32767, and -40000 becomes -32768.
std::int16_t clampShort(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, int{std::numeric_limits<std::int16_t>::min()}, int{std::numeric_limits<std::int16_t>::max()}));
}

WindowPart partOf(const QRect& place, ShowState show)
{
    // A negative width or height becomes 0 before clamping.
    return {clampShort(place.x()), clampShort(place.y()), clampShort(std::max(0, place.width())),
            clampShort(std::max(0, place.height())), show};
}

}  // namespace

FrameDesktop::FrameDesktop(OrmiFrame& frame) : QObject(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("FrameDesktop"));
}

// The status is dropped here because saveDesktop has already reported any failure.
void FrameDesktop::save() { saveDesktop(*this, m_frame.workFolder()); }

void FrameDesktop::restore()
{
    const ToolbarDescription descriptions[] = {ideToolbarDescription()};
    restoreDesktop(*this, m_frame.workFolder(), descriptions);
}

void FrameDesktop::editorPlaceChanged(ScriptEditor& editor)
{
    // A place is recorded only while the editor is neither minimised nor maximised, so editorPart
    // can still give its normal place later.
    if (QMdiSubWindow* child = editor.subWindow(); child && !child->isMinimized() && !child->isMaximized())
        m_normalPlaces[&editor] = child->geometry();
}

// Erasing the entry keeps the map free of closed editors.
void FrameDesktop::editorClosing(ScriptEditor& editor) { m_normalPlaces.erase(&editor); }

WindowPart FrameDesktop::editorPart(ScriptEditor& editor) const
{
    QMdiSubWindow* child = editor.subWindow();
    if (!child) return {};
    const ShowState show = child->isMinimized()   ? ShowState::Minimised
                           : child->isMaximized() ? ShowState::Maximised
                                                  : ShowState::Normal;
    QRect place = child->geometry();
    if (show != ShowState::Normal) {
        // A minimised or maximised editor is saved with its last recorded normal place, or with
        // its current geometry if none was recorded.
        if (const auto known = m_normalPlaces.find(&editor); known != m_normalPlaces.end()) place = known->second;
    }
    return partOf(place, show);
}

Desktop FrameDesktop::captureDesktop()
{
    Desktop desktop;
    {
        FrameTools& tools = m_frame.tools();
        // The toolbar goes into the desktop only if its stored form parses; otherwise the file
        // holds no toolbar and toolbarReference stays unset.
        if (std::optional<ToolbarState> toolbar = toolbarFromBytes(tools.toolbarState())) {
            toolbar->window = partOf(tools.toolbarGeometry(), ShowState::Normal);
            desktop.toolbar = std::move(toolbar);
            desktop.toolbarReference = 1;
        }
    }
    const QList<QMdiSubWindow*> stacking = m_frame.client().subWindowList(QMdiArea::StackingOrder);
    for (ScriptEditor* editor : m_frame.editors()) {
        EditorState state;
        state.window = editorPart(*editor);
        // In stacking order the bottom window gets 1. An editor without a sub-window gives indexOf
        // -1, so order 0, and the restore creates it last.
        state.creationOrder = static_cast<std::uint16_t>(stacking.indexOf(editor->subWindow()) + 1);
        state.fileName = editor->fileName().toStdString();
        desktop.editors.push_back(std::move(state));
    }
    // The count is clamped to the int16 range the desktop holds.
    desktop.editorCount = clampShort(m_frame.enablingRule().editorCount());
    return desktop;
}

void FrameDesktop::showBusy(bool busy)
{
    // Override cursors stack, so each true must be matched by one false; BusyCursor pairs them.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool FrameDesktop::closeAllEditors()
{
    const bool closed = m_frame.closeChildren();
    // Closed windows go through deferred deletion; they must be gone (and
    // their closing counted) before the restored editors are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return closed;
}

int FrameDesktop::openEditorCount() const { return static_cast<int>(m_frame.editors().size()); }

void FrameDesktop::setToolbarAside() { m_frame.tools().setToolbarAside(); }

void FrameDesktop::putToolbarBack() { m_frame.tools().putToolbarBack(); }

void FrameDesktop::destroyKeptToolbar() { m_frame.tools().destroyKeptToolbar(); }

void FrameDesktop::createToolbar(const ToolbarState& toolbar)
{
    const WindowPart& part = toolbar.window;
    // The reader only lets through toolbars whose description exists, so
    // this fails only if the description vanished; the old one then stays.
    if (!m_frame.tools().createToolbar(toolbarBytes(toolbar), QRect(part.x, part.y, part.width, part.height)))
        m_frame.tools().putToolbarBack();
}

void FrameDesktop::createEditor(const EditorState& state)
{
    const QString fileName = QString::fromStdString(state.fileName);
    // An empty name opens an unnamed editor without asking. A named file refused by confirmOpening
    // gets no editor at all.
    if (!fileName.isEmpty() && !owl::confirmOpening(fileName, m_frame.prompter(), &m_frame)) return;
    ScriptEditor* editor = m_frame.newEditor(fileName);
    QMdiSubWindow* child = editor->subWindow();
    // An editor without a sub-window keeps its default place and show state.
    if (!child) return;
    const WindowPart& part = state.window;
    child->setGeometry(part.x, part.y, part.width, part.height);
    // The normal place is recorded before minimising or maximising, so a later save still finds
    // it.
    m_normalPlaces[editor] = child->geometry();
    if (part.show == ShowState::Minimised)
        child->showMinimized();
    else if (part.show == ShowState::Maximised)
        child->showMaximized();
}

void FrameDesktop::layOut() { m_frame.tools().layOut(); }

void FrameDesktop::checkPlacementItem(int item) { m_frame.checkToolbarPlacement(item); }

// Sets the count and applies the enabling rule once, rather than once per editor opened.
void FrameDesktop::applyEditorCount(int count) { m_frame.enablingRule().setEditorCount(count); }

void FrameDesktop::reportError(std::string_view caption, std::string_view text)
{
    // The text is converted from UTF-8 with an explicit size, so the views need not end in a null.
    m_frame.prompter().message(&m_frame, QString::fromUtf8(caption.data(), qsizetype(caption.size())),
                               QString::fromUtf8(text.data(), qsizetype(text.size())));
}

}  // namespace orvex::ide
