// orvdemw as a program without a window: the picture it paints, its
// messages and exit codes.
#include "demos/orvdemw/orvdemw_scene.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvex::test::EnvironmentSetting;
using orvex::test::readBytes;
using orvex::test::runChild;
using orvex::test::TempDir;

constexpr const char* kProgram = ORVEX_ORVDEMW_PROGRAM;

// A decoded picture: width*height pixels of three bytes each, so bytes holds width*height*3
// entries.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;  ///< red, green, blue per pixel, row by row

};

/// An image's pixels as a PNG reader gives them: red, green, blue, row by row.
std::vector<unsigned char> rgbBytes(const orvex::gdi::RgbImage& image)
{
    std::vector<unsigned char> bytes;
    // Flattens the image's pixels in order, three bytes each. This is the layout readRgbPng
    // produces, so the two can be compared with ==.
    for (const orvex::gdi::Rgb& pixel : image.pixels()) bytes.insert(bytes.end(), {pixel.red, pixel.green, pixel.blue});
    return bytes;
}

/// The picture in an RGB PNG; nullopt when the file is missing or holds
/// anything else (palette, grey, alpha).
std::optional<RgbPicture> readRgbPng(const std::string& path)
{
    // The libpng simplified API needs a zeroed png_image with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // After begin_read, format holds the file's own layout. Checking it before finishing the read
    // keeps libpng from converting palette, grey or alpha files into RGB, so those files fail here
    // instead.
    if (image.format != PNG_FORMAT_RGB) {
        // Frees what begin_read allocated, since this path never reaches finish_read.
        png_image_free(&image);
        return std::nullopt;
    }
    RgbPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    // PNG_IMAGE_SIZE gives the buffer size for the image's format, here 3 bytes per pixel: 67500
    // bytes for 150 by 150.
    picture.bytes.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, matching rgbBytes. No background or colour
    // map is needed for RGB.
    if (!png_image_finish_read(&image, nullptr, picture.bytes.data(), 0, nullptr)) return std::nullopt;
    return picture;
}

class OrvdemwProgram : public ::testing::Test {
protected:
    // Both object files that the scene loads are copied into the fresh directory before each test.
    OrvdemwProgram()
    {
        std::filesystem::copy_file(ORVEX_BUILT_EXAMPLES "/BOX.3d2", m_dir.file("BOX.3d2"));
        std::filesystem::copy_file(ORVEX_EXAMPLES "/pyr.3D2", m_dir.file("pyr.3D2"));
    }

    // Each optional maps to one environment variable of the child. nullopt leaves the variable
    // out, which is how the display variables are removed.
    orvex::test::ChildRun run(std::optional<std::string> screen, std::optional<std::string> paints = std::nullopt,
                              std::optional<std::string> seed = std::nullopt) const
    {
        const std::vector<EnvironmentSetting> environment = {
            {"ORVEX_SCREEN", screen}, {"ORVEX_PAINTS", paints}, {"ORVEX_SEED", seed},
            // No display, so that a run that wants its window says so instead of opening one.
            {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
        // The child runs in the test's directory, so relative picture names such as "three.png"
        // are written there.
        return runChild({kProgram}, m_dir.path().string(), environment);
    }

    TempDir m_dir;
};

TEST_F(OrvdemwProgram, PaintsTheWindowIntoAPicture)
{
    const auto first = run("png:three.png", "3", "1234");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.errors, "");
    EXPECT_EQ(first.output, "");
    const auto picture = readRgbPng(m_dir.file("three.png"));
    // Asserts that the picture exists and is RGB before any of its fields are read.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 150);
    EXPECT_EQ(picture->height, 150);
    // Exactly the three paints of the scene with that seed, the last one on top.
    orvex::demos::SeededRandom random(1234);
    orvex::demos::OrvdemwScene scene(random);
    ASSERT_TRUE(scene.load(m_dir.path().string()).empty());
    const orvex::gdi::RgbImage expected = orvex::demos::renderPaints(scene, 150, 150, {}, 3);
    EXPECT_EQ(picture->bytes, rgbBytes(expected));

    // A seed paints the same picture every run; another number of paints does not.
    EXPECT_EQ(run("png:again.png", "3", "1234").exitCode, 0);
    // A second run with identical settings must write an identical file.
    EXPECT_EQ(readBytes(m_dir.file("again.png")), readBytes(m_dir.file("three.png")));
    EXPECT_EQ(run("png:two.png", "2", "1234").exitCode, 0);
    EXPECT_NE(readBytes(m_dir.file("two.png")), readBytes(m_dir.file("three.png")));

    // No paint at all leaves the window as it was made: white.
    EXPECT_EQ(run("png:none.png", "0", "1234").exitCode, 0);
    const auto blank = readRgbPng(m_dir.file("none.png"));
    ASSERT_TRUE(blank);
    // 150 * 150 pixels times 3 bytes gives 67500 bytes, every one of them 255.
    EXPECT_EQ(blank->bytes, std::vector<unsigned char>(150 * 150 * 3, 255));
}

TEST_F(OrvdemwProgram, ReplacesAnExistingPictureWhole)
{
    // The old file holds 100000 bytes that are not a PNG; after the run it must decode as an RGB
    // PNG.
    orvex::test::writeBytes(m_dir.file("old.png"), std::vector<unsigned char>(100000, 'x'));
    const auto result = run("png:old.png", std::nullopt, "5");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(readRgbPng(m_dir.file("old.png")));
    // Sorting the listing makes the comparison independent of the order in which the directory is
    // read.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BOX.3d2", "old.png", "pyr.3D2"})) << "no temporary file stays";
}

TEST_F(OrvdemwProgram, APictureBehindALinkReplacesTheFileLinkedTo)
{
    std::filesystem::create_directory(m_dir.file("pictures"));
    orvex::test::writeBytes(m_dir.file("pictures/real.png"), {'o', 'l', 'd'});
    // The link's target is relative to the link itself, so it points at pictures/real.png inside
    // the test's directory.
    std::filesystem::create_symlink("pictures/real.png", m_dir.file("link.png"));
    EXPECT_EQ(run("png:link.png", std::nullopt, "5").exitCode, 0);
    // The link must still be a link afterwards, with the new picture written into the file it
    // points to.
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.file("link.png")));
    EXPECT_TRUE(readRgbPng(m_dir.file("pictures/real.png")));
}

