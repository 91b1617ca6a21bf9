// Painting the lines in view, the caret and its keys, the mouse, the
// clipboard and the marks of the compact edit control.
#include "platform/owl/compact_edit_control.h"

#include "platform/owl/line_margin.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace orvex::owl {

namespace {

// Between the margin and the text, and above the first line.
constexpr int kPadding = 4;
// Tab stops in pixels, as in the editor of smaller files.
constexpr int kTabStop = 80;

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Calls `step(column, left, right)` for each character of `text` from the
// line's start, with its x edges; tabs reach to the next stop. Stops when
// `step` says false.
template <class Step> void walkLine(const QFontMetrics& metrics, const QString& text, Step step)
{
    // x counts pixels from the line's own start, not from the view; callers add textLeft() to
    // place it on screen.
    int x = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate with any unit after it is measured and stepped over as one character; a
        // high surrogate as the last unit is measured alone.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        int right;
        // With stops of 80, a tab starting at x = 95 reaches (95 / 80 + 1) * 80 = 160, and one
        // starting at 160 reaches 240, so a tab is never zero wide.
        if (text[i] == u'\t')
            right = (x / kTabStop + 1) * kTabStop;
        else
            right = x + (pair ? metrics.horizontalAdvance(text.mid(i, 2)) : metrics.horizontalAdvance(text[i]));
        // The column passed is the index of the character's first unit, so a pair reports the
        // column of its high half.
        if (!step(int(i), x, right)) return;
        x = right;
        i += pair ? 2 : 1;
    }
}

}  // namespace

// Vertical scrolling counts lines, one per step, and its value is the first line in view;
// horizontal scrolling counts pixels, twenty per step.
CompactEditControl::CompactEditControl(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute the input method sends no commit strings to inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    // The ranges are set for the empty buffer at once, so the bars are right before any text is
    // given.
    updateScrollBars();
}

// Places held in the caret, the anchor, the marked line and the marks refer to the old text, so
// each of them is reset here.
void CompactEditControl::setBuffer(TextBuffer buffer)
{
    // Read before the move, so that modificationChanged(false) is emitted only when the old text
    // had been modified.
    const bool wasModified = isModified();
    m_buffer = std::move(buffer);
    m_buffer.setUnmodified();
    m_caret = m_anchor = {};
    m_wantedX = -1;
    m_markedLine = -1;
    m_marks.clear();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    // Unlike after an edit, both signals go out even when the new text has as many lines as the
    // old.
    emit lineCountChanged(lineCount());
    emit textChanged();
    if (wasModified) emit modificationChanged(false);
}

// Returning true stops routeCommand at this control; any other id returns false, and the command
// goes on to the parent.
bool CompactEditControl::command(int id)
{
    switch (id) {
    case cm::kEditUndo:
        undo();
        return true;
    case cm::kEditCut:
        cut();
        return true;
    case cm::kEditCopy:
        copy();
        return true;
    case cm::kEditPaste:
        paste();
        return true;
    case cm::kEditDelete:
        deleteSelection();
        return true;
    case cm::kEditClear:
        // Clear replaces everything from the start to the buffer's end with nothing, as an edit of
        // kind Other rather than typing.
        edit({0, 0}, m_buffer.end(), QString(), TextBuffer::EditKind::Other);
        return true;
    default:
        return false;
    }
}

// --- Editing ---------------------------------------------------------------

void CompactEditControl::edit(TextPlace from, TextPlace to, const QString& text, TextBuffer::EditKind kind)
{
    // Both ends are clamped and put in order, so callers may pass the anchor and the caret either
    // way round, as insertText and paste do.
    from = m_buffer.clamp(from);
    to = m_buffer.clamp(to);
    if (to < from) std::swap(from, to);
    // Taken before the replace, so that textReplaced can tell whether the line count or the
    // modified flag changed.
    const int oldCount = lineCount();
    const bool wasModified = isModified();
    try {
        // Caret and anchor both go to the place replace returns, so every edit leaves no
        // selection.
        m_caret = m_anchor = m_buffer.replace(from, to, text, kind);
    } catch (const std::bad_alloc&) {
        // The buffer is left as it was; the edit does not happen.
        QApplication::beep();
        return;
    }
    // The old text spanned from.line to to.line; the caret's new line is passed as the last line
    // of what replaced it.
    textReplaced(from.line, to.line, m_caret.line, wasModified, oldCount);
}

