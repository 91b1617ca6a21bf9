// The compact edit control of large files on Qt's offscreen platform: keys,
// mouse, clipboard, Undo and the changed flag, scrolling, the mark and the
// marks that keep to their lines, and what is painted.
#include "platform/owl/compact_edit_control.h"

#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace orvex::owl;

namespace {

// One table row's input is a list of key clicks with their modifiers, followed by text typed after
// them.
struct Keys {
    QList<std::pair<int, Qt::KeyboardModifiers>> keys;
    QString typed;  // typed after the keys, '\n' as Enter
};

// Builds a Keys from a braced list of key and modifier pairs so the table rows stay short. The
// typed text defaults to empty.
Keys keys(std::initializer_list<std::pair<int, Qt::KeyboardModifiers>> list, const QString& typed = {})
{
    return {QList<std::pair<int, Qt::KeyboardModifiers>>(list), typed};
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kControl = Qt::ControlModifier;

}  // namespace

// These declarations let Keys and TextPlace be QTest data columns that QFETCH can read back.
Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(TextPlace)

class CompactEditControlTest : public QObject {
    Q_OBJECT

    // A shown control over `bytes`, the caret at `caret`.
    static std::unique_ptr<CompactEditControl> control(const std::string& bytes, TextPlace caret = {})
    {
        auto edit = std::make_unique<CompactEditControl>();
        // A monospace face at a fixed pixel size keeps the layout independent of the system's
        // default font.
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(14);
        edit->setFont(font);
        // A 400 by 200 view is smaller than the thousand-line and 300-column texts below, so those
        // texts have room to scroll both ways.
        edit->resize(400, 200);
        edit->setBuffer(TextBuffer(bytes));
        edit->show();
        edit->moveCaret(caret);
        return edit;
    }

