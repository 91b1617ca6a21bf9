// The preview on Qt's offscreen platform: the picture turned by the mouse is
// the picture a script draws turning the compiled object the same way, errors
// grey the last good object, object files are shown or refused with a reason.
#include "ide/objects/object_files.h"
#include "ide/objects/object_preview.h"

#include "ide/ide_script_host.h"
#include "orvex/real6_stream.h"
#include "support/temp_dir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace orvex::ide::objects {
namespace {

std::string sample(const std::string& name) { return test::readText(std::string(ORVEX_EXAMPLES) + "/" + name); }

void waitForCompiles(const ObjectPreview& preview, int count)
{
    // Waits up to 500 × 10 ms, handling events through qWait, until the count is reached. The
    // exact equality afterwards also fails if the count overshoots. ASSERT_EQ ends only this
    // helper, so the caller continues after a failure.
    for (int i = 0; i < 500 && preview.compileCount() < count; ++i) QTest::qWait(10);
    ASSERT_EQ(preview.compileCount(), count);
}

QWidget& pictureOf(ObjectPreview& preview)
{
    // The mouse events have to go to the child named ObjectPicture, not to the preview as a whole.
    auto* picture = preview.findChild<QWidget*>(QStringLiteral("ObjectPicture"));
    EXPECT_NE(picture, nullptr);
    return *picture;
}

/// The picture a script draws in the IDE: object slot 1, loaded from the
/// file, turned and scaled by the script's own commands, painted once.
gdi::RgbImage scriptPicture(const std::vector<std::string>& script, int side)
{
    const ScriptSource source{script, {}};
    gdi::RgbImage image(side, side);
    paintScript(source, image, side - 1, side - 1, std::chrono::seconds(5));
    return image;
}

TEST(ObjectPreview, TurnedByTheMouseAsAScriptTurnsTheCompiledObject)
{
    test::TempDir folder;
    // The cube is compiled to files first so the script can load CUBE.3d2 from this folder.
    ASSERT_EQ(compileObjectFiles(sample("cube.3dd"), folder.file("cube.3dd")).exitCode, 0);
    const std::string cubeFile = folder.file("CUBE.3d2");

    const struct {
        const char* name;
        Projection projection;
        const char* scriptSwitch;
    } kCases[] = {{"parallel", Projection::Parallel, "O0"}, {"perspective", Projection::Perspective, "O1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ObjectPreview preview;
        preview.resize(320, 360);
        preview.show();
        preview.setSourceText(sample("cube.3dd"), "cube.3dd");
        waitForCompiles(preview, 1);
        preview.setProjection(c.projection);
        preview.setZoom(4);
        // 60 pixels right and 40 down: 30 degrees about y, 20 about x.
        QWidget& picture = pictureOf(preview);
        // The drag from (40,40) to (100,80) moves 60 by 40 pixels, which turns it 30 by 20
        // degrees, half a degree per pixel.
        QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(&picture, QPoint(70, 60));
        QTest::mouseMove(&picture, QPoint(100, 80));
        QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(100, 80));
        EXPECT_EQ(preview.turn().aboutYDegrees, 30);
        EXPECT_EQ(preview.turn().aboutXDegrees, 20);

        const gdi::RgbImage& shown = preview.picture();
        ASSERT_GT(shown.width(), 100);
        const gdi::RgbImage expected =
            scriptPicture({std::string(c.scriptSwitch), "E1 l" + cubeFile, "rX20 rY30", "sX4 sY4 sZ4", "P"},
                          shown.width());
        // Counting black pixels proves the script drew something, so two blank images cannot pass
        // the equality below.
        int black = 0;
        for (const gdi::Rgb& pixel : expected.pixels()) black += pixel == gdi::Rgb{0, 0, 0};
        EXPECT_GT(black, 400);  // the script did draw the cube
        EXPECT_TRUE(shown.pixels() == expected.pixels());
    }
}

TEST(ObjectPreview, AnErrorGreysTheLastGoodObjectUntilTheSourceCompiles)
{
    ObjectPreview preview;
    preview.resize(300, 340);
    preview.show();
    const std::string good = sample("cube.3dd");
    preview.setSourceText(good, "cube.3dd");
    waitForCompiles(preview, 1);
    EXPECT_EQ(preview.statusText(), QStringLiteral("CUBE: 8 points, 12 lines"));

    std::string bad = good;
    bad.replace(bad.find("POINT 3  50"), 11, "POINT 3  5O");
    preview.setSourceText(bad, "cube.3dd");
    waitForCompiles(preview, 2);
    ASSERT_EQ(preview.diagnostics().size(), 1u);
    EXPECT_EQ(preview.diagnostics()[0].line, 7);
    EXPECT_TRUE(preview.statusText().startsWith(QStringLiteral("line 7, column 14: 3D point X value expected")))
        << preview.statusText().toStdString();
    // The preview keeps CUBE but marks it stale. It is then drawn with no black pixel and at least
    // one grey pixel of 160.
    EXPECT_TRUE(preview.isStale());
    EXPECT_EQ(preview.objectNames(), QStringList{QStringLiteral("CUBE")});
    bool grey = false;
    for (const gdi::Rgb& pixel : preview.picture().pixels()) {
        EXPECT_NE(pixel, (gdi::Rgb{0, 0, 0}));
        grey = grey || pixel == gdi::Rgb{160, 160, 160};
    }
    EXPECT_TRUE(grey);

    // Restoring the good text gives a third compile, and with it the stale mark and the
    // diagnostics go away.
    preview.setSourceText(good, "cube.3dd");
    waitForCompiles(preview, 3);
    EXPECT_FALSE(preview.isStale());
    EXPECT_TRUE(preview.diagnostics().empty());
}

TEST(ObjectPreview, ANewTextCancelsTheCompileBeforeIt)
{
    ObjectPreview preview;
    // The second text comes before the first compile has finished. A single compile after a
    // further 50 ms, with table's objects, shows the house compile was cancelled and not counted.
    preview.setSourceText(sample("house.3dd"), "house.3dd");
    preview.setSourceText(sample("table.3dd"), "table.3dd");
    waitForCompiles(preview, 1);
    QTest::qWait(50);
    EXPECT_EQ(preview.compileCount(), 1);
    EXPECT_EQ(preview.objectNames(), (QStringList{"TOP", "LEG", "TABLE"}));
    preview.selectObject(QStringLiteral("TABLE"));
    EXPECT_EQ(preview.statusText(), QStringLiteral("TABLE: 5 children, 40 points, 60 lines"));
}

TEST(ObjectPreview, ShowsObjectFilesReadOnlyAndSaysWhyOneIsRefused)
{
    test::TempDir folder;
    ASSERT_EQ(compileObjectFiles(sample("pyr.3dd"), folder.file("pyr.3dd")).exitCode, 0);
    // BAD.3d2 holds only the value 300 as its point count, above the 255 the library takes.
    Real6Writer tooMany;
    tooMany.write(300);
    std::ofstream(folder.file("BAD.3d2"), std::ios::binary)
        .write(reinterpret_cast<const char*>(tooMany.bytes().data()), std::streamsize(tooMany.bytes().size()));

    const struct {
        const char* file;
        const char* status;
    } kCases[] = {
        {"PYR.3d2", "PYR.3d2: 5 points, 8 lines"},
        {"BAD.3d2", "BAD.3d2: the library refuses it (code 13): it gives 300 points, and an object has 1 to 255"},
        {"NONE.3ds", "NONE.3ds: the file is not there (code 2)"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        ObjectPreview preview;
        preview.resize(300, 340);
        // The three cases cover a good file, a file the library refuses (code 13) and a missing
        // file (code 2), each with its status text.
        preview.showObjectFile(QString::fromStdString(folder.file(c.file)));
        EXPECT_EQ(preview.statusText(), QString::fromLatin1(c.status));
    }
}

}  // namespace
}  // namespace orvex::ide::objects