// Lines firstLine to oldLastLine became firstLine to newLastLine: the mark
// and the marks below move with their lines; on a line taken into another
// they go to the first line of the edit.
void CompactEditControl::textReplaced(int firstLine, int oldLastLine, int newLastLine, bool wasModified,
                                      int oldLineCount)
{
    const int shift = newLastLine - oldLastLine;
    const auto follow = [&](int& line) {
        if (line > oldLastLine)
            line += shift;
        else if (line > firstLine)
            line = firstLine;
    };
    // -1 means no marked line, and it stays -1.
    if (m_markedLine >= 0) follow(m_markedLine);
    for (TextMark& mark : m_marks) {
        follow(mark.start.line);
        follow(mark.end.line);
    }
    // The x kept for Up and Down is dropped, so the next vertical move measures from the new
    // caret.
    m_wantedX = -1;
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    emit textChanged();
    // The signals go out only on a real change, so an undo back to the unmodified text emits
    // modificationChanged(false) and an edit within one line emits no lineCountChanged.
    if (lineCount() != oldLineCount) emit lineCountChanged(lineCount());
    if (isModified() != wasModified) emit modificationChanged(isModified());
}

// With a selection the text replaces it; without one, anchor and caret are the same place and the
// text is inserted there.
void CompactEditControl::insertText(const QString& text) { edit(m_anchor, m_caret, text, TextBuffer::EditKind::Other); }

void CompactEditControl::undo() { takeStep(Step::Back); }

void CompactEditControl::redo() { takeStep(Step::Again); }

// Run short of memory, Undo and Redo leave the text and the records as they were.
void CompactEditControl::takeStep(Step step)
{
    // Taken before the step, as in edit, for the signals textReplaced decides on.
    const int oldCount = lineCount();
    const bool wasModified = isModified();
    std::optional<TextBuffer::Change> change;
    try {
        change = step == Step::Back ? m_buffer.undo() : m_buffer.redo();
    } catch (const std::bad_alloc&) {
        QApplication::beep();
        return;
    }
    // Nothing to undo or redo: caret, view and signals are all left alone.
    if (!change) return;
    // The change tells where the caret goes and which lines it removed and inserted, so marks
    // follow exactly as after an edit.
    m_caret = m_anchor = change->caret;
    textReplaced(change->firstLine, change->removedLastLine, change->insertedLastLine, wasModified, oldCount);
}

// False tells cut that the clipboard did not get the text, so the selection must not be deleted.
bool CompactEditControl::copySelection()
{
    try {
        QApplication::clipboard()->setText(selectedText());
        return true;
    } catch (const std::bad_alloc&) {
        QApplication::beep();
        return false;
    }
}

// With no selection the clipboard keeps what it had.
void CompactEditControl::copy()
{
    if (hasSelection()) copySelection();
}

// What could not go to the clipboard stays in the text.
void CompactEditControl::cut()
{
    if (hasSelection() && copySelection()) deleteSelection();
}

// An empty clipboard does nothing, so a selection is not deleted by pasting nothing.
void CompactEditControl::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty()) edit(m_anchor, m_caret, text, TextBuffer::EditKind::Other);
}

// The caret ends at the end of the text, so the view scrolls there.
void CompactEditControl::selectAll() { select({0, 0}, m_buffer.end()); }

// The signal goes out only when the flag actually changes.
void CompactEditControl::setUnmodified()
{
    const bool wasModified = isModified();
    m_buffer.setUnmodified();
    if (wasModified) emit modificationChanged(false);
}

// --- Caret and selection ---------------------------------------------------

void CompactEditControl::select(TextPlace anchor, TextPlace caret)
{
    // The anchor is clamped here and the caret in placeCaret, both before ensureCaretVisible runs.
    m_anchor = m_buffer.clamp(anchor);
    placeCaret(caret, Selecting::Yes);
}

