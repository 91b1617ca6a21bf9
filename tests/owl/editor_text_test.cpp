// Reading and writing file text: line ends and bytes survive a round trip,
// and a failed write leaves the old file whole.
#include "platform/owl/editor_text.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace orvex::owl;

// Each case decodes the bytes and encodes them again with the format found. The result must equal
// the input byte for byte.
TEST(TextFile, RoundTripKeepsBytes)
{
    const struct {
        const char* name;
        QByteArray bytes;
        LineEnd lineEnd;
    } kCases[] = {
        {"LF stays LF", "E1 lcube\n>35 WP <\n", LineEnd::Lf},
        {"CR LF stays CR LF", "E1 lcube\r\n>35 WP <\r\n", LineEnd::CrLf},
        {"no final line end", "E1\r\nP", LineEnd::CrLf},
        {"Latin-1 bytes kept", "\xe9t\xe9\n", LineEnd::Lf},
        {"UTF-8 kept", "\xc3\xa9t\xc3\xa9\n", LineEnd::Lf},
        {"byte order mark kept", "\xef\xbb\xbf" "E1 lcube\r\n", LineEnd::CrLf},
        {"empty", "", LineEnd::Lf},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const LoadedText loaded = decodeText(c.bytes);
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(loaded.format.lineEnd, c.lineEnd);
        // The decoded text holds no CR. CR LF ends become '\n', and format.lineEnd records which
        // end the bytes used.
        EXPECT_FALSE(loaded.text.contains(QLatin1Char('\r')));
        EXPECT_EQ(encodeText(loaded.text, loaded.format), c.bytes);
    }
}

TEST(TextFile, LatinTextGainingOtherCharactersIsWrittenAsUtf8)
{
    // The format is read as Latin-1 with LF ends.
    TextFormat latin{LineEnd::Lf, TextEncoding::Latin1, QChar()};
    // A character that Latin-1 cannot hold makes encodeText write the whole text as UTF-8,
    // including the character that Latin-1 could hold.
    EXPECT_EQ(encodeText(QStringLiteral("\u00e9\u20ac"), latin), QByteArray("\xc3\xa9\xe2\x82\xac"));
}

TEST(TextFile, WriteReplacesWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.m3d");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("a much longer old text than the new one\n");
    }
    // std::nullopt means the write succeeded. A reason string would mean it failed.
    EXPECT_EQ(writeFileReplacing(path, "P\n"), std::nullopt);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("P\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.m3d"});
}

TEST(TextFile, FailedWriteSaysWhyAndTouchesNothing)
{
    QTemporaryDir dir;
    // The missing folder makes the write fail. A reason comes back, and no file appears at the
    // path.
    const QString path = dir.filePath("missing-folder/a.m3d");
    const std::optional<QString> why = writeFileReplacing(path, "P\n");
    ASSERT_TRUE(why.has_value());
    EXPECT_FALSE(why->isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextFile, UnreadableFileIsReportedNotEmpty)
{
    QTemporaryDir dir;
    const LoadedBytes loaded = readFileBytes(dir.filePath("nothing-here.m3d"));
    // A missing file is reported by its status with an error text, rather than read as empty.
    EXPECT_EQ(loaded.status, ReadStatus::Missing);
    EXPECT_FALSE(loaded.error.isEmpty());
}

// A write cut short by a full disk must not count as a save: the old file
// stays and the caller hears why. A size limit stands in for the full disk.
TEST(TextFile, ShortWriteLeavesOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.m3d");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("P\n");
    }
    const std::optional<QString> why = [&] {
        // The limit lasts only as long as the lambda, so it is gone before the old file is read
        // back.
        const orvex::test::FileSizeLimit limit(64);
        return writeFileReplacing(path, QByteArray(4000, 'W'));
    }();
    EXPECT_TRUE(why.has_value());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("P\n"));
    // The failed write leaves no extra file in the directory either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.m3d"});
}
