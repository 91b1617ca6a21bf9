// An editor followed by its preview: the text compiled once typing pauses,
// the errors marked in the editor and told for the status line, the marks
// gone once the text compiles.
#include "ide/objects/source_preview.h"

#include "support/temp_dir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace orvex::ide::objects {
namespace {

/// Answers nothing: the editor here only reads its file.
class SilentPrompter : public owl::Prompter {
public:
    // Every prompt is declined: no message is shown, questions get Cancel, no file name, font or
    // colour is chosen, and search and replace report nothing found.
    void message(QWidget*, const QString&, const QString&) override {}
    owl::Answer question(QWidget*, const QString&, const QString&) override { return owl::Answer::Cancel; }
    std::optional<QString> openFileName(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> saveFileName(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QFont> font(QWidget*, const QFont&) override { return std::nullopt; }
    std::optional<QColor> colour(QWidget*, const QColor&) override { return std::nullopt; }
    bool search(QWidget*, owl::SearchRecord&) override { return false; }
    bool replace(QWidget*, owl::SearchRecord&) override { return false; }
};

TEST(SourcePreview, MarksTheErrorsOfTheTextAsItIsTyped)
{
    test::TempDir folder;
    // The example is copied byte for byte into a temporary folder, so the editor edits a copy
    // whose file can be compared with the editor's text at the end.
    std::ofstream(folder.file("cube.3dd"), std::ios::binary)
        << test::readText(std::string(ORVEX_EXAMPLES) + "/cube.3dd");
    SilentPrompter prompter;
    owl::FileEditor editor(QString::fromStdString(folder.file("cube.3dd")), prompter);
    editor.setUp();
    ObjectPreview preview;
    auto* link = new SourcePreview(editor, preview);
    // The spy exists before the event loop runs, so it catches the status of the first compile of
    // the unchanged file.
    QSignalSpy status(link, &SourcePreview::statusChanged);
    ASSERT_TRUE(status.wait(5000));
    EXPECT_EQ(status.takeFirst().at(0).toString(), QStringLiteral("CUBE: 8 points, 12 lines"));
    EXPECT_TRUE(editor.editControl().extraSelections().isEmpty());

    // A letter O for a zero in line 7.
    QTextCursor cursor = editor.editControl().document()->find(QStringLiteral("POINT 3  50"));
    // The delete and the insert form one edit block, so the single undo below restores the zero in
    // one step.
    cursor.beginEditBlock();
    // find leaves the cursor just after the match. Stepping back one character puts it before the
    // final "0" of "50", which is then deleted and replaced by "O", leaving "5O".
    cursor.setPosition(cursor.position() - 1);
    cursor.deleteChar();
    cursor.insertText(QStringLiteral("O"));
    cursor.endEditBlock();
    ASSERT_TRUE(status.wait(5000));
    EXPECT_EQ(status.takeFirst().at(0).toString(),
              QStringLiteral("line 7, column 14: 3D point X value expected, Aborting (the last good object is shown "
                             "in grey)"));
    ASSERT_FALSE(editor.editControl().extraSelections().isEmpty());
    EXPECT_EQ(editor.editControl().extraSelections().constLast().cursor.selectedText(), QStringLiteral("5O"));

    editor.editControl().undo();
    ASSERT_TRUE(status.wait(5000));
    EXPECT_TRUE(editor.editControl().extraSelections().isEmpty());
    // After the undo the editor's text matches the file on disk again.
    EXPECT_EQ(sourceSnapshot(editor), test::readText(folder.file("cube.3dd")));
}

TEST(SourcePreview, KnowsObjectSourcesAndObjectFilesByName)
{
    // The upper-case ".3DD" still counts as a source, so these checks ignore case. A ".3dd" source
    // is not an object file.
    EXPECT_TRUE(isObjectSourceName(QStringLiteral("a/HOUSE.3DD")));
    EXPECT_FALSE(isObjectSourceName(QStringLiteral("house.m3d")));
    EXPECT_TRUE(isObjectFileName(QStringLiteral("pyr.3D2")));
    EXPECT_TRUE(isObjectFileName(QStringLiteral("table.3ds")));
    EXPECT_FALSE(isObjectFileName(QStringLiteral("table.3dd")));
}

}  // namespace
}  // namespace orvex::ide::objects
