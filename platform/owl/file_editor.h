// The file editor window: an edit control filling the window, read from its
// file at set-up, saved only when changed, with the changed-file prompts and
// Find, Replace and Next. A large file is edited in the compact control,
// others in Qt's editor; the window and its users see them alike.
#pragma once

#include "platform/owl/commands.h"
#include "platform/owl/compact_edit_control.h"
#include "platform/owl/edit_control.h"
#include "platform/owl/editor_text.h"
#include "platform/owl/prompter.h"
#include "platform/owl/text_control.h"

#include <QWidget>

#include <optional>
#include <string>

namespace orvex::owl {

class FileEditor : public QWidget, public CommandTarget {
    Q_OBJECT
public:
    /// An empty name makes an unnamed window. Nothing is read until setUp().
    FileEditor(const QString& fileName, Prompter& prompter, QWidget* parent = nullptr);

    /// Sets the caption and reads the named file. A missing file leaves the
    /// text empty for a new file; one that exists but cannot be read does
    /// too, says why in a box, and is not replaced by a save without asking.
    /// A file larger than kOpenAtOnceBytes goes in the compact control. The
    /// text starts unchanged.
    virtual void setUp();

    /// The control that edits the text, whichever it is.
    TextControl& textControl() { return m_compact ? static_cast<TextControl&>(*m_compact) : *m_edit; }
    const TextControl& textControl() const { return m_compact ? static_cast<const TextControl&>(*m_compact) : *m_edit; }
    /// Qt's editor, for an editor of a file of usual size only (not
    /// isCompact()): its document, cursor and plain text.
    EditControl& editControl() { return *m_edit; }
    const EditControl& editControl() const { return *m_edit; }
    /// Whether the text is in the compact control of large files.
    bool isCompact() const { return m_compact != nullptr; }
    /// The document colours can be laid on; none for the compact control,
    /// which shows no colours.
    QTextDocument* colouredDocument();
    const QString& fileName() const { return m_fileName; }
    /// The whole text as bytes in the file's own encoding, the lines joined
    /// by LF, lone CRs as CRs: what a program reading the saved file would
    /// see of it.
    std::string textBytes() const;
    /// The file name, or "(Untitled)".
    QString caption() const;
    bool isChanged() const;

    /// Save, Save As, Find, Replace and Next.
    bool command(int id) override;
    /// Writes the text when it changed; an unnamed window asks for a name
    /// first. True when nothing is left unsaved.
    bool save();
    /// Asks for a name starting on the current one; on OK takes it and writes.
    bool saveAs();
    /// The changed-file question; true when the window may close. Cancel, or
    /// a save that did not happen, keeps it open.
    bool canClose();
    void find();
    void replace();
    void findNext();

    /// Lets the next close go through without asking again: used once
    /// canClose() agreed for a group of windows.
    void approveClose() { m_closeApproved = true; }
    /// Adds "[*]" to the caption, so the window title marks unsaved changes.
    void setMarksUnsavedChanges(bool marks);

signals:
    void fileNameChanged(const QString& fileName);
    /// The text changed, by an edit or by Undo.
    void textChanged();
    /// The number of lines changed.
    void lineCountChanged();

protected:
    Prompter& prompter() { return m_prompter; }
    CommandHandlers& handlers() { return m_handlers; }
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool write();
    void showFile(std::string bytes);
    void showText(LoadedText& loaded);
    void useCompactControl();
    /// The text as the file holds it: each line with its own end.
    QString fileText() const;
    void updateCaption();
    enum class SearchStep { FindOne, Replace };
    void runSearch(SearchStep step);
    bool findFromCaret();
    void reportNotFound();

    Prompter& m_prompter;
    // Qt's editor until a large file replaces it with the compact control:
    // one of the two is there, the other null.
    EditControl* m_edit;
    CompactEditControl* m_compact = nullptr;
    QString m_fileName;
    TextFormat m_format;
    // The file that existed but could not be read into this editor, if any.
    QString m_unreadFile;
    SearchRecord m_search;
    bool m_lastWasReplace = false;
    bool m_closeApproved = false;
    bool m_marksUnsaved = false;
    CommandHandlers m_handlers;
};

/// The one gate before an editor opens a named file: a folder, a pipe, a
/// device or a file beyond the editor's size is refused with a box saying
/// why, and a large file is opened only when the question is answered Yes.
/// Looks at the file without opening it. True when the editor may open it
/// (a missing file included: it becomes a new one).
bool confirmOpening(const QString& path, Prompter& prompter, QWidget* owner);

}  // namespace orvex::owl
