// The Move, Rotate and Scale dialogs over the shared records.
#include "ide/tools/insertion_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace orvex::ide {
namespace {

// findChildren searches all descendants, so labels anywhere inside the dialog are found.
QStringList labelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

TEST(InsertionDialog, ControlsTextsAndFirstValues)
{
    // Fresh records, so each dialog shows the first values of its kind.
    InsertionRecords records;
    // Each row: kind, caption, the two label texts, the id of the axis checked at first, the first
    // value and the text inserted on Ok; the inserted text shows the checked axis, 101 as x and
    // 103 as z.
    const struct {
        InsertionKind kind;
        const char* caption;
        const char* label;
        const char* prompt;
        int checkedId;
        const char* value;
        const char* inserted;
    } kCases[] = {
        {InsertionKind::Move, "Translate (Move)", "Move By :", "Enter Translate Axis and Coordinates", 101, "0.0",
         " mx0.0 "},
        {InsertionKind::Rotate, "Rotate", "Rotate By :", "Enter Rotate Axis and Degrees", 103, "0.0", " rz0.0 "},
        {InsertionKind::Scale, "Scale", "Scale By :", "Enter Scale Axis and Coordinates", 101, "1.0", " sx1.0 "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.caption);
        InsertionDialog dialog(c.kind, records.of(c.kind), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(labelTexts(dialog).contains(QString::fromLatin1(c.label)));
        EXPECT_TRUE(labelTexts(dialog).contains(QString::fromLatin1(c.prompt)));
        // Exactly one axis button is checked, and each button's object name is its id as a number,
        // as the value field's is 104.
        for (int id = InsertionDialog::kXAxisId; id <= InsertionDialog::kZAxisId; ++id) {
            ASSERT_NE(dialog.axisButton(id), nullptr);
            EXPECT_EQ(dialog.axisButton(id)->isChecked(), id == c.checkedId) << id;
            EXPECT_EQ(dialog.findChild<QRadioButton*>(QString::number(id)), dialog.axisButton(id));
        }
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("104")), dialog.valueField());
        EXPECT_EQ(dialog.valueField()->text(), QString::fromLatin1(c.value));
        QStringList buttons;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
        EXPECT_TRUE(buttons.contains(QStringLiteral("&Ok")) && buttons.contains(QStringLiteral("&Cancel")));
        // insertion is read after accept, from the untouched first values.
        dialog.accept();
        EXPECT_EQ(dialog.insertion(), QString::fromLatin1(c.inserted));
    }
}

// The value field has the focus with its text selected, so a value typed
// at once replaces the old one and Enter inserts it.
TEST(InsertionDialog, ValueTypedAtOnceIsTheOneInserted)
{
    InsertionRecords records;
    const struct {
        InsertionKind kind;
        const char* inserted;
    } kCases[] = {
        {InsertionKind::Move, " mx12.5 "},
        {InsertionKind::Rotate, " rz12.5 "},
        {InsertionKind::Scale, " sx12.5 "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.inserted);
        InsertionDialog dialog(c.kind, records.of(c.kind), nullptr);
        // Shown and made active first: keyboard focus only goes to a widget of the active window.
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), dialog.valueField());
        // The first value is selected, so typing 12.5 replaces it instead of adding to it, and the
        // insertion holds just 12.5.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.5"));
        // Return in the value field accepts the dialog, as Ok does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialog.insertion(), QString::fromLatin1(c.inserted));
    }
}

TEST(InsertionDialog, OkKeepsTheChoiceForTheNextOpening)
{
    InsertionRecords records;
    {
        // The first dialog lives in its own block and is gone before the second opens, so only
        // records.move carries the choice over.
        InsertionDialog dialog(InsertionKind::Move, records.move, nullptr);
        dialog.axisButton(InsertionDialog::kZAxisId)->setChecked(true);
        dialog.valueField()->setText(QStringLiteral("5"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The value goes in as typed: 5 stays 5, with no .0 added.
        EXPECT_EQ(dialog.insertion(), QStringLiteral(" mz5 "));
    }
    InsertionDialog again(InsertionKind::Move, records.move, nullptr);
    EXPECT_TRUE(again.axisButton(InsertionDialog::kZAxisId)->isChecked());
    EXPECT_FALSE(again.axisButton(InsertionDialog::kXAxisId)->isChecked());
    EXPECT_EQ(again.valueField()->text(), QStringLiteral("5"));
    // insertionText builds the text from a record without a dialog; the untouched scale record
    // still gives its first value.
    EXPECT_EQ(insertionText(InsertionKind::Scale, records.scale), QStringLiteral(" sx1.0 "))
        << "other records untouched";
}

TEST(InsertionDialog, CancelKeepsTheRecord)
{
    InsertionRecords records;
    InsertionDialog dialog(InsertionKind::Rotate, records.rotate, nullptr);
    dialog.axisButton(InsertionDialog::kYAxisId)->setChecked(true);
    dialog.valueField()->setText(QStringLiteral("90"));
    // reject leaves records.rotate as it was, so the Y axis and 90 are lost and the next dialog
    // shows Z and 0.0 again.
    dialog.reject();
    InsertionDialog again(InsertionKind::Rotate, records.rotate, nullptr);
    EXPECT_TRUE(again.axisButton(InsertionDialog::kZAxisId)->isChecked());
    EXPECT_EQ(again.valueField()->text(), QStringLiteral("0.0"));
    again.accept();
    EXPECT_EQ(again.insertion(), QStringLiteral(" rz0.0 "));
}

TEST(InsertionDialog, ValueTakesAtMostFifteenCharacters)
{
    InsertionRecords records;
    InsertionDialog dialog(InsertionKind::Scale, records.scale, nullptr);
    dialog.valueField()->clear();
    // Twenty characters are typed into the emptied field; only the first fifteen are kept, in the
    // record as in the inserted text.
    QTest::keyClicks(dialog.valueField(), QStringLiteral("12345678901234567890"));
    dialog.accept();
    EXPECT_EQ(records.scale.value, QStringLiteral("123456789012345"));
    EXPECT_EQ(dialog.insertion(), QStringLiteral(" sx123456789012345 "));
}

}  // namespace
}  // namespace orvex::ide