// Selecting::No collapses the selection onto the caret; Selecting::Yes leaves the anchor where it
// was, so the span grows or shrinks with the caret.
void CompactEditControl::placeCaret(TextPlace place, Selecting selecting)
{
    m_caret = m_buffer.clamp(place);
    if (selecting == Selecting::No) m_anchor = m_caret;
    // The buffer is told on every caret placement, whether by key, mouse, search or selection, not
    // only on edits.
    m_buffer.endTyping();
    ensureCaretVisible();
    restartBlink();
}

// Returns false and leaves caret and selection as they were when there is no further match.
bool CompactEditControl::findNext(const QString& what, Qt::CaseSensitivity sensitivity)
{
    // A selection is searched past, so that Next finds the next one.
    const auto found = m_buffer.find(what, std::max(m_anchor, m_caret), sensitivity);
    if (!found) return false;
    // The match becomes the selection, with the caret at its end, so the next search starts after
    // it.
    select(found->start, found->end);
    return true;
}

// Left skips any non-word characters and then the word before them, landing at that word's start;
// right skips the rest of the current word and the gap after it, landing at the next word's start.
// In "foo  bar", right from column 1 gives 5 and left from 5 gives 0.
TextPlace CompactEditControl::wordEdge(TextPlace from, int direction) const
{
    const QString text = line(from.line);
    int column = from.column;
    if (direction < 0) {
        // At a line's start left goes to the end of the line above; on the first line it stays.
        if (column == 0) return from.line > 0 ? TextPlace{from.line - 1, m_buffer.lineLength(from.line - 1)} : from;
        while (column > 0 && !isWordCharacter(text[column - 1])) --column;
        while (column > 0 && isWordCharacter(text[column - 1])) --column;
    } else {
        // At or past the line's end right goes to the start of the next line; on the last line it
        // stays.
        if (column >= text.size()) return from.line + 1 < lineCount() ? TextPlace{from.line + 1, 0} : from;
        while (column < text.size() && isWordCharacter(text[column])) ++column;
        while (column < text.size() && !isWordCharacter(text[column])) ++column;
    }
    return {from.line, column};
}

// The place one character before or after the caret, over line ends, and
// over both halves of a character beyond the basic plane.
static TextPlace besides(const TextBuffer& buffer, TextPlace at, int direction)
{
    if (direction < 0) {
        // The column before is taken through clamp, which settles where the caret may stand.
        if (at.column > 0) return buffer.clamp({at.line, at.column - 1});
        return at.line > 0 ? TextPlace{at.line - 1, buffer.lineLength(at.line - 1)} : at;
    }
    if (at.column < buffer.lineLength(at.line)) {
        const TextPlace next = buffer.clamp({at.line, at.column + 1});
        // When clamping column + 1 gives back the same place, the step is taken as two units, so
        // both halves of a pair are passed together.
        return next != at ? next : buffer.clamp({at.line, at.column + 2});
    }
    // At the end of the last line the place is returned unchanged, which deleteBesideCaret reads
    // as nothing to delete.
    return at.line + 1 < buffer.lineCount() ? TextPlace{at.line + 1, 0} : at;
}

// Backspace at the start of the text or Delete at its end does nothing; at a line's start or end
// it joins the two lines.
void CompactEditControl::deleteBesideCaret(int direction)
{
    const TextPlace other = besides(m_buffer, m_caret, direction);
    if (other != m_caret) edit(m_caret, other, QString(), TextBuffer::EditKind::Other);
}

