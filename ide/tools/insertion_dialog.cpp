// The insertion dialogs' controls.
#include "insertion_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex::ide {
namespace {

struct DialogTexts {
    const char* caption;
    const char* label;
    const char* prompt;
};

DialogTexts textsOf(InsertionKind kind)
{
    switch (kind) {
    case InsertionKind::Move:
        return {"Translate (Move)", "Move By :", "Enter Translate Axis and Coordinates"};
    case InsertionKind::Rotate:
        return {"Rotate", "Rotate By :", "Enter Rotate Axis and Degrees"};
    case InsertionKind::Scale:
        return {"Scale", "Scale By :", "Enter Scale Axis and Coordinates"};
    }
    return {"", "", ""};
}

}  // namespace

InsertionDialog::InsertionDialog(InsertionKind kind, InsertionRecord& record, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_record(record)
{
    // Every label the dialog shows comes from this one triple, picked by kind.
    const DialogTexts texts = textsOf(kind);
    setWindowTitle(QString::fromLatin1(texts.caption));

    auto* axes = new QGroupBox(this);
    auto* axesLayout = new QVBoxLayout(axes);
    const char* axisNames[] = {"X Axis", "Y Axis", "Z Axis"};
    // The radio buttons are auto-exclusive, so when the record has several flags set, the last one
    // checked is the one left on; when none is set, no button starts checked.
    const bool states[] = {record.x, record.y, record.z};
    for (int i = 0; i < 3; ++i) {
        m_axes[i] = new QRadioButton(QString::fromLatin1(axisNames[i]), axes);
        // Each control's object name is its resource id as text, 101 to 103 here and 104 for the
        // value field, so a control can be looked up by id.
        m_axes[i]->setObjectName(QString::number(kXAxisId + i));
        m_axes[i]->setChecked(states[i]);
        axesLayout->addWidget(m_axes[i]);
    }

    auto* valueBox = new QGroupBox(this);
    auto* valueLayout = new QVBoxLayout(valueBox);
    auto* label = new QLabel(QString::fromLatin1(texts.label), valueBox);
    m_value = new QLineEdit(record.value, valueBox);
    m_value->setObjectName(QString::number(kValueId));
    // A value longer than 15 characters coming from the record is cut to fit.
    m_value->setMaxLength(kInsertionValueLength);
    label->setBuddy(m_value);
    valueLayout->addWidget(label);
    valueLayout->addWidget(m_value);

    auto* promptBox = new QGroupBox(this);
    auto* promptLayout = new QVBoxLayout(promptBox);
    promptLayout->addWidget(new QLabel(QString::fromLatin1(texts.prompt), promptBox));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // Being the default button, OK is what Enter triggers.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(axes);
    layout->addWidget(valueBox);
    layout->addWidget(promptBox);
    layout->addWidget(buttons);

    // A value typed at once replaces the old one, and Enter inserts it.
    m_value->selectAll();
    m_value->setFocus();
}

QRadioButton* InsertionDialog::axisButton(int id) const
{
    // Any id outside 101 to 103 gives null, kValueId among them.
    if (id < kXAxisId || id > kZAxisId) return nullptr;
    return m_axes[id - kXAxisId];
}

void InsertionDialog::accept()
{
    // The record is the shared one held by reference, so only OK changes it; Cancel goes through
    // reject and leaves it untouched.
    m_record.x = m_axes[0]->isChecked();
    m_record.y = m_axes[1]->isChecked();
    m_record.z = m_axes[2]->isChecked();
    m_record.value = m_value->text();
    // The base accept runs after the record is written, so insertion() already reads the new axis
    // and value.
    QDialog::accept();
}

}  // namespace orvex::ide
