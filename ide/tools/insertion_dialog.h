// The Move, Rotate and Scale dialogs: an axis and a value for the command the
// editor inserts, shown from and written back to the kind's record.
#pragma once

#include "insertion.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace orvex::ide {

class InsertionDialog : public QDialog {
    Q_OBJECT
public:
    /// Control ids of the dialog resources, kept as the controls' object names.
    static constexpr int kXAxisId = 101;
    static constexpr int kYAxisId = 102;
    static constexpr int kZAxisId = 103;
    static constexpr int kValueId = 104;

    /// The controls start from record; OK writes them back to it, Cancel
    /// leaves it as it was.
    InsertionDialog(InsertionKind kind, InsertionRecord& record, QWidget* parent);

    QRadioButton* axisButton(int id) const;
    QLineEdit* valueField() const { return m_value; }

    /// The text to insert after OK, from the record as OK left it.
    QString insertion() const { return insertionText(m_kind, m_record); }

    void accept() override;

private:
    InsertionKind m_kind;
    InsertionRecord& m_record;
    QRadioButton* m_axes[3] = {};
    QLineEdit* m_value = nullptr;
};

}  // namespace orvex::ide
