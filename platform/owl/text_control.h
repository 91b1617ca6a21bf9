// What a file editor and the IDE ask of the control that edits the text,
// whichever it is: Qt's editor for files of usual size, the compact control
// for large ones.
#pragma once

#include "platform/owl/commands.h"
#include "platform/owl/text_buffer.h"

#include <QColor>
#include <QString>

#include <vector>

class QWidget;

namespace orvex::owl {

/// A place in the text drawn over: the text from start to end underlined
/// with a wavy line, and its whole line tinted. An invalid colour leaves
/// that part out.
struct TextMark {
    TextPlace start;
    TextPlace end;
    QColor underline;
    QColor lineTint;
};

class TextControl : public CommandTarget {
public:
    virtual ~TextControl() = default;

    /// The control as a widget: its font and its palette's Text colour are
    /// the ones the text is shown in.
    virtual QWidget& widget() = 0;

    /// Lines are counted from 0; a line past the end is empty.
    virtual int lineCount() const = 0;
    /// A line as shown, without its end.
    virtual QString line(int n) const = 0;
    /// The size of the text, in characters or bytes, for the choices that
    /// depend on how large a text is.
    virtual qint64 textSize() const = 0;

    /// Inserts at the caret, replacing the selection if there is one.
    virtual void insertText(const QString& text) = 0;
    virtual TextPlace caret() const = 0;
    /// Selects from `anchor` to `caret` (no selection when they are the
    /// same), each clamped to the text, and scrolls the caret into view.
    virtual void select(TextPlace anchor, TextPlace caret) = 0;
    void moveCaret(TextPlace place) { select(place, place); }
    /// Selects the next occurrence of `what` within a line after the caret;
    /// false, and nothing moves, when there is none.
    virtual bool findNext(const QString& what, Qt::CaseSensitivity sensitivity) = 0;

    /// Changed since read or saved; Undo back to that text clears it.
    virtual bool isModified() const = 0;
    virtual void setUnmodified() = 0;

    virtual void setLineNumbersShown(bool shown) = 0;
    /// Marks line n (from 0) with a red dot in the margin of line numbers;
    /// the mark stays with its line while lines are inserted or removed
    /// before it. A line past the end marks the last one; -1 takes the mark
    /// away. `note` is shown when the pointer rests on the mark.
    virtual void setMarkedLine(int n, const QString& note = {}) = 0;
    /// The marked line (from 0), or -1.
    virtual int markedLine() const = 0;
    /// Replaces the marks drawn over the text; they move with their lines.
    virtual void setMarks(const std::vector<TextMark>& marks) = 0;
};

}  // namespace orvex::owl