// Returns false for keys it does not move by, so keyPressEvent tries editByKey next.
bool CompactEditControl::moveByKey(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const Selecting selecting = event->modifiers() & Qt::ShiftModifier ? Selecting::Yes : Selecting::No;
    // Left or Right without Shift collapses a selection onto its near edge instead of moving one
    // character from the caret.
    const TextPlace start = std::min(m_anchor, m_caret);
    const TextPlace end = std::max(m_anchor, m_caret);
    TextPlace to = m_caret;
    // Non-zero only for vertical keys; a page is as many lines as visibleLines().
    int lines = 0;  // for the keys that go up and down
    switch (event->key()) {
    case Qt::Key_Left:
        if (control)
            to = wordEdge(m_caret, -1);
        else
            to = hasSelection() && selecting == Selecting::No ? start : besides(m_buffer, m_caret, -1);
        break;
    case Qt::Key_Right:
        if (control)
            to = wordEdge(m_caret, 1);
        else
            to = hasSelection() && selecting == Selecting::No ? end : besides(m_buffer, m_caret, 1);
        break;
    case Qt::Key_Up:
        lines = -1;
        break;
    case Qt::Key_Down:
        lines = 1;
        break;
    case Qt::Key_PageUp:
        lines = -visibleLines();
        break;
    case Qt::Key_PageDown:
        lines = visibleLines();
        break;
    case Qt::Key_Home:
        to = control ? TextPlace{0, 0} : TextPlace{m_caret.line, 0};
        break;
    case Qt::Key_End:
        to = control ? m_buffer.end() : TextPlace{m_caret.line, m_buffer.lineLength(m_caret.line)};
        break;
    default:
        return false;
    }
    // Horizontal moves and Home and End drop the wanted x.
    if (lines == 0) {
        placeCaret(to, selecting);
        m_wantedX = -1;
        return true;
    }
    // The x where a run of vertical moves began is kept, so going down from x = 300 through an
    // empty line to a long one lands again at the column nearest 300.
    if (m_wantedX < 0) m_wantedX = xOf(line(m_caret.line), m_caret.column);
    const int wanted = m_wantedX;
    // Clamped to the first and last line, so Down on the last line keeps the line and moves only
    // to the wanted x.
    const int target = std::clamp(m_caret.line + lines, 0, lineCount() - 1);
    // A page moves the view with the caret, so the caret keeps its row.
    if (std::abs(lines) > 1) verticalScrollBar()->setValue(verticalScrollBar()->value() + (target - m_caret.line));
    placeCaret({target, columnAt(line(target), wanted)}, selecting);
    // Set again after placing, so the x lasts for the whole run of Up and Down presses.
    m_wantedX = wanted;
    return true;
}

bool CompactEditControl::editByKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Either key deletes a selection whole; only without one do they differ in direction.
        if (hasSelection())
            deleteSelection();
        else
            deleteBesideCaret(event->key() == Qt::Key_Backspace ? -1 : 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter both replace any selection with one line break.
        edit(m_anchor, m_caret, QStringLiteral("\n"), TextBuffer::EditKind::Other);
        return true;
    default:
        break;
    }
    // A press with Ctrl, Alt or Meta is left for shortcuts and accelerators instead of being
    // typed; Shift alone still types.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & commands)) return false;
    // Tab and everything from a space up counts, except DEL, so keys such as Escape that bring
    // control characters are not typed.
    const bool printable =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'\t' || (c >= u' ' && c != u'\x7f'); });
    if (!printable) return false;
    // Keyboard text is an edit of kind Typing, unlike pastes and line breaks.
    edit(m_anchor, m_caret, text, TextBuffer::EditKind::Typing);
    return true;
}

// The platform's standard bindings are checked first, so for example the platform's Undo key
// undoes here before editByKey, which would turn it down for its Ctrl anyway.
void CompactEditControl::keyPressEvent(QKeyEvent* event)
{
    const struct {
        QKeySequence::StandardKey key;
        void (CompactEditControl::*action)();
    } kCommands[] = {
        {QKeySequence::Undo, &CompactEditControl::undo},   {QKeySequence::Redo, &CompactEditControl::redo},
        {QKeySequence::Cut, &CompactEditControl::cut},     {QKeySequence::Copy, &CompactEditControl::copy},
        {QKeySequence::Paste, &CompactEditControl::paste}, {QKeySequence::SelectAll, &CompactEditControl::selectAll},
    };
    for (const auto& command : kCommands) {
        if (event->matches(command.key)) {
            (this->*command.action)();
            return;
        }
    }
    if (moveByKey(event) || editByKey(event)) {
        event->accept();
        return;
    }
    // An ignored key goes on to the parent widget.
    event->ignore();
}

