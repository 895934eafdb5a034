#include "office/libreoffice/LoadFailure.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace lv::office {
namespace {

const std::string kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

std::string Utf16(const std::string& ascii) {
    std::string wide;
    for (char c : ascii)
        wide += std::string{c, '\0'};
    return wide;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}
void Put16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

constexpr uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;

// A small compound file as PowerPoint 97-2003 writes one, 512-byte sectors: 0 the
// allocation table, 1 the directory, 2 the small-stream table, 3 the small streams.
// Its root holds two streams, each in one 64-byte small sector: `first` (with the
// bytes of `firstBytes`) and "PowerPoint Document".
std::string CompoundFile(const std::string& first, const std::string& firstBytes) {
    std::string file(512 * 5, '\0');
    file.replace(0, 8, kCompoundFile);
    Put16(file, 24, 0x3E);
    Put16(file, 26, 3);
    Put16(file, 28, 0xFFFE);
    Put16(file, 30, 9);
    Put16(file, 32, 6);
    Put32(file, 44, 1);     // one allocation sector
    Put32(file, 48, 1);     // the directory starts at sector 1
    Put32(file, 56, 4096);  // streams below this size are small
    Put32(file, 60, 2);     // small-stream table at sector 2
    Put32(file, 64, 1);
    Put32(file, 68, kEnd);  // no further allocation-sector list
    Put32(file, 76, 0);
    for (int i = 1; i < 109; ++i)
        Put32(file, 76 + 4 * i, kFree);
    auto sector = [](int n) { return static_cast<size_t>(512 * (n + 1)); };
    for (int i = 0; i < 128; ++i)
        Put32(file, sector(0) + 4 * i, i == 0 ? kFatSector : i <= 3 ? kEnd : kFree);
    for (int i = 0; i < 128; ++i)
        Put32(file, sector(2) + 4 * i, i <= 1 ? kEnd : kFree);
    auto entry = [&](int index, const std::string& name, uint8_t type, uint32_t right,
                     uint32_t child, uint32_t start, uint32_t size) {
        size_t at = sector(1) + 128 * index;
        file.replace(at, 2 * name.size(), Utf16(name));
        Put16(file, at + 64, static_cast<uint16_t>(2 * name.size() + 2));
        file[at + 66] = static_cast<char>(type);
        Put32(file, at + 68, kFree);
        Put32(file, at + 72, right);
        Put32(file, at + 76, child);
        Put32(file, at + 116, start);
        Put32(file, at + 120, size);
    };
    entry(0, "Root Entry", 5, kFree, 1, 3, 128);
    entry(1, first, 2, 2, kFree, 0, static_cast<uint32_t>(firstBytes.size()));
    entry(2, "PowerPoint Document", 2, kFree, kFree, 1, 40);
    file.replace(sector(3), firstBytes.size(), firstBytes);
    return file;
}

// The CurrentUserAtom that starts the "Current User" stream, with its header token.
std::string CurrentUser(uint32_t token) {
    std::string atom(32, '\0');
    Put16(atom, 2, 0x0FF6);
    Put32(atom, 4, 24);
    Put32(atom, 8, 0x14);
    Put32(atom, 12, token);
    return atom;
}

// A zip archive with one stored, empty member and its central directory.
std::string Zip(bool whole) {
    std::string local = std::string("PK\x03\x04", 4) + std::string(22, '\0') + "\x01\0\0\0a";
    std::string central = std::string("PK\x01\x02", 4) + std::string(24, '\0') +
                          std::string("\x01\0", 2) + std::string(16, '\0') + "a";
    std::string end = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    Put16(end, 8, 1);
    Put16(end, 10, 1);
    Put32(end, 12, static_cast<uint32_t>(central.size()));
    Put32(end, 16, static_cast<uint32_t>(local.size()));
    std::string zip = local + central + end;
    return whole ? zip : zip.substr(0, local.size() + 10);
}

TEST(LoadFailureTest, ExplainsAFailedLoadFromTheQuestionsAskedAndTheFileItself) {
    struct Case {
        const char* name;
        std::string bytes;
        InteractionLog log;
        ErrorCode expected;
        const char* text;
    };
    InteractionLog none;
    InteractionLog password;
    password.passwordRequested = true;
    InteractionLog repair;
    repair.repairOffered = true;
    const std::string plain = CompoundFile("Current User", CurrentUser(0xE391C05F));
    std::string brokenChain = plain;
    Put32(brokenChain, 512 + 4 * 1, 99);  // the directory's chain leads out of the file
    std::string textInside = plain;       // a slide saying "EncryptedSummary"
    textInside.replace(512 * 4 + 64, 32, Utf16("EncryptedSummary"));
    const char* kPassword = "the presentation is protected by a password";
    const char* kDamaged = "the presentation is damaged and cannot be read";
    const char* kCannotOpen =
        "LibreOffice could not open the presentation (it is damaged, or in a format "
        "LibreOffice does not read)";
    const Case cases[] = {
        {"text.ppt", "just some text\n", none, ErrorCode::NotAPresentation,
         "the file is not a presentation"},
        // RC4 CryptoAPI: only the Current User stream's token says so.
        {"encrypted.ppt", CompoundFile("Current User", CurrentUser(0xF3D1C4DF)), none,
         ErrorCode::PasswordProtected, kPassword},
        {"summary.ppt", CompoundFile("EncryptedSummary", "x"), none, ErrorCode::PasswordProtected,
         kPassword},
        {"encrypted.pptx", CompoundFile("EncryptedPackage", std::string(64, 'x')), none,
         ErrorCode::PasswordProtected, kPassword},
        {"asked.pptx", Zip(true), password, ErrorCode::PasswordProtected, kPassword},
        // The structure reads fine: the office could not open it, no more is known.
        {"plain.ppt", plain, none, ErrorCode::CannotOpen, kCannotOpen},
        {"words.ppt", textInside, none, ErrorCode::CannotOpen, kCannotOpen},
        {"whole.pptx", Zip(true), none, ErrorCode::CannotOpen, kCannotOpen},
        // Evidence of damage: a broken structure, or the office offered a repair.
        {"chain.ppt", brokenChain, none, ErrorCode::Damaged, kDamaged},
        {"cut.ppt", plain.substr(0, 512 * 3), none, ErrorCode::Damaged, kDamaged},
        {"fuzzed.ppt", kCompoundFile + std::string(100, '\x7f'), none, ErrorCode::Damaged,
         kDamaged},
        {"cut.pptx", Zip(false), none, ErrorCode::Damaged, kDamaged},
        {"broken.pptx", Zip(true), repair, ErrorCode::Damaged, kDamaged},
        {"repair-asked.odp", "garbage", repair, ErrorCode::Damaged, kDamaged},
    };
    std::string dir = test::MakeTempDir("load");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name;
        test::WriteFile(path, c.bytes);
        AutomationError error = LoadFailure(path, c.log, "");
        EXPECT_EQ(error.code(), c.expected) << error.what();
        EXPECT_EQ(std::string(error.what()), "cannot open " + path + ": " + c.text);
        EXPECT_EQ(LooksEncrypted(path),
                  c.expected == ErrorCode::PasswordProtected && !c.log.passwordRequested);
    }
}

TEST(LoadFailureTest, RecognisesTheEncryptedSamples) {
    std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared samples";
    EXPECT_TRUE(LooksEncrypted(samples + "/poi-Password_Protected-hello.ppt"));
    EXPECT_TRUE(LooksEncrypted(samples + "/tika-testPPT_protected_passtika.pptx"));
    EXPECT_FALSE(LooksEncrypted(samples + "/poi-bug56240.ppt"));
    EXPECT_FALSE(LooksEncrypted(
        samples + "/poi-clusterfuzz-testcase-minimized-POIHSLFFuzzer-6614960949821440.ppt"));
    // The encrypted .ppt sample, with no reason from the office.
    std::string path = samples + "/poi-Password_Protected-hello.ppt";
    AutomationError error = LoadFailure(path, InteractionLog{}, "");
    EXPECT_EQ(error.code(), ErrorCode::PasswordProtected) << error.what();
}

}  // namespace
}  // namespace lv::office
