// The prompts of a running program, made from Qt's own dialogs.
#include "platform/owl/prompter.h"

#include "platform/owl/font_faces.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace orvex::owl {

void QtPrompter::message(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

Answer QtPrompter::question(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

namespace {

bool isPattern(const QString& name) { return name.contains('*') || name.contains('?'); }

// Patterns match names in any case, as file names did where scripts come from.
// A pattern also stands in the name field, selected, as it did there: typing
// a name replaces it, and Open on a pattern only filters the list.
void startOn(QFileDialog& dialog, const QString& start)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (isPattern(start)) {
        dialog.setNameFilters({start, QStringLiteral("*")});
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(start);
            name->selectAll();
        }
    } else if (!start.isEmpty()) {
        dialog.selectFile(start);
    }
}

std::optional<QString> chosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtPrompter::openFileName(QWidget* owner, const QString& start)
{
    QFileDialog dialog(owner, QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    startOn(dialog, start);
    return chosenFile(dialog);
}

std::optional<QString> QtPrompter::saveFileName(QWidget* owner, const QString& start)
{
    QFileDialog dialog(owner, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    startOn(dialog, start);
    return chosenFile(dialog);
}

namespace {

// The family's face nearest in weight and slant to `wish`, at the wish's size.
QFont nearestFace(const QString& family, const QFont& wish)
{
    std::vector<FontFace> faces;
    // The database's own italic() answers false for an oblique face; the
    // face's font says how it is slanted.
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont face = QFontDatabase::font(family, style, 12);
        faces.push_back({style, face.weight(), face.style() != QFont::StyleNormal});
    }
    const QString style = closestFace(faces, wish.weight(), wish.italic());
    if (style.isEmpty()) return wish;
    QFont face = QFontDatabase::font(family, style, wish.pointSize() > 0 ? wish.pointSize() : 12);
    face.setFamily(family);
    return face;
}

// The dialog picks a family's face by name and, when the name is not there
// (a family whose upright face is "Book"), takes the first in its list, often
// a slanted one. It is turned to the face that looks like the one chosen
// before: a new family keeps the weight and slant.
void keepFaceAcrossFamilies(QFontDialog& dialog, const QFont& start)
{
    auto wish = std::make_shared<QFont>(start);
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog, [&dialog, wish](const QFont& shown) {
        if (shown.family() == wish->family()) {
            *wish = shown;
            return;
        }
        const QFont face = nearestFace(shown.family(), QFont(*wish));
        wish->setFamily(shown.family());
        wish->setPointSize(shown.pointSize() > 0 ? shown.pointSize() : wish->pointSize());
        if (face.styleName() == shown.styleName()) {
            *wish = shown;
            return;
        }
        // Not from inside the dialog's own update of its lists.
        QMetaObject::invokeMethod(
            &dialog, [&dialog, face] { dialog.setCurrentFont(face); }, Qt::QueuedConnection);
    });
}

}  // namespace

std::optional<QFont> QtPrompter::font(QWidget* owner, const QFont& start)
{
    QFontDialog dialog(nearestFace(start.family(), start), owner);
    dialog.setWindowTitle(QStringLiteral("Font"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // The dialog offers no effects: the font is all that is chosen here. The
    // sample shares the effects' row and keeps its height, or it shows nothing.
    QGroupBox* sample = nullptr;
    int rowHeight = 0;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (group->title().contains(QStringLiteral("Effects"), Qt::CaseInsensitive)) {
            rowHeight = group->sizeHint().height();
            group->hide();
        } else if (group->title().contains(QStringLiteral("Sample"), Qt::CaseInsensitive)) {
            sample = group;
        }
    }
    if (sample != nullptr) sample->setMinimumHeight(rowHeight);
    keepFaceAcrossFamilies(dialog, dialog.currentFont());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The chosen face is handed back as weight and slant, not by its name: a
    // named face would overrule the bold that the editor's colouring asks of
    // single characters.
    QFont chosen = dialog.selectedFont();
    chosen.setStyleName(QString());
    return chosen;
}

std::optional<QColor> QtPrompter::colour(QWidget* owner, const QColor& start)
{
    const QColor chosen =
        QColorDialog::getColor(start, owner, QStringLiteral("Color"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

namespace {

enum class SearchKind { Find, Replace };

// The two search dialogs differ only in the replacement field and its options.
bool runSearchDialog(QWidget* owner, SearchRecord& record, SearchKind kind)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(kind == SearchKind::Find ? QStringLiteral("Search") : QStringLiteral("Replace"));
    auto* fields = new QFormLayout;
    auto* findEdit = new QLineEdit(record.findText);
    fields->addRow(QStringLiteral("&Text to find:"), findEdit);
    QLineEdit* replaceEdit = nullptr;
    if (kind == SearchKind::Replace) {
        replaceEdit = new QLineEdit(record.replaceText);
        fields->addRow(QStringLiteral("&New text:"), replaceEdit);
    }
    auto* caseBox = new QCheckBox(QStringLiteral("Case Sensitive"));
    caseBox->setChecked(record.caseSensitive);
    fields->addRow(caseBox);
    QCheckBox* allBox = nullptr;
    QCheckBox* promptBox = nullptr;
    if (kind == SearchKind::Replace) {
        allBox = new QCheckBox(QStringLiteral("All Occurrences"));
        allBox->setChecked(record.replaceAll);
        promptBox = new QCheckBox(QStringLiteral("Prompt On Replace"));
        promptBox->setChecked(record.promptOnReplace);
        fields->addRow(allBox);
        fields->addRow(promptBox);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    record.findText = findEdit->text();
    record.caseSensitive = caseBox->isChecked();
    if (kind == SearchKind::Replace) {
        record.replaceText = replaceEdit->text();
        record.replaceAll = allBox->isChecked();
        record.promptOnReplace = promptBox->isChecked();
    }
    return true;
}

}  // namespace

bool QtPrompter::search(QWidget* owner, SearchRecord& record)
{
    return runSearchDialog(owner, record, SearchKind::Find);
}

bool QtPrompter::replace(QWidget* owner, SearchRecord& record)
{
    return runSearchDialog(owner, record, SearchKind::Replace);
}

}  // namespace orvex::owl