    // Sends every key in keys.keys first, then the typed text. Each '\n' becomes a Return between
    // the pieces, so "X\nY" is X, Return, Y, and "c\n" ends with a Return.
    static void press(CompactEditControl& edit, const Keys& keys)
    {
        for (const auto& [key, modifiers] : keys.keys) QTest::keyClick(&edit, Qt::Key(key), modifiers);
        const QStringList lines = keys.typed.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(&edit, Qt::Key_Return);
            // An empty piece, such as the one after a trailing '\n', sends no characters, only the
            // Return before it.
            if (!lines[i].isEmpty()) QTest::keyClicks(&edit, lines[i]);
        }
    }

private slots:
    // Each row gives the bytes before, the caret as line and column, the keys, and the bytes and
    // caret expected afterwards.
    void keysEditAndMoveTheCaret_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<TextPlace>("caret");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<TextPlace>("caretAfter");
        // clang-format off
        QTest::newRow("typing and Enter in a CR LF file") << QByteArray("ab\r\ncd\r\n") << TextPlace{0, 1}
            << keys({}, "X\nY") << QByteArray("aX\r\nYb\r\ncd\r\n") << TextPlace{1, 1};
        QTest::newRow("Backspace at a line start joins a CR LF line") << QByteArray("ab\r\ncd\n") << TextPlace{1, 0}
            << keys({{Qt::Key_Backspace, kNone}}) << QByteArray("abcd\n") << TextPlace{0, 2};
        QTest::newRow("Delete at a line end joins") << QByteArray("ab\ncd") << TextPlace{0, 0}
            << keys({{Qt::Key_End, kNone}, {Qt::Key_Delete, kNone}}) << QByteArray("abcd") << TextPlace{0, 2};
        // Two Shift+Right clicks from column 1 select "bc". Typing "-" replaces the selection and
        // leaves the caret after the dash, at column 2.
        QTest::newRow("Shift selects, typing replaces") << QByteArray("abcd") << TextPlace{0, 1}
            << keys({{Qt::Key_Right, kShift}, {Qt::Key_Right, kShift}}, "-") << QByteArray("a-d") << TextPlace{0, 2};
        // Shift+Down from {0,1} selects "b\nc" up to {1,1}, and Backspace deletes the selection,
        // line end included.
        QTest::newRow("Shift+Down selects over a line end") << QByteArray("ab\ncd\nef") << TextPlace{0, 1}
            << keys({{Qt::Key_Down, kShift}, {Qt::Key_Backspace, kNone}}) << QByteArray("ad\nef") << TextPlace{0, 1};
        QTest::newRow("Ctrl+End and Ctrl+Home") << QByteArray("ab\ncd") << TextPlace{0, 1}
            << keys({{Qt::Key_End, kControl}}, "!") << QByteArray("ab\ncd!") << TextPlace{1, 3};
        QTest::newRow("Ctrl+Home") << QByteArray("ab\ncd") << TextPlace{1, 1}
            << keys({{Qt::Key_Home, kControl}}, "!") << QByteArray("!ab\ncd") << TextPlace{0, 1};
        // The caret passes through "x", where it can stand no further than column 1, and returns
        // to column 3 on the third line. The "!" then moves it to column 4.
        QTest::newRow("Up and Down keep the column past a short line") << QByteArray("abcd\nx\nabcd") << TextPlace{0, 3}
            << keys({{Qt::Key_Down, kNone}, {Qt::Key_Down, kNone}}, "!") << QByteArray("abcd\nx\nabc!d") << TextPlace{2, 4};
        // Left from {1,0} steps over the CR LF pair in one move to {0,2}. Typing "!" moves it to
        // column 3.
        QTest::newRow("Left at a line start goes to the line before") << QByteArray("ab\r\ncd") << TextPlace{1, 0}
            << keys({{Qt::Key_Left, kNone}}, "!") << QByteArray("ab!\r\ncd") << TextPlace{0, 3};
        QTest::newRow("Tab is a character") << QByteArray("ab") << TextPlace{0, 1}
            << keys({{Qt::Key_Tab, kNone}}) << QByteArray("a\tb") << TextPlace{0, 2};
        // Columns count UTF-16 units. One Right passes the whole character and lands on column 2,
        // and Delete then removes only the b.
        QTest::newRow("one key over a character beyond the basic plane") << QByteArray("\xf0\x9f\x98\x80" "b") << TextPlace{0, 0}
            << keys({{Qt::Key_Right, kNone}, {Qt::Key_Delete, kNone}}) << QByteArray("\xf0\x9f\x98\x80") << TextPlace{0, 2};
        QTest::newRow("Backspace takes a whole character beyond the basic plane") << QByteArray("a\xf0\x9f\x98\x80") << TextPlace{0, 3}
            << keys({{Qt::Key_Backspace, kNone}}) << QByteArray("a") << TextPlace{0, 1};
        // Ctrl+Right stops at the start of the next word, column 3. Ctrl+Shift+Right then selects
        // "lcube " up to the start of P, so Delete leaves "E1 P".
        QTest::newRow("Ctrl+Right goes by words") << QByteArray("E1 lcube P") << TextPlace{0, 0}
            << keys({{Qt::Key_Right, kControl}, {Qt::Key_Right, kControl | kShift}, {Qt::Key_Delete, kNone}})
            << QByteArray("E1 P") << TextPlace{0, 3};
        QTest::newRow("lone CRs stay through edits beside them") << QByteArray("a\rb\r\n") << TextPlace{0, 3}
            << keys({{Qt::Key_Backspace, kNone}}, "c\n") << QByteArray("a\rc\r\n\r\n") << TextPlace{1, 0};
        // clang-format on
    }
    void keysEditAndMoveTheCaret()
    {
        QFETCH(QByteArray, before);
        QFETCH(TextPlace, caret);
        QFETCH(Keys, keys);
        auto edit = control(before.toStdString(), caret);
        press(*edit, keys);
        QFETCH(QByteArray, after);
        // Comparing raw bytes checks the line ends and lone CRs, not just the visible text.
        QCOMPARE(QByteArray::fromStdString(edit->buffer().bytes()), after);
        QFETCH(TextPlace, caretAfter);
        QCOMPARE(edit->caret().line, caretAfter.line);
        QCOMPARE(edit->caret().column, caretAfter.column);
    }

    void undoAndTheChangedFlag()
    {
        auto edit = control("P\n", {0, 1});
        // The spies count emissions, and each recorded argument list is read with at(i).at(0).
        QSignalSpy changed(edit.get(), &CompactEditControl::modificationChanged);
        QSignalSpy lines(edit.get(), &CompactEditControl::lineCountChanged);
        QTest::keyClicks(edit.get(), "abc");
        QTest::keyClick(edit.get(), Qt::Key_Return);
        // The flag signal fires only on the first change, with true. The line count changes once,
        // at the Return.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(lines.count(), 1);
        // This Ctrl+Z takes back only the Return, so "Pabc\n" remains with the file's own final
        // line end.
        QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->buffer().bytes(), std::string("Pabc\n"));
        // The typed word goes in one step, and the text is as read again.
        QVERIFY(edit->command(cm::kEditUndo));
        QCOMPARE(edit->buffer().bytes(), std::string("P\n"));
        // Undoing back to the text as read clears the changed flag, which is the second
        // modificationChanged emission. The caret returns to column 1, where typing began.
        QVERIFY(!edit->isModified());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(edit->caret().column, 1);
        // Ctrl+Shift+Z redoes the typed word as one step.
        QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->buffer().bytes(), std::string("Pabc\n"));
    }

    void editCommandsAndTheClipboard()
    {
        // The second line holds a lone CR, so "x\ry" is one line of three columns.
        auto edit = control("WP BP\nx\ry\n", {0, 0});
        QVERIFY(edit->command(cm::kEditDelete));
        QCOMPARE(edit->buffer().bytes(), std::string("WP BP\nx\ry\n"));  // no selection: nothing deleted
        // The selection runs from after "WP " to after y. It spans "BP", the LF, and the whole
        // second line with its lone CR.
        edit->select({0, 3}, {1, 3});
        QVERIFY(edit->command(cm::kEditCopy));
        // Copy puts the selection on the clipboard as text, with the LF and the lone CR kept.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("BP\nx\ry"));
        QVERIFY(edit->command(cm::kEditCut));
        QCOMPARE(edit->buffer().bytes(), std::string("WP \n"));
        edit->moveCaret({0, 0});
        QVERIFY(edit->command(cm::kEditPaste));
        // The lone CR comes back a CR, the line end takes the file's end.
        QCOMPARE(edit->buffer().bytes(), std::string("BP\nx\ryWP \n"));
        // Clear with no selection empties the whole buffer, and one Undo brings all of it back.
        QVERIFY(edit->command(cm::kEditClear));
        QCOMPARE(edit->buffer().bytes(), std::string());
        QVERIFY(edit->command(cm::kEditUndo));
        QCOMPARE(edit->buffer().bytes(), std::string("BP\nx\ryWP \n"));
        // A command the control does not handle, such as File Save, returns false.
        QVERIFY(!edit->command(cm::kFileSave));
    }

    void mouseSelects()
    {
        auto edit = control("E1 lcube\n>35 WP <\n", {0, 0});
        // One pixel right of the place and half a line down falls inside that place's character
        // cell rather than on its border.
        const auto middleOf = [&](TextPlace place) {
            return edit->pointOf(place) + QPoint(1, edit->fontMetrics().height() / 2);
        };
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, middleOf({1, 4}));
        QCOMPARE(edit->caret(), (TextPlace{1, 4}));
        // Press at {0,1} and release at {1,2} select between the two places. The move is built by
        // hand so that its buttons carry the held left button.
        QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, middleOf({0, 1}));
        QMouseEvent drag(QEvent::MouseMove, middleOf({1, 2}), edit->viewport()->mapToGlobal(middleOf({1, 2})),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &drag);
        QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, middleOf({1, 2}));
        QCOMPARE(edit->selectedText(), QStringLiteral("1 lcube\n>3"));
        // A double-click inside "lcube" selects that word without the spaces around it.
        QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, middleOf({0, 5}));
        QCOMPARE(edit->selectedText(), QStringLiteral("lcube"));
        // Past the end of a line is its end.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(390, middleOf({0, 0}).y()));
        QCOMPARE(edit->caret(), (TextPlace{0, 8}));
    }

    void scrollsToTheCaretAndByPages()
    {
        std::string bytes;
        // The thousand "line N\n" lines end with an LF, so the text has 1001 lines, the last one
        // empty.
        for (int n = 1; n <= 1000; ++n) bytes += "line " + std::to_string(n) + "\n";
        auto edit = control(bytes);
        // The vertical bar counts lines. Its maximum is the line count less one page, so the last
        // page fills the view.
        QCOMPARE(edit->verticalScrollBar()->maximum(), 1001 - edit->verticalScrollBar()->pageStep());
        QTest::keyClick(edit.get(), Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End scrolls until the first visible line equals the bar's maximum.
        QCOMPARE(edit->firstVisibleLine(), edit->verticalScrollBar()->maximum());
        QTest::keyClick(edit.get(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(edit.get(), Qt::Key_PageDown);
        const int page = edit->verticalScrollBar()->pageStep();
        // The 200-pixel view must hold several lines, so a page step is larger than a single line.
        QVERIFY(page > 5);
        QCOMPARE(edit->caret().line, page);
        QCOMPARE(edit->firstVisibleLine(), page);
        edit->moveCaret({700, 3});
        QVERIFY(edit->firstVisibleLine() <= 700 && 700 < edit->firstVisibleLine() + page);
        // A long line scrolls sideways to its end.
        auto wide = control(std::string(300, 'x') + "\n");
        QTest::keyClick(wide.get(), Qt::Key_End);
        QVERIFY(wide->horizontalScrollBar()->value() > 0);
        // After End, the caret's point is inside the viewport, so the sideways scroll reached the
        // line's end.
        QVERIFY(wide->pointOf(wide->caret()).x() < wide->viewport()->width());
    }

    // The right button's menu: the edit commands, enabled when they can act.
    void contextMenuOffersTheEditCommands()
    {
        auto edit = control("WP BP\n", {0, 0});
        // Clipboard text is what enables Paste in the menu.
        QApplication::clipboard()->setText(QStringLiteral("P"));
        // Builds a fresh menu each time and maps each action's text, with the '&' markers removed,
        // to the action. The menu is returned with the map because the actions belong to it.
        const auto actions = [&] {
            std::unique_ptr<QMenu> menu(edit->createContextMenu());
            QMap<QString, QAction*> named;
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) named[action->text().remove(QLatin1Char('&'))] = action;
            return std::pair{std::move(menu), named};
        };
        {
            const auto [menu, named] = actions();
            // QMap keys come out sorted, so this list is alphabetical.
            QCOMPARE(named.keys(), (QStringList{"Copy", "Cut", "Delete", "Paste", "Redo", "Select All", "Undo"}));
            // With nothing edited yet and nothing selected, Undo and Cut are disabled while Paste
            // is enabled.
            QVERIFY(!named["Undo"]->isEnabled());
            QVERIFY(!named["Cut"]->isEnabled());
            QVERIFY(named["Paste"]->isEnabled());
            // Triggering Select All selects the text, so the next menu enables Delete.
            named["Select All"]->trigger();
        }
        {
            // Each block destroys its menu before the next one is built.
            const auto [menu, named] = actions();
            QVERIFY(named["Delete"]->isEnabled());
            named["Delete"]->trigger();
        }
        QCOMPARE(edit->buffer().bytes(), std::string());
        const auto [menu, named] = actions();
        QVERIFY(named["Undo"]->isEnabled());
        // Undo from the menu restores the text that Delete removed.
        named["Undo"]->trigger();
        QCOMPARE(edit->buffer().bytes(), std::string("WP BP\n"));
    }

    void findSelectsTheNextOccurrence()
    {
        auto edit = control("E1 lcube\nE1 LCUBE\n");
        // Case-insensitive search matches both "lcube" and "LCUBE". Each search starts after the
        // previous match, and the second one leaves the caret at the match's end, {1,8}.
        QVERIFY(edit->findNext(QStringLiteral("lcube"), Qt::CaseInsensitive));
        QCOMPARE(edit->selectedText(), QStringLiteral("lcube"));
        QVERIFY(edit->findNext(QStringLiteral("lcube"), Qt::CaseInsensitive));
        QCOMPARE(edit->caret(), (TextPlace{1, 8}));
        // With no further occurrence, findNext returns false and leaves the caret where it was.
        QVERIFY(!edit->findNext(QStringLiteral("lcube"), Qt::CaseInsensitive));
        QCOMPARE(edit->caret(), (TextPlace{1, 8}));
    }

    void markAndMarksKeepToTheirLines()
    {
        // Five lines, plus the empty line after the last LF.
        auto edit = control("a\nb\nc\nd\ne\n");
        edit->setMarkedLine(3);
        edit->setMarks({{{3, 0}, {3, 1}, Qt::red, QColor()}});
        edit->moveCaret({1, 0});
        edit->insertText(QStringLiteral("x\ny\n"));
        QCOMPARE(edit->markedLine(), 5);
        QCOMPARE(edit->marks().front().start.line, 5);
        // Undo moves the marked line back to 3.
        QVERIFY(edit->command(cm::kEditUndo));
        QCOMPARE(edit->markedLine(), 3);
        // Its line joined to the one before: the mark goes with it.
        edit->select({2, 1}, {3, 1});
        edit->insertText(QString());
        QCOMPARE(edit->markedLine(), 2);
        // A line past the end is clamped to the last line, lineCount() - 1.
        edit->setMarkedLine(99);
        QCOMPARE(edit->markedLine(), edit->lineCount() - 1);
    }

    // The red dot stands in the margin at its line, the wavy line under its
    // place, the selection in the highlight colour.
    void paintsTheLinesInView()
    {
        std::string bytes = "E1 lcube\n>35 WP <\n";
        // The 5000 extra lines make the text far taller than the view. Only the first two lines,
        // which are in view, are checked.
        for (int n = 0; n < 5000; ++n) bytes += "P\n";
        auto edit = control(bytes);
        // Line numbers open the left margin that the dot is looked for in.
        edit->setLineNumbersShown(true);
        edit->setMarkedLine(1);
        edit->setMarks({{{0, 3}, {0, 8}, QColor(220, 0, 0), QColor()}});
        edit->select({1, 0}, {1, 3});
        const QImage shot = edit->viewport()->grab().toImage();
        const int height = edit->fontMetrics().height();
        // Returns true if any pixel in the area is strongly red: red above 180, green and blue
        // below 80.
        const auto reddish = [&shot](QRect area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 180 && c.green() < 80 && c.blue() < 80) return true;
                }
            return false;
        };
        const QPoint line1 = edit->pointOf({1, 0});
        const QPoint underline = edit->pointOf({0, 3});
        QVERIFY(reddish(QRect(0, line1.y(), line1.x() - 4, height)));
        QVERIFY(!reddish(QRect(0, edit->pointOf({0, 0}).y(), line1.x() - 4, height)));
        QVERIFY(reddish(QRect(underline.x(), underline.y() + height / 2, edit->pointOf({0, 8}).x() - underline.x(),
                              height / 2 + 2)));
        const QColor highlight = edit->palette().color(QPalette::Highlight);
        // Inside the selection, at {1,1}, the pixel has the palette's highlight colour. At {1,4},
        // past the selection's end at {1,3}, it does not.
        QCOMPARE(shot.pixelColor(edit->pointOf({1, 1}) + QPoint(1, 1)), highlight);
        QVERIFY(shot.pixelColor(edit->pointOf({1, 4}) + QPoint(1, 1)) != highlight);
    }
};

// QTEST_MAIN builds the application and runs every private slot as a test.
QTEST_MAIN(CompactEditControlTest)
#include "compact_edit_control_test.moc"