void CompactEditControl::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is applied, as Typing; a composition still in progress is neither
    // inserted nor drawn.
    if (!event->commitString().isEmpty()) edit(m_anchor, m_caret, event->commitString(), TextBuffer::EditKind::Typing);
    event->accept();
}

QVariant CompactEditControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // In viewport coordinates, one pixel wide and a line high, at the caret.
        return QRect(pointOf(m_caret), QSize(1, lineHeight()));
    case Qt::ImCursorPosition:
        // The column within the caret's line, matching the surrounding text, which is that line
        // alone.
        return m_caret.column;
    case Qt::ImSurroundingText:
        return line(m_caret.line);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- Mouse -----------------------------------------------------------------

TextPlace CompactEditControl::placeAt(QPoint point) const
{
    const int offset = point.y() - kPadding;
    // Above the first line counts as the line before it, so dragging up scrolls.
    const int row = offset >= 0 ? offset / lineHeight() : -1;
    // Points below the last line land on the last line.
    const int n = std::clamp(firstVisibleLine() + row, 0, lineCount() - 1);
    // A point in the line-number margin lands at its line's start.
    if (point.x() < marginWidth()) return {n, 0};
    return {n, columnAt(line(n), point.x() - textLeft())};
}

void CompactEditControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // With Shift the anchor stays, so the click extends the selection from it.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    placeCaret(placeAt(event->position().toPoint()), extend ? Selecting::Yes : Selecting::No);
    m_wantedX = -1;
}

void CompactEditControl::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag with the left button held moves the caret, each move extending the selection.
    if (!(event->buttons() & Qt::LeftButton)) return;
    placeCaret(placeAt(event->position().toPoint()), Selecting::Yes);
    m_wantedX = -1;
}

void CompactEditControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons' releases are left unaccepted, so they go on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

// Selects the run of word characters around the point; between two non-word characters it selects
// nothing.
void CompactEditControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const TextPlace at = placeAt(event->position().toPoint());
    const QString text = line(at.line);
    int start = at.column;
    int end = at.column;
    while (start > 0 && isWordCharacter(text[start - 1])) --start;
    while (end < text.size() && isWordCharacter(text[end])) ++end;
    select({at.line, start}, {at.line, end});
}

// The menu is a child of this control; its enabled states are taken once, when it is built.
QMenu* CompactEditControl::createContextMenu()
{
    auto* menu = new QMenu(this);
    const bool selected = hasSelection();
    const struct {
        QString text;
        QKeySequence::StandardKey key;
        void (CompactEditControl::*action)();
        bool enabled;
    } kItems[] = {
        {tr("&Undo"), QKeySequence::Undo, &CompactEditControl::undo, m_buffer.canUndo()},
        {tr("&Redo"), QKeySequence::Redo, &CompactEditControl::redo, m_buffer.canRedo()},
        {tr("Cu&t"), QKeySequence::Cut, &CompactEditControl::cut, selected},
        {tr("&Copy"), QKeySequence::Copy, &CompactEditControl::copy, selected},
        {tr("&Paste"), QKeySequence::Paste, &CompactEditControl::paste, !QApplication::clipboard()->text().isEmpty()},
        {tr("Delete"), QKeySequence::UnknownKey, &CompactEditControl::deleteSelection, selected},
        {tr("Select All"), QKeySequence::SelectAll, &CompactEditControl::selectAll, true},
    };
    for (const auto& item : kItems) {
        // Separators go in front of Cut and Select All, giving the groups undo and redo, clipboard
        // and delete, and select all.
        if (item.action == &CompactEditControl::cut || item.action == &CompactEditControl::selectAll)
            menu->addSeparator();
        QAction* action = menu->addAction(item.text, this, item.action);
        // Delete has UnknownKey, which gives an empty key sequence.
        action->setShortcut(QKeySequence(item.key));
        action->setEnabled(item.enabled);
    }
    return menu;
}

