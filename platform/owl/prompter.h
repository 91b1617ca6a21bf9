// Every question the framework and the IDE put to the user goes through one
// small interface, so tests answer them from a script instead of a modal loop.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace orvex::owl {

enum class Answer { Yes, No, Cancel };

/// What the search dialogs show and hand back: the fields of "Search"
/// and, for "Replace", the replacement and its two options.
struct SearchRecord {
    QString findText;
    QString replaceText;
    bool caseSensitive = false;
    bool replaceAll = false;
    bool promptOnReplace = true;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    /// A message box with the exclamation icon and an OK button.
    virtual void message(QWidget* owner, const QString& caption, const QString& text) = 0;
    /// A question with the buttons Yes, No and Cancel.
    virtual Answer question(QWidget* owner, const QString& caption, const QString& text) = 0;
    /// The file-open dialog; `start` is what the name field shows first and may
    /// be a pattern such as "*.M3D". No value on Cancel.
    virtual std::optional<QString> openFileName(QWidget* owner, const QString& start) = 0;
    /// The file-save dialog starting on the current name. No value on Cancel.
    virtual std::optional<QString> saveFileName(QWidget* owner, const QString& start) = 0;
    /// The font dialog, without colour or effects. No value on Cancel.
    virtual std::optional<QFont> font(QWidget* owner, const QFont& start) = 0;
    /// The colour dialog, opened on `start`, with the program-wide custom colours.
    virtual std::optional<QColor> colour(QWidget* owner, const QColor& start) = 0;
    /// The "Search" dialog over `record`; false on Cancel, leaving it unchanged.
    virtual bool search(QWidget* owner, SearchRecord& record) = 0;
    /// The "Replace" dialog over `record`; false on Cancel, leaving it unchanged.
    virtual bool replace(QWidget* owner, SearchRecord& record) = 0;
};

/// The prompter of a running program: Qt's own dialogs, never the desktop's native ones.
class QtPrompter : public Prompter {
public:
    void message(QWidget* owner, const QString& caption, const QString& text) override;
    Answer question(QWidget* owner, const QString& caption, const QString& text) override;
    std::optional<QString> openFileName(QWidget* owner, const QString& start) override;
    std::optional<QString> saveFileName(QWidget* owner, const QString& start) override;
    std::optional<QFont> font(QWidget* owner, const QFont& start) override;
    std::optional<QColor> colour(QWidget* owner, const QColor& start) override;
    bool search(QWidget* owner, SearchRecord& record) override;
    bool replace(QWidget* owner, SearchRecord& record) override;
};

}  // namespace orvex::owl
