// The pictures and icons the IDE and the Windows demo load from their
// resources: every one present at its size, really drawn, and the same bytes
// on every build.
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using orvex::test::readBytes;
using orvex::test::runChild;
using orvex::test::TempDir;

/// What lies behind the drawing.
enum class Backdrop {
    // Only the missing alpha channel is checked for these; their corners may hold any colour.
    Any,          ///< a scene or a framed picture of its own
    // Both the top-left and bottom-right corners must be exactly qRgb(192, 192, 192), and the file
    // must have no alpha channel.
    ButtonGrey,   ///< toolbar and palette bitmaps: the toolbar greys them by this colour
    // The file must carry an alpha channel, and its bottom-right pixel must be fully see-through
    // (alpha 0).
    Transparent,  ///< icons and the cursor
};

// One resource picture: its name without ".png", its exact size in pixels, and which backdrop
// check applies to it.
struct Expected {
    const char* name;
    int width;
    int height;
    Backdrop backdrop;
};

// The resources test requires the pictures folder to hold exactly these files plus ORCUR.hotspot,
// so a picture added to the resources needs a row here too.
const Expected kPictures[] = {
    {"DUDADUV1", 513, 334, Backdrop::Any},
    {"WELCOME", 220, 170, Backdrop::Any},
    {"ORKICO", 32, 32, Backdrop::Transparent},
    {"FILEICON", 32, 32, Backdrop::Transparent},
    {"ANIMICO", 32, 32, Backdrop::Transparent},
    {"1111", 67, 77, Backdrop::Any},
    {"3111", 67, 77, Backdrop::Any},
    {"5111", 67, 77, Backdrop::Any},
    {"501", 20, 20, Backdrop::ButtonGrey},
    {"502", 20, 20, Backdrop::ButtonGrey},
    {"503", 20, 20, Backdrop::ButtonGrey},
    {"504", 20, 20, Backdrop::ButtonGrey},
    {"505", 20, 20, Backdrop::ButtonGrey},
    {"506", 20, 20, Backdrop::ButtonGrey},
    {"510", 20, 20, Backdrop::ButtonGrey},
    {"TB_TOOL1", 32, 32, Backdrop::ButtonGrey},
    {"TB_TOOL2", 32, 32, Backdrop::ButtonGrey},
    {"TB_TOOL3", 32, 32, Backdrop::ButtonGrey},
    {"TB_TOOL4", 32, 32, Backdrop::ButtonGrey},
    {"ORICO", 32, 32, Backdrop::Transparent},
    {"ORCUR", 32, 32, Backdrop::Transparent},
};

// Names are plain file names inside the compiled-in Qt resource folder; callers add the ".png" or
// ".hotspot" themselves.
QString resourcePath(const QString& name) { return QStringLiteral(":/pictures/") + name; }

/// True when some pixel of the middle half (each way) differs from the corner:
/// the drawing is there, not pushed off to an edge.
bool drawnNearMiddle(const QImage& image)
{
    // The top-left pixel stands for the backdrop. For a 20 x 20 picture the scan covers x and y
    // from 5 to 14 (20/4 = 5, 60/4 = 15 exclusive); for 67 x 77 it covers x 16..49 and y 19..56.
    const QRgb corner = image.pixel(0, 0);
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
            if (image.pixel(x, y) != corner) return true;
    // Every middle pixel matches the corner, so the picture is blank or drawn only near its edges.
    return false;
}

TEST(Pictures, EveryPictureHasItsSizeBackdropAndADrawing)
{
    for (const Expected& expected : kPictures) {
        SCOPED_TRACE(expected.name);
        // A missing or undecodable resource yields a null image, which the next assertion stops
        // on.
        const QImage loaded(resourcePath(QString::fromLatin1(expected.name) + ".png"));
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded.width(), expected.width);
        EXPECT_EQ(loaded.height(), expected.height);
        // The converted copy always has an alpha channel, so the alpha checks below ask the loaded
        // original instead.
        const QImage image = loaded.convertToFormat(QImage::Format_ARGB32);

        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
        // Two or more distinct colours rule out a flat fill of a single colour.
        EXPECT_GE(colours.size(), 2);
        EXPECT_TRUE(drawnNearMiddle(image));

        switch (expected.backdrop) {
        case Backdrop::Transparent:
            EXPECT_TRUE(loaded.hasAlphaChannel());
            // Only the bottom-right corner is tested for transparency.
            EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
            break;
        case Backdrop::ButtonGrey:
            EXPECT_FALSE(loaded.hasAlphaChannel());
            for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
                EXPECT_EQ(image.pixel(corner), qRgb(192, 192, 192));
            break;
        case Backdrop::Any:
            EXPECT_FALSE(loaded.hasAlphaChannel());
            break;
        }
    }
}

