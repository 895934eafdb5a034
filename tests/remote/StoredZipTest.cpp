// The reader of a service's ZIP answer: what the service's ZipFolder writes is read back
// whole; names that lead out of the output folder, damage and compression are refused.
#include "remote/StoredZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEnvironment.h"
#include "service/ZipFolder.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// Writes each file under dir/out, creating its folders, zips that folder with the service's
// ZipFolder and returns the archive's bytes. The folder and the old archive are removed first, so
// that files of an earlier call do not get in and ZipFolder, which refuses to write over an
// existing archive, can write again.
std::string Zip(const std::string& dir,
                const std::vector<std::pair<std::string, std::string>>& files) {
    fs::remove_all(dir + "/out");
    fs::remove(dir + "/a.zip");
    for (const auto& [name, bytes] : files) {
        fs::create_directories(fs::path(dir + "/out/" + name).parent_path());
        std::ofstream(dir + "/out/" + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> names;
    std::string error;
    EXPECT_TRUE(ZipFolder(dir + "/out", dir + "/a.zip", names, error)) << error;
    return test::ReadFile(dir + "/a.zip");
}

TEST(StoredZipTest, ReadsWhatTheServiceWrites) {
    const std::string dir = test::MakeTempDir("storedzip");
    // The movie's bytes hold a NUL, so the length is given to keep all five bytes.
    const std::string zip = Zip(dir, {{"talk.swf", std::string("FWS\0\x01", 5)},
                                      {"ruffle/ruffle.js", "player"},
                                      {"empty.htm", ""}});
    std::vector<ZipEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadStoredZip(zip, entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    // Entries come back in name order, so the empty file is first and the movie last.
    EXPECT_EQ(entries[0].name, "empty.htm");
    EXPECT_EQ(entries[0].bytes, "");
    EXPECT_EQ(entries[1].name, "ruffle/ruffle.js");
    EXPECT_EQ(entries[2].bytes, std::string("FWS\0\x01", 5));
}

TEST(StoredZipTest, RefusesWhatCouldHarm) {
    const std::string dir = test::MakeTempDir("storedzip-bad");
    // A name of the same length as the one stored is swapped in, everywhere it is.
    const auto renamed = [&](const std::string& name) {
        // A placeholder of x's of the same length is zipped, then replaced in both the local
        // header and the central directory. The stored name lengths and offsets stay right, while
        // the name itself is one ZipFolder would not write.
        std::string zip = Zip(dir, {{std::string(name.size(), 'x'), "data"}});
        for (size_t at; (at = zip.find(std::string(name.size(), 'x'))) != std::string::npos;)
            zip.replace(at, name.size(), name);
        return zip;
    };
    struct Case {
        std::string what, zip, error;
    };
    std::string damaged = Zip(dir, {{"a.swf", "data"}});
    damaged[damaged.find("data")] = 'D';
    std::string compressed = Zip(dir, {{"a.swf", "data"}});
    // Byte 8 of a local header and byte 10 of a central directory record hold the compression
    // method, and 8 means deflate.
    compressed[8] = 8;                                   // deflated, in the local header
    compressed[compressed.find("PK\x01\x02") + 10] = 8;  // and in the directory
    const Case cases[] = {
        {"parent", renamed("../evil"), "leads out"},
        {"inner parent", renamed("a/../../e"), "leads out"},
        {"absolute", renamed("/etc/evil"), "leads out"},
        {"backslash", renamed("..\\evil"), "leads out"},
        {"dot", renamed("./a"), "leads out"},
        {"empty part", renamed("a//b"), "leads out"},
        {"damaged", damaged, "checksum"},
        {"compressed", compressed, "compressed"},
        {"cut", Zip(dir, {{"a.swf", "data"}}).substr(0, 40), "not a ZIP"},
        {"not a zip", "hello", "not a ZIP"},
    };
    // Each case must fail, name its reason in the error and leave no entries behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ZipEntry> entries;
        std::string error;
        EXPECT_FALSE(ReadStoredZip(c.zip, entries, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(entries.empty());
    }
}

}  // namespace
}  // namespace lv