TEST_F(OrvdemwProgram, AMissingObjectEndsTheRunWithTheLoadError)
{
    for (const char* name : {"BOX.3d2", "pyr.3D2"}) {
        SCOPED_TRACE(name);
        const auto moved = m_dir.file(std::string(name) + ".away");
        // The file is put back before the checks, so the next name in the loop finds the other
        // file in place.
        std::filesystem::rename(m_dir.file(name), moved);
        const auto result = run("png:out.png", std::nullopt, "5");
        std::filesystem::rename(moved, m_dir.file(name));
        EXPECT_EQ(result.errors, "Alert: Error occured during object load\n");
        EXPECT_EQ(result.exitCode, 1);
        // A failed load writes no picture at all.
        EXPECT_FALSE(std::filesystem::exists(m_dir.file("out.png")));
    }
}

TEST_F(OrvdemwProgram, RefusesWhatItCannotDo)
{
    const struct {
        const char* name;
        std::optional<std::string> screen;
        std::optional<std::string> paints;
        std::optional<std::string> seed;
        const char* errors;
    } kCases[] = {
        {"a window without a display", std::nullopt, std::nullopt, std::nullopt,
         "There is no display for the window; set DISPLAY, or ORVEX_SCREEN=png:FILE to paint the window into a "
         "picture\n"},
        {"no picture named", "png:", std::nullopt, std::nullopt,
         "ORVEX_SCREEN=png: is not understood; set it to png:FILE, or leave it unset for a window\n"},
        {"no screen at all", "none", std::nullopt, std::nullopt,
         "ORVEX_SCREEN=none is not understood; set it to png:FILE, or leave it unset for a window\n"},
        {"negative paints", "png:x.png", "-1", std::nullopt,
         "ORVEX_PAINTS=-1 is not understood; set it to a whole number of paints from 0 to 1000\n"},
        {"too many paints", "png:x.png", "1001", std::nullopt,
         "ORVEX_PAINTS=1001 is not understood; set it to a whole number of paints from 0 to 1000\n"},
        {"paints not a number", "png:x.png", "3x", std::nullopt,
         "ORVEX_PAINTS=3x is not understood; set it to a whole number of paints from 0 to 1000\n"},
        {"empty paints", "png:x.png", "", std::nullopt,
         "ORVEX_PAINTS= is not understood; set it to a whole number of paints from 0 to 1000\n"},
        {"negative seed", "png:x.png", std::nullopt, "-1",
         "ORVEX_SEED=-1 is not understood; set it to a whole number from 0 to 4294967295\n"},
        {"seed beyond 32 bits", "png:x.png", std::nullopt, "4294967296",
         "ORVEX_SEED=4294967296 is not understood; set it to a whole number from 0 to 4294967295\n"},
        {"unwritable picture", "png:no/such/dir/x.png", std::nullopt, "1",
         "cannot create no/such/dir/x.png: No such file or directory\n"},
    };
    // Each case must fail with exit code 1 and the exact message. No x.png may appear in the
    // test's directory.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto result = run(c.screen, c.paints, c.seed);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(std::filesystem::exists(m_dir.file("x.png")));
    }
}

}  // namespace