void CompactEditControl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // The menu deletes itself once closed; popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CompactEditControl::deleteSelection()
{
    if (hasSelection()) edit(m_anchor, m_caret, QString(), TextBuffer::EditKind::Other);
}

bool CompactEditControl::viewportEvent(QEvent* event)
{
    // Only tooltip events are handled here; every other viewport event goes to the base class.
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // The note shows only when line numbers, a marked line and a note all exist and the pointer is
    // in the margin beside that line.
    const bool onMark = m_lineNumbers && m_markedLine >= 0 && !m_markNote.isEmpty() &&
                        help->pos().x() < marginWidth() && placeAt(help->pos()).line == m_markedLine &&
                        help->pos().y() >= lineTop(m_markedLine);
    if (onMark)
        QToolTip::showText(help->globalPos(), m_markNote, viewport());
    else
        QToolTip::hideText();
    // The tooltip event is taken here even when the note is hidden.
    return true;
}

// --- Geometry and scrolling -----------------------------------------------

int CompactEditControl::lineHeight() const { return std::max(1, fontMetrics().height()); }

int CompactEditControl::marginWidth() const
{
    // Zero when line numbers are hidden, so the text starts at the padding.
    return m_lineNumbers ? line_margin::width(fontMetrics(), lineCount()) : 0;
}

// At least one, so paging always moves; a viewport 404 pixels high with 16-pixel lines gives (404
// - 4) / 16 = 25.
int CompactEditControl::visibleLines() const { return std::max(1, (viewport()->height() - kPadding) / lineHeight()); }

int CompactEditControl::firstVisibleLine() const { return verticalScrollBar()->value(); }

// The text's x origin moves left by the horizontal scroll value.
int CompactEditControl::textLeft() const { return marginWidth() + kPadding - horizontalScrollBar()->value(); }

// Lines above the view get negative tops, lines below tops past the view's height.
int CompactEditControl::lineTop(int n) const { return kPadding + (n - firstVisibleLine()) * lineHeight(); }

QPoint CompactEditControl::pointOf(TextPlace place) const
{
    place = m_buffer.clamp(place);
    return {textLeft() + xOf(line(place.line), place.column), lineTop(place.line)};
}

// Sums the advances of the characters before column; a column at or past the line's end gives the
// whole line's width.
int CompactEditControl::xOf(const QString& text, int column) const
{
    int x = 0;
    walkLine(fontMetrics(), text, [&](int at, int, int right) {
        if (at >= column) return false;
        x = right;
        return true;
    });
    return x;
}

// The first character whose middle lies right of x; with ten-pixel characters, x = 14 is left of
// the middle of the second (15), so column 1; past the last middle it is the line's length, and a
// negative x gives 0.
int CompactEditControl::columnAt(const QString& text, int x) const
{
    int column = int(text.size());
    walkLine(fontMetrics(), text, [&](int at, int left, int right) {
        if (x >= (left + right) / 2) return true;
        column = at;
        return false;
    });
    return column;
}

void CompactEditControl::updateScrollBars()
{
    const int shown = visibleLines();
    // The last full page starts at lineCount - shown: 100 lines with 25 in view scroll from 0 to
    // 75.
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - shown));
    verticalScrollBar()->setPageStep(shown);
    // The widest line is estimated from its bytes: laying out every line to
    // measure it is what this control is here to avoid.
    const QFontMetrics metrics = fontMetrics();
    const int wide = std::max(metrics.horizontalAdvance(QLatin1Char('M')), metrics.horizontalAdvance(QLatin1Char('W')));
    // With the longest line at 120 bytes and a widest letter of 10 pixels, 120 * 10 + 8 = 1208; 64
    // bits keep the product from overflowing before the clamp to 2^30.
    const qint64 width = qint64(m_buffer.longestLineBytes()) * wide + 2 * kPadding;
    const int room = std::max(1, viewport()->width() - marginWidth());
    horizontalScrollBar()->setRange(0, int(std::clamp<qint64>(width - room, 0, 1 << 30)));
    horizontalScrollBar()->setPageStep(room);
}

