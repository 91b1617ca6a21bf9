// Loading, saving, closing and searching in the file editor window.
#include "platform/owl/file_editor.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>

namespace orvex::owl {

// Reads a file into the window in setUp() and shows it in one of two controls: a large file stays
// as bytes in the compact control, and any other is decoded into Qt's editor, where lines whose
// end differs from the file's usual one get a mark. Saving rebuilds the bytes from those marks and
// m_format, then replaces the file whole. m_format is set on load, read on every save, and takes
// the encoding actually written after a save that succeeds. Find, Replace and Next share m_search
// and m_lastWasReplace, so Next repeats the last kind of search. textControl() reaches whichever
// control exists, because m_edit is deleted once the compact control takes its place.
FileEditor::FileEditor(const QString& fileName, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_edit(new EditControl(this)), m_fileName(fileName)
{
    setFocusProxy(m_edit);
    connect(m_edit->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, &FileEditor::textChanged);
    connect(m_edit, &QPlainTextEdit::blockCountChanged, this, &FileEditor::lineCountChanged);
    // command() passes each of these ids to m_handlers, and each handler runs the matching member
    // function.
    m_handlers.set(cm::kFileSave, [this] { save(); });
    m_handlers.set(cm::kFileSaveAs, [this] { saveAs(); });
    m_handlers.set(cm::kEditFind, [this] { find(); });
    m_handlers.set(cm::kEditReplace, [this] { replace(); });
    m_handlers.set(cm::kEditFindNext, [this] { findNext(); });
}

namespace {

// Marks a line whose end is not the file's usual one. Only such lines carry
// a mark, so a file with one kind of line end costs nothing more.
class OtherLineEnd : public QTextBlockUserData {};

// There are two kinds of line end, so a marked line always has the end that is not the usual one.
LineEnd otherThan(LineEnd end) { return end == LineEnd::Lf ? LineEnd::CrLf : LineEnd::Lf; }

}  // namespace

void FileEditor::setUp()
{
    updateCaption();
    if (!m_fileName.isEmpty()) {
        // A Missing result skips both branches below and leaves an empty text under the name,
        // ready to become a new file.
        LoadedBytes loaded = readFileBytes(m_fileName);
        if (loaded.ok()) {
            try {
                showFile(std::move(loaded.bytes));
            } catch (const std::bad_alloc&) {
                // The check before reading estimates; should the control
                // still run short, what it got is let go and said so.
                if (m_compact)
                    m_compact->setBuffer(TextBuffer());
                else
                    m_edit->clear();
                // Turning the failure into Unreadable lets it take the same path below as a file
                // that could not be read.
                loaded.status = ReadStatus::Unreadable;
                loaded.error = QStringLiteral("there is not enough memory to edit it");
            }
        }
        if (loaded.status == ReadStatus::Unreadable) {
            // The editor still opens under the name, empty; the file itself
            // is not replaced by a save without a question.
            m_unreadFile = m_fileName;
            m_prompter.message(this, QStringLiteral("File error"),
                               QStringLiteral("Unable to read file \"%1\": %2. The editor starts empty, and saving "
                                              "asks before it replaces the file.")
                                   .arg(m_fileName, loaded.error));
        }
    }
    // setPlainText counts as an edit, so the freshly loaded text is marked unchanged here;
    // otherwise save() would write a file nobody changed.
    textControl().setUnmodified();
}

void FileEditor::showFile(std::string bytes)
{
    // For example, a 5 MiB file is over kOpenAtOnceBytes (4 MiB), so it goes to the compact
    // control.
    if (editorKindFor(qint64(bytes.size())) == EditorKind::Compact) {
        useCompactControl();
        TextBuffer buffer(std::move(bytes));
        // No lone-CR character is set because the compact control keeps the bytes as they are.
        m_format = {buffer.usualLineEnd(), buffer.encoding(), QChar()};
        m_compact->setBuffer(std::move(buffer));
        return;
    }
    // fromRawData does not copy, so `bytes` must stay alive until decodeText returns; it is freed
    // right after, so the raw bytes and the document are not both held.
    LoadedText loaded = decodeText(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    bytes = std::string();
    showText(loaded);
}

// Qt's editor goes, and the compact control takes its place with its look.
void FileEditor::useCompactControl()
{
    // The swap happens at most once; a second call keeps the compact control that already exists.
    if (m_compact) return;
    m_compact = new CompactEditControl(this);
    m_compact->setFont(m_edit->font());
    m_compact->setPalette(m_edit->palette());
    m_compact->setLineNumbersShown(m_edit->lineNumbersShown());
    m_compact->setGeometry(m_edit->geometry());
    connect(m_compact, &CompactEditControl::modificationChanged, this, &QWidget::setWindowModified);
    connect(m_compact, &CompactEditControl::textChanged, this, &FileEditor::textChanged);
    connect(m_compact, &CompactEditControl::lineCountChanged, this, &FileEditor::lineCountChanged);
    setFocusProxy(m_compact);
    // Focus has to be read before m_edit is deleted; from then on editControl() must not be used.
    const bool hadFocus = m_edit->hasFocus();
    delete m_edit;
    m_edit = nullptr;
    // A child widget created after its window is shown stays hidden until it is shown.
    m_compact->show();
    if (hadFocus) m_compact->setFocus();
}

QTextDocument* FileEditor::colouredDocument() { return m_edit ? m_edit->document() : nullptr; }

void FileEditor::showText(LoadedText& loaded)
{
    m_format = loaded.format;
    QTextDocument& document = *m_edit->document();
    // This compares a count of characters with a byte limit: a text of 2 million characters is
    // over 1 MiB and loses its colouring.
    if (loaded.text.size() > kColouredUpToBytes) {
        // Colouring lays out every line of a large text at once.
        for (QSyntaxHighlighter* colouring : document.findChildren<QSyntaxHighlighter*>())
            colouring->setDocument(nullptr);
    }
    m_edit->setPlainText(loaded.text);
    // The document now holds the text, so the decoded copy is released.
    loaded.text = QString();
    QTextBlock block = document.begin();
    int number = 0;
    // The walk only moves forward, so a single pass marks every line when the list is in
    // increasing order; a line number beyond the last block marks nothing.
    for (const int line : loaded.otherEnds) {
        while (block.isValid() && number < line) {
            block = block.next();
            ++number;
        }
        if (block.isValid()) block.setUserData(new OtherLineEnd);
    }
}

QString FileEditor::fileText() const
{
    // Unmarked lines get the usual end and marked lines the other one. With CR LF as the usual end
    // and only block 1 marked, the blocks a, b, c give "a\r\nb\nc".
    const QString usual = m_format.lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QString other = otherThan(m_format.lineEnd) == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    const QTextDocument& document = *m_edit->document();
    // The extra blockCount leaves room for the CR of each CR LF end.
    text.reserve(document.characterCount() + document.blockCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        text += block.text();
        // The last block gets no end, so a file ending in a line end comes back with it, because
        // that end leaves an empty last block.
        if (block.next().isValid()) text += dynamic_cast<OtherLineEnd*>(block.userData()) ? other : usual;
    }
    return text;
}

std::string FileEditor::textBytes() const
{
    if (m_compact) return m_compact->buffer().joinedLines();
    QString text;
    const QTextDocument& document = *m_edit->document();
    text.reserve(document.characterCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Every line is joined by LF here, whatever its mark says, so this text holds the line
        // breaks a program reading the file sees.
        if (block != document.begin()) text += u'\n';
        text += block.text();
    }
    return encodeFileText(text, m_format).toStdString();
}

QString FileEditor::caption() const { return m_fileName.isEmpty() ? QStringLiteral("(Untitled)") : m_fileName; }

bool FileEditor::isChanged() const { return textControl().isModified(); }

void FileEditor::setMarksUnsavedChanges(bool marks)
{
    m_marksUnsaved = marks;
    updateCaption();
}

// Qt shows a "[*]" in the title only while the window is marked modified, which the constructor
// ties to the document's modified flag.
void FileEditor::updateCaption() { setWindowTitle(m_marksUnsaved ? caption() + QStringLiteral("[*]") : caption()); }

bool FileEditor::command(int id) { return m_handlers.dispatch(id); }

bool FileEditor::save()
{
    // An unchanged text counts as saved and nothing is written.
    if (!isChanged()) return true;
    if (m_fileName.isEmpty()) return saveAs();
    return write();
}

bool FileEditor::saveAs()
{
    const std::optional<QString> name = m_prompter.saveFileName(this, m_fileName);
    // A cancelled dialog or an empty name writes nothing and reports failure.
    if (!name || name->isEmpty()) return false;
    m_fileName = *name;
    updateCaption();
    // The new name is kept even if the write below fails.
    emit fileNameChanged(m_fileName);
    return write();
}

bool FileEditor::write()
{
    // The question appears only when the target is the same file that failed to read and that file
    // still exists; a Save As to another name writes without asking.
    if (!m_unreadFile.isEmpty() && QFileInfo(m_unreadFile) == QFileInfo(m_fileName) && QFileInfo::exists(m_fileName)) {
        const Answer answer = m_prompter.question(
            this, QStringLiteral("File Changed"),
            QStringLiteral("File \"%1\" could not be read when it was opened, so this editor does not hold its "
                           "text. Replace the file with the editor's text?")
                .arg(m_fileName));
        if (answer != Answer::Yes) return false;
    }
    QString text;
    // `held` keeps the compact control's bytes alive, because fromRawData below does not copy
    // them.
    std::string held;
    QByteArray bytes;
    try {
        if (m_compact) {
            // The compact control holds the file's bytes: written as they are.
            held = m_compact->buffer().bytes();
            bytes = QByteArray::fromRawData(held.data(), qsizetype(held.size()));
        } else {
            text = fileText();
            bytes = encodeFileText(text, m_format);
        }
    } catch (const std::bad_alloc&) {
        m_prompter.message(this, QStringLiteral("File error"),
                           QStringLiteral("Unable to write file \"%1\": there is not enough memory to gather the "
                                          "text. Close other windows and save again.")
                               .arg(m_fileName));
        return false;
    }
    if (const std::optional<QString> why = writeFileReplacing(m_fileName, bytes)) {
        m_prompter.message(this, QStringLiteral("File error"),
                           QStringLiteral("Unable to write file \"%1\": %2.").arg(m_fileName, *why));
        return false;
    }
    // A Latin-1 file that had to become UTF-8 stays UTF-8, as it is on disk.
    m_format.encoding = m_compact ? m_compact->buffer().encoding() : encodingFor(text, m_format.encoding);
    // The file now holds the editor's text, so later saves no longer ask before replacing it.
    m_unreadFile.clear();
    textControl().setUnmodified();
    return true;
}

bool FileEditor::canClose()
{
    // Once approveClose() is called, m_closeApproved stays set, so every later close goes through
    // without asking.
    if (m_closeApproved || !isChanged()) return true;
    const QString text = m_fileName.isEmpty() ? QStringLiteral("Untitled file has changed. Save?")
                                              : QStringLiteral("File \"%1\" has changed.  Save?").arg(m_fileName);
    switch (m_prompter.question(this, QStringLiteral("File Changed"), text)) {
    case Answer::Yes:
        // If the save fails or is cancelled, false keeps the window open.
        return save();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void FileEditor::closeEvent(QCloseEvent* event)
{
    if (canClose())
        event->accept();
    else
        event->ignore();
}

void FileEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // One pixel beyond the client area on every side, so the control's border is not seen.
    textControl().widget().setGeometry(-1, -1, width() + 2, height() + 2);
}

void FileEditor::find()
{
    // A dialog that is cancelled or left with empty find text does nothing.
    if (m_prompter.search(this, m_search) && !m_search.findText.isEmpty()) {
        m_lastWasReplace = false;
        runSearch(SearchStep::FindOne);
    }
}

void FileEditor::replace()
{
    if (m_prompter.replace(this, m_search) && !m_search.findText.isEmpty()) {
        m_lastWasReplace = true;
        runSearch(SearchStep::Replace);
    }
}

void FileEditor::findNext()
{
    // Next with no search text yet opens the Find dialog instead.
    if (m_search.findText.isEmpty()) {
        find();
        return;
    }
    runSearch(m_lastWasReplace ? SearchStep::Replace : SearchStep::FindOne);
}

bool FileEditor::findFromCaret()
{
    return textControl().findNext(m_search.findText, m_search.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void FileEditor::reportNotFound()
{
    // Only the first 60 characters of the search text are shown, so a long search text does not
    // stretch the box.
    m_prompter.message(this, QStringLiteral("Find error"),
                       QStringLiteral("\"%1\" not found.").arg(m_search.findText.left(60)));
}

// Searches forward from the caret. Replace goes on through the text when All
// Occurrences is set, asking at each find when Prompt On Replace is set.
void FileEditor::runSearch(SearchStep step)
{
    bool foundAny = false;
    // Each search starts at the caret, and each found match moves the search on.
    while (findFromCaret()) {
        foundAny = true;
        if (step == SearchStep::FindOne) return;
        Answer answer = Answer::Yes;
        if (m_search.promptOnReplace) {
            answer =
                m_prompter.question(this, QStringLiteral("Search/Replace"), QStringLiteral("Replace this occurrence?"));
        }
        // Cancel ends the whole run without the not-found box.
        if (answer == Answer::Cancel) return;
        // The caret goes on after the new text, so a replacement holding
        // the search text is not found again.
        if (answer == Answer::Yes) textControl().insertText(m_search.replaceText);
        // Without All Occurrences, one find ends the run, whether it was replaced or skipped.
        if (!m_search.replaceAll) return;
    }
    // The not-found box appears only when the first search from the caret found nothing; a run
    // that found something ends quietly.
    if (!foundAny) reportNotFound();
}

bool confirmOpening(const QString& path, Prompter& prompter, QWidget* owner)
{
    // checkFileToEdit only inspects the file, so a pipe or device never blocks here.
    const OpenCheck check = checkFileToEdit(path);
    switch (check.verdict) {
    case OpenCheck::Verdict::New:
    case OpenCheck::Verdict::Open:
        return true;
    case OpenCheck::Verdict::Ask:
        return prompter.question(owner, QStringLiteral("Large file"), largeFileQuestion(path, check.size)) ==
               Answer::Yes;
    case OpenCheck::Verdict::Refuse:
        break;
    }
    // Only Refuse reaches this line, and check.why gives the box its reason.
    prompter.message(owner, QStringLiteral("File error"), check.why);
    return false;
}

}  // namespace orvex::owl
