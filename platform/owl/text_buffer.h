// The text of a large file as the file holds it: its bytes in one store
// (one byte a character for Latin-1 and ASCII text), each line's own ending
// and lone CRs kept byte for byte, the starts of the lines, and the edits as
// records for Undo and Redo. No widgets: the compact edit control shows it.
#pragma once

#include "platform/owl/editor_text.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::owl {

/// A place in the text: a line, from 0, and a column counted in the UTF-16
/// units of the line as shown (see TextBuffer::line).
struct TextPlace {
    int line = 0;
    int column = 0;
    auto operator<=>(const TextPlace&) const = default;
};

/// The character a lone CR is shown as: the programs read such a CR as part
/// of its line, so it is a character of the line, not a line break.
inline constexpr char16_t kLoneCrShown = u'\u240D';

class TextBuffer {
public:
    /// How an edit joins the one before it for Undo: typed text that follows
    /// on from the typed text before it is undone with it.
    enum class EditKind { Typing, Other };

    /// Takes a file's bytes as read: UTF-8 when they are valid UTF-8, else
    /// Latin-1 (every byte kept). New lines get the ending of the first line.
    explicit TextBuffer(std::string bytes = {});

    TextEncoding encoding() const { return m_encoding; }
    LineEnd usualLineEnd() const { return m_usualEnd; }

    /// At least 1: an empty text is one empty line.
    int lineCount() const { return int(m_lineStarts.size()); }
    /// Line n as shown: decoded, lone CRs as kLoneCrShown, without its end.
    /// A line past the end is empty.
    QString line(int n) const;
    /// Line n in the file's bytes, lone CRs as CRs, without its end.
    std::string lineBytes(int n) const;
    /// The length of line(n).
    int lineLength(int n) const;
    /// The most bytes any line holds, its end included.
    std::size_t longestLineBytes() const;
    /// The size of the file the text makes, in bytes.
    std::size_t byteSize() const { return m_store.size() - gapSize(); }
    /// The whole text as the file holds it: every line with its own end.
    std::string bytes() const;
    /// The lines in the file's bytes joined by LF: what a program reading the
    /// saved file sees of it.
    std::string joinedLines() const;

    /// The place on the text nearest to `place`.
    TextPlace clamp(TextPlace place) const;
    TextPlace end() const;
    /// The text between two places, line ends as '\n' and lone CRs as '\r':
    /// what goes to the clipboard.
    QString text(TextPlace from, TextPlace to) const;

    /// Replaces the text between two places (in either order) with `text`,
    /// in which "\r\n" and "\n" start a new line with the file's usual end and
    /// a lone '\r' is a character. A Latin-1 text given a character Latin-1
    /// cannot hold becomes UTF-8, as its saved file will be; Undo then no
    /// longer reaches the text as read. Returns the place after the new text.
    TextPlace replace(TextPlace from, TextPlace to, const QString& text, EditKind kind = EditKind::Other);
    TextPlace insert(TextPlace at, const QString& text, EditKind kind = EditKind::Other)
    {
        return replace(at, at, text, kind);
    }
    void remove(TextPlace from, TextPlace to) { replace(from, to, QString()); }
    /// Ends the typing that the next typed text would join (the caret moved).
    void endTyping() { m_typingOpen = false; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    /// What Undo or Redo changed: lines firstLine to removedLastLine became
    /// firstLine to insertedLastLine; the caret goes after the new text.
    struct Change {
        int firstLine = 0;
        int removedLastLine = 0;
        int insertedLastLine = 0;
        TextPlace caret;
    };
    /// Takes back the last edit; nothing when there is nothing to take back.
    std::optional<Change> undo();
    std::optional<Change> redo();

    /// Whether the text differs from the one last marked unmodified (as read
    /// or saved). Undoing back to that text makes it unmodified again.
    bool isModified() const { return m_undo.size() != m_cleanDepth; }
    void setUnmodified();

    /// The first place at or after `from` where `what` stands within a line;
    /// returns its start and end.
    struct Found {
        TextPlace start;
        TextPlace end;
    };
    std::optional<Found> find(const QString& what, TextPlace from, Qt::CaseSensitivity sensitivity) const;

    /// Bytes held, store and records included: what the memory figures count.
    std::size_t heldBytes() const;

private:
    struct Edit {
        std::uint32_t offset = 0;
        std::string removed;
        std::string inserted;
        EditKind kind = EditKind::Other;
    };

    std::size_t gapSize() const { return m_gapEnd - m_gapStart; }
    char byteAt(std::size_t offset) const
    {
        return offset < m_gapStart ? m_store[offset] : m_store[offset + gapSize()];
    }
    std::string slice(std::size_t from, std::size_t to) const;
    void moveGapTo(std::size_t offset);
    void reserveGap(std::size_t bytes);
    /// The first byte of line n and the end of its text (before its end).
    std::size_t lineStart(int n) const { return m_lineStarts[std::size_t(n)]; }
    std::size_t lineTextEnd(int n) const;
    /// The UTF-16 units the bytes [start, end) of one line are shown as.
    int columnsBetween(std::size_t start, std::size_t end) const;
    std::size_t offsetOf(TextPlace place) const;
    TextPlace placeOf(std::size_t offset) const;
    std::string encode(const QString& text);
    void changeToUtf8();
    void findLineStarts();
    Change replaceRecorded(std::size_t offset, const std::string& old, const std::string& with);
    enum class Step { Back, Again };
    std::optional<Change> takeStep(std::vector<Edit>& from, std::vector<Edit>& to, Step step);
    /// The one change of the store: bytes [from, to) become `with`.
    void replaceBytes(std::size_t from, std::size_t to, const std::string& with);

    // The text is m_store with the gap [m_gapStart, m_gapEnd) left out;
    // edits move the gap to their place, so typing moves little.
    std::string m_store;
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
    // The offset of every line's first byte: [0] is 0, and every LF starts
    // the next line. 32 bits keep them at 4 bytes a line.
    std::vector<std::uint32_t> m_lineStarts;
    TextEncoding m_encoding = TextEncoding::Utf8;
    LineEnd m_usualEnd = LineEnd::Lf;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    // The depth of the undo records at the unmodified text; none when that
    // text can no longer be reached.
    std::size_t m_cleanDepth = 0;
    bool m_typingOpen = false;
};

}  // namespace orvex::owl