void CompactEditControl::ensureCaretVisible()
{
    // Vertically the view moves the least that brings the caret's line into it.
    QScrollBar& vertical = *verticalScrollBar();
    const int shown = visibleLines();
    if (m_caret.line < vertical.value())
        vertical.setValue(m_caret.line);
    else if (m_caret.line >= vertical.value() + shown)
        vertical.setValue(m_caret.line - shown + 1);
    QScrollBar& horizontal = *horizontalScrollBar();
    const int x = xOf(line(m_caret.line), m_caret.column);
    // Horizontally the view jumps by a part of its room, so moving one character does not scroll
    // each time: with room 400, value 500 and the caret at x 1000, the value becomes 700, putting
    // the caret three quarters across.
    const int room = std::max(1, viewport()->width() - marginWidth() - 2 * kPadding);
    if (x < horizontal.value())
        horizontal.setValue(std::max(0, x - room / 4));
    else if (x > horizontal.value() + room)
        horizontal.setValue(x - room * 3 / 4);
    viewport()->update();
}

// Painting reads the scroll values directly, so scrolling repaints everything rather than moving
// pixels.
void CompactEditControl::scrollContentsBy(int, int) { viewport()->update(); }

void CompactEditControl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes the lines in view and the room for text, and with them both ranges.
    updateScrollBars();
}

void CompactEditControl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A new font changes the line height and the widths the ranges are estimated from.
    if (event->type() == QEvent::FontChange) updateScrollBars();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) viewport()->update();
}

void CompactEditControl::setLineNumbersShown(bool shown)
{
    m_lineNumbers = shown;
    updateScrollBars();
    viewport()->update();
}

void CompactEditControl::setMarkedLine(int n, const QString& note)
{
    m_markNote = note;
    m_markedLine = n < 0 ? -1 : std::min(n, lineCount() - 1);
    viewport()->update();
}

void CompactEditControl::setMarks(const std::vector<TextMark>& marks)
{
    // Kept in the control's own copy, which textReplaced moves with the edits.
    m_marks = marks;
    viewport()->update();
}

// --- Caret blinking --------------------------------------------------------

void CompactEditControl::restartBlink()
{
    // The caret shows at once after each move or edit; it is on and off half the flash time each,
    // and a flash time of 0 leaves it steady.
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update();
}

void CompactEditControl::timerEvent(QTimerEvent* event)
{
    // Timers other than the blink go to the base class.
    if (event->timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    // Only the caret's row is repainted on each blink.
    viewport()->update(0, lineTop(m_caret.line), viewport()->width(), lineHeight());
}

void CompactEditControl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void CompactEditControl::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Without focus paintLine draws no caret, so the repaint takes it away.
    m_blink.stop();
    viewport()->update();
}

// --- Painting --------------------------------------------------------------

void CompactEditControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    const int first = firstVisibleLine();
    // One line past the full rows is drawn, so a partly shown last row is painted too.
    const int last = std::min(lineCount() - 1, first + visibleLines());
    for (int n = first; n <= last; ++n) paintLine(painter, n, lineTop(n));
    // The margin comes last; line painting is clipped to the right of it.
    if (m_lineNumbers) paintMargin(painter, first, last);
}

namespace {

// Draws the characters of `text` that fall between x = 0 and `right`, the
// line starting at `left`, tabs leaving their room empty.
void drawLineText(QPainter& painter, const QString& text, int left, int baseline, int right)
{
    // Characters between tabs are drawn as one run each with a single drawText call; a tab or a
    // character wholly left of the view ends a run.
    qsizetype runStart = 0;
    int runX = 0;
    const auto flush = [&](qsizetype end) {
        if (end > runStart) painter.drawText(left + runX, baseline, text.mid(runStart, end - runStart));
    };
    qsizetype stop = text.size();
    walkLine(painter.fontMetrics(), text, [&](int at, int from, int to) {
        // Stops at the first character that starts right of the view; the run is drawn up to it.
        if (left + from > right) {
            stop = at;
            return false;
        }
        if (text[at] == u'\t' || left + to < 0) {
            // A tab, or a character left of the view: the run starts after it.
            flush(at);
            // The next run starts after both halves of a pair.
            runStart = at + (text[at].isHighSurrogate() ? 2 : 1);
            runX = to;
        }
        return true;
    });
    // Draws the last run, which may reach the line's end.
    flush(stop);
}

void drawWave(QPainter& painter, int from, int to, int y, const QColor& colour)
{
    QPainterPath wave;
    wave.moveTo(from, y);
    // A zigzag one pixel above and below y every two pixels: from 10 to 15 it passes through (12,
    // y - 1), (14, y + 1) and (15, y - 1).
    for (int x = from, up = 1; x < to; x += 2, up = -up) wave.lineTo(std::min(x + 2, to), y - up);
    // Saved and restored so that later drawing keeps its pen, brush and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    painter.restore();
}

}  // namespace

