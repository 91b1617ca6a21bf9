// The frame's side of object sources and object files: the frame makes one
// and calls it when Animate or Compile Objects reaches an object source's
// editor, when such an editor is activated or goes, and when an object file
// is opened. The parts in ide/objects know nothing of the frame.
#pragma once

#include "ide/objects/object_preview.h"
#include "ide/script_editor.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace orvex::ide {

class OrmiFrame;

class FrameObjects : public QObject {
    Q_OBJECT
public:
    /// Made by the frame, which owns it; it lives as long as the frame does.
    explicit FrameObjects(OrmiFrame& frame);
    /// A Compile Objects still running is cancelled if it has not begun to
    /// write, and waited for.
    ~FrameObjects() override;

    /// Opens the preview of the editor's object source beside it, or raises
    /// the one it has. The preview follows the text and marks its errors.
    objects::ObjectPreview* preview(ScriptEditor& editor);
    /// The editor's open preview, or null.
    objects::ObjectPreview* previewOf(ScriptEditor& editor) const;
    /// Writes the object files of the editor's text beside its file, as orx
    /// would, and says what was written or where the source is wrong. The
    /// compile runs on a worker: first a check of the text, which a newer
    /// Compile Objects or the editor's closing cancels, then the writing,
    /// which is never cut off halfway.
    void compileObjects(ScriptEditor& editor);
    /// Whether a Compile Objects is on its way.
    bool isCompiling() const { return m_compiling != nullptr; }
    /// A read-only view of an object file in a window of its own.
    objects::ObjectPreview* showObjectFile(const QString& fileName);

    /// What happens to an object source's editor: its preview follows.
    void editorActivated(ScriptEditor& editor);
    /// The preview reads the editor's text: it goes while the editor is whole.
    void editorClosing(ScriptEditor& editor);
    /// The editor took another name (Save As): its colours follow the kind
    /// of file it now edits, and its preview goes if it no longer edits an
    /// object source.
    void editorRenamed(ScriptEditor& editor);

signals:
    /// Text for the status line: the place of an error, or what was written.
    void statusText(const QString& text);
    /// A Compile Objects has ended, reported or cancelled.
    void compileEnded();

private:
    struct CompileRun;
    void finishCompile(const std::shared_ptr<CompileRun>& run);

    OrmiFrame& m_frame;
    QThreadPool m_compiler;
    std::shared_ptr<CompileRun> m_compiling;
};

}  // namespace orvex::ide