TEST(Pictures, ResourcesHoldExactlyTheListedPicturesAndTheHotSpot)
{
    // The hot spot file is the only entry that is not one of the listed pictures.
    std::set<std::string> expected{"ORCUR.hotspot"};
    for (const Expected& picture : kPictures) expected.insert(std::string(picture.name) + ".png");
    std::set<std::string> present;
    // QDir::Files lists files only, so a subfolder under :/pictures would not show up here.
    for (const QString& entry : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files))
        present.insert(entry.toStdString());
    EXPECT_EQ(present, expected);
}

TEST(Pictures, CursorHotSpotLiesOnTheDrawnArrow)
{
    QFile file(resourcePath(QStringLiteral("ORCUR.hotspot")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // simplified() trims and collapses whitespace, so text such as "3 4\n" splits into exactly two
    // fields.
    const QStringList fields = QString::fromLatin1(file.readAll()).simplified().split(' ');
    ASSERT_EQ(fields.size(), 2);
    bool xOk = false;
    bool yOk = false;
    const int x = fields[0].toInt(&xOk);
    const int y = fields[1].toInt(&yOk);
    ASSERT_TRUE(xOk && yOk);
    const QImage cursor = QImage(resourcePath(QStringLiteral("ORCUR.png"))).convertToFormat(QImage::Format_ARGB32);
    // This keeps the pixel read below inside the image; a hot spot outside it fails here instead.
    ASSERT_TRUE(cursor.rect().contains(x, y));
    // The click lands where the user sees the tip, not on a see-through pixel.
    EXPECT_EQ(qAlpha(cursor.pixel(x, y)), 255);
}

// The generator runs twice into separate folders, and each picture must match both the other run
// and the stored resource byte for byte.
TEST(Pictures, GeneratorGivesTheSameBytesAsTheResourcesOnEveryRun)
{
    TempDir first;
    TempDir second;
    for (const TempDir* folder : {&first, &second}) {
        // The output path "out" is given inside each folder, which is also the child's working
        // folder.
        const auto run = runChild({ORVEX_PICTURE_MAKER, folder->file("out")}, folder->path().string());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    for (const Expected& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        const std::string name = std::string(picture.name) + ".png";
        const std::vector<unsigned char> bytes = readBytes(first.file("out/" + name));
        // Without this check, a picture that both runs failed to write could compare equal as
        // empty.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, readBytes(second.file("out/" + name)));
        QFile resource(resourcePath(QString::fromStdString(name)));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        const QByteArray stored = resource.readAll();
        EXPECT_EQ(std::vector<unsigned char>(stored.begin(), stored.end()), bytes);
    }
}

TEST(Pictures, GeneratorRefusesBadInvocationsWithAMessage)
{
    TempDir folder;
    orvex::test::writeBytes(folder.file("occupied"), {'x'});
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Wrong argument counts (none, or two) must exit with 2, and an output path that names an
    // existing file must exit with 1.
    const Case cases[] = {
        {{}, 2},
        {{"a", "b"}, 2},
        // A file where the output folder should go.
        {{folder.file("occupied")}, 1},
    };
    for (const Case& bad : cases) {
        std::vector<std::string> command{ORVEX_PICTURE_MAKER};
        command.insert(command.end(), bad.arguments.begin(), bad.arguments.end());
        const auto run = runChild(command, folder.path().string());
        EXPECT_EQ(run.exitCode, bad.exitCode) << run.errors;
        EXPECT_FALSE(run.errors.empty());
    }
    // A refused run must leave the occupied file holding its single original byte.
    EXPECT_EQ(readBytes(folder.file("occupied")), std::vector<unsigned char>{'x'});
}

}  // namespace