// Draws in layers: mark tints, selection background, text, the selected part of the text again in
// its own colour, wavy underlines, then the caret.
void CompactEditControl::paintLine(QPainter& painter, int n, int top)
{
    const QString text = line(n);
    const int left = textLeft();
    const int height = lineHeight();
    const int width = viewport()->width();
    const int baseline = top + fontMetrics().ascent();
    const int margin = marginWidth();
    const QRect room(margin, top, width - margin, height);
    // Clipped so that text scrolled left does not draw over the margin.
    painter.setClipRect(room);
    // The columns from..to of this line that a span of places covers, -1 when none.
    const auto columnsOf = [&](TextPlace start, TextPlace end) -> std::pair<int, int> {
        if (n < start.line || n > end.line) return {-1, -1};
        return {n == start.line ? start.column : 0, n == end.line ? end.column : int(text.size())};
    };
    for (const TextMark& mark : m_marks) {
        // A tint fills the whole row, and only on the mark's first line.
        if (mark.lineTint.isValid() && mark.start.line == n) painter.fillRect(room, mark.lineTint);
    }
    const TextPlace start = std::min(m_anchor, m_caret);
    const TextPlace end = std::max(m_anchor, m_caret);
    QRect selected;
    if (start != end) {
        const auto [from, to] = columnsOf(start, end);
        if (from >= 0) {
            // A selected line end shows as the room of a blank.
            const int extra = n < end.line ? fontMetrics().horizontalAdvance(QLatin1Char(' ')) : 0;
            const int fromX = xOf(text, from);
            selected = QRect(left + fromX, top, xOf(text, to) - fromX + extra, height);
            painter.fillRect(selected, palette().color(QPalette::Highlight));
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    drawLineText(painter, text, left, baseline, width);
    if (!selected.isEmpty()) {
        // The text is drawn a second time, clipped to the selection, in the highlighted colour.
        painter.setClipRect(selected.intersected(room));
        painter.setPen(palette().color(QPalette::HighlightedText));
        drawLineText(painter, text, left, baseline, width);
        painter.setClipRect(room);
    }
    for (const TextMark& mark : m_marks) {
        if (!mark.underline.isValid()) continue;
        const auto [from, to] = columnsOf(mark.start, mark.end);
        // Marks that cover no columns on this line are skipped.
        if (from < 0 || to <= from) continue;
        drawWave(painter, left + xOf(text, from), left + xOf(text, to), baseline + 2, mark.underline);
    }
    // The caret is one pixel wide and drawn only while shown and focused.
    if (m_caret.line == n && m_caretShown && hasFocus())
        painter.fillRect(left + xOf(text, m_caret.column), top, 1, height, palette().color(QPalette::Text));
    // Clipping is turned off so the margin can paint left of the text.
    painter.setClipping(false);
}

void CompactEditControl::paintMargin(QPainter& painter, int first, int last)
{
    const int width = marginWidth();
    // The background is painted down the whole viewport, then the numbers for the lines in view,
    // the marked one flagged.
    line_margin::paintBackground(painter, QRect(0, 0, width, viewport()->height()));
    const int height = lineHeight();
    const QFontMetrics metrics = fontMetrics();
    for (int n = first; n <= last; ++n)
        line_margin::paintLine(painter, metrics, n, QRect(0, lineTop(n), width, height), n == m_markedLine);
}

}  // namespace orvex::owl
