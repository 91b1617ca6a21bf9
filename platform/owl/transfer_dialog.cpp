// Moving a transfer record in and out of its dialog's controls.
#include "platform/owl/transfer_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace orvex::owl {

// Each binding keeps raw pointers, so the button and the state must outlive every later transferIn
// or transferOut call.
void TransferDialog::bindCheck(QAbstractButton* button, std::int16_t* state) { m_checks.push_back({button, state}); }

void TransferDialog::bindText(QLineEdit* edit, QString* text, int size)
{
    // A size of 80 allows 79 characters; a size of 0 or less gives a limit of 0 rather than a
    // negative one.
    edit->setMaxLength(qMax(0, size - 1));
    m_texts.push_back({edit, text, size});
}

void TransferDialog::transferIn()
{
    for (const CheckBinding& binding : m_checks) binding.button->setChecked(*binding.state != 0);
    // The text is cut to size - 1 here too, so the field shows exactly what the record can keep.
    for (const TextBinding& binding : m_texts) binding.edit->setText(binding.text->left(qMax(0, binding.size - 1)));
}

void TransferDialog::transferOut()
{
    // Any nonzero state shows as checked, but writing back gives only 1 or 0, so a state of 5
    // returns as 1.
    for (const CheckBinding& binding : m_checks) *binding.state = binding.button->isChecked() ? 1 : 0;
    for (const TextBinding& binding : m_texts) *binding.text = binding.edit->text().left(qMax(0, binding.size - 1));
}

int TransferDialog::execute()
{
    transferIn();
    const int result = exec();
    // Only OK writes back, so Cancel leaves every bound field as it was before the dialog opened.
    if (result == QDialog::Accepted) transferOut();
    return result;
}

}  // namespace orvex::owl
