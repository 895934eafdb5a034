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

TEST(LoadFailureTest, ExplainsAFailedLoadFromTheQuestionsAskedAndTheFileItself) {
    struct Case {
        const char* name;
        std::string bytes;
        InteractionLog log;
        ErrorCode expected;
    };
    InteractionLog none;
    InteractionLog password;
    password.passwordRequested = true;
    InteractionLog repair;
    repair.repairOffered = true;
    const Case cases[] = {
        {"text.ppt", "just some text\n", none, ErrorCode::NotAPresentation},
        {"encrypted.ppt", kCompoundFile + std::string(600, '\0') + Utf16("EncryptedSummary"), none,
         ErrorCode::PasswordProtected},
        {"encrypted.pptx", kCompoundFile + std::string(3000, 'x') + Utf16("EncryptedPackage"), none,
         ErrorCode::PasswordProtected},
        {"asked.pptx", "PK\x03\x04 zip", password, ErrorCode::PasswordProtected},
        {"broken.pptx", "PK\x03\x04 truncated", repair, ErrorCode::Damaged},
        {"fuzzed.ppt", kCompoundFile + std::string(100, '\x7f'), none, ErrorCode::Damaged},
        {"repair-asked.odp", "garbage", repair, ErrorCode::Damaged},
    };
    std::string dir = test::MakeTempDir("load");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name;
        test::WriteFile(path, c.bytes);
        AutomationError error = LoadFailure(path, c.log, "");
        EXPECT_EQ(error.code(), c.expected) << error.what();
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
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
}

}  // namespace
}  // namespace lv::office
