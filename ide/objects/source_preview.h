// An object source's editor joined to a preview: the text as the file would
// hold it goes to the preview once typing pauses, and the preview's errors and
// warnings come back as marks in the editor. Knows the editor and the
// preview, nothing of the frame around them.
#pragma once

#include "ide/objects/object_preview.h"

#include "platform/owl/file_editor.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <string>

namespace orvex::ide::objects {

/// The editor's text as bytes, as the saved file would hold them (lines
/// joined by line feeds; a file that ends with a line end ends with an empty line).
std::string sourceSnapshot(const owl::FileEditor& editor);

/// Whether a file name names an object source (".3dd") or an object file
/// (".3d2", ".3ds"), in any case.
bool isObjectSourceName(const QString& fileName);
bool isObjectFileName(const QString& fileName);

class SourcePreview : public QObject {
    Q_OBJECT
public:
    /// Quiet time after the last change before the text is compiled again.
    static constexpr std::chrono::milliseconds kQuietTime{100};
    /// Longer texts are not compiled live: taking their bytes at every pause
    /// would hold up typing. Compile Objects still compiles them.
    static constexpr int kLiveCharacters = 8 * 1024 * 1024;

    /// A child of preview, so it goes with it; its marks go with it too.
    SourcePreview(owl::FileEditor& editor, ObjectPreview& preview);
    ~SourcePreview() override;

    /// Hands the text as it stands to the preview now.
    void refresh();

signals:
    /// After each compile: the text for a status line, the first error at
    /// its place or the object's account.
    void statusChanged(const QString& text);

private:
    void compiled();

    QPointer<owl::FileEditor> m_editor;
    ObjectPreview& m_preview;
    QTimer m_quiet;
    QString m_lastStatus;
};

}  // namespace orvex::ide::objects
