/*
 * Checks how command-line arguments are split into presentations to open and refused arguments,
 * using real files, a folder and a symbolic link made in a fresh temporary directory.
 */
#include "app/CommandLineFiles.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>

#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

TEST(CommandLineFilesTest, PresentationsJoinOthersAreRefused) {
    const std::string dir = test::MakeTempDir("args");
    test::WriteFile(dir + "/talk.pptx", "x");
    test::WriteFile(dir + "/LOUD.PPT", "x");
    test::WriteFile(dir + "/notes.txt", "x");
    test::WriteFile(dir + "/a b#c.odp", "x");
    fs::create_directories(dir + "/folder.ppt");
    fs::create_symlink(dir + "/talk.pptx", dir + "/link.pptx");
    const QString d = QString::fromStdString(dir);
    // The first three are accepted in argument order, and the file URL comes back as a plain path
    // with its space and # decoded. The link resolves to talk.pptx, which is already taken, so it
    // lands in neither list. The text file, the missing file, the folder and the web address are
    // refused in their order.
    const QStringList arguments = {
        d + "/talk.pptx",
        d + "/LOUD.PPT",
        QUrl::fromLocalFile(d + "/a b#c.odp").toString(),
        d + "/notes.txt",
        d + "/missing.pptx",
        d + "/folder.ppt",
        d + "/link.pptx",  // the target, already listed
        QStringLiteral("https://example.com/talk.pptx"),
    };
    QStringList refused;
    const QStringList paths = CommandLinePresentations(arguments, refused);
    EXPECT_EQ(paths, (QStringList{d + "/talk.pptx", d + "/LOUD.PPT", d + "/a b#c.odp"}));
    EXPECT_EQ(refused, (QStringList{d + "/notes.txt", d + "/missing.pptx", d + "/folder.ppt",
                                    QStringLiteral("https://example.com/talk.pptx")}));
}

}  // namespace
}  // namespace lv
