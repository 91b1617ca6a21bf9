// Modal dialogs with a transfer record: controls bound to fields that are
// shown when the dialog opens and read back only when OK closes it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QAbstractButton;
class QLineEdit;

namespace orvex::owl {

class TransferDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    /// A radio button or check box bound to a 16-bit state: 1 checked, 0 not.
    void bindCheck(QAbstractButton* button, std::int16_t* state);
    /// An edit field bound to a text of `size` characters with its
    /// terminating zero, so at most size - 1 can be typed.
    void bindText(QLineEdit* edit, QString* text, int size);

    /// Shows the record, runs the dialog, and on OK copies the controls back.
    /// Returns QDialog::Accepted or QDialog::Rejected.
    int execute();
    void transferIn();
    void transferOut();

private:
    struct CheckBinding {
        QAbstractButton* button;
        std::int16_t* state;
    };
    struct TextBinding {
        QLineEdit* edit;
        QString* text;
        int size;
    };
    std::vector<CheckBinding> m_checks;
    std::vector<TextBinding> m_texts;
};

}  // namespace orvex::owl
