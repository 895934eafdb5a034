/*
 * Tests converting language tags to Windows language ids and back, the right-to-left check by id,
 * and the numbered script class ScriptOfText gives a UTF-8 string. Each test walks a table and
 * streams the input as the failure message, so a failing row names itself.
 */
#include "office/snapshot/LanguageIds.h"

#include <gtest/gtest.h>

namespace lv::office::snapshot {
namespace {

// Input tags match regardless of case, and a script subtag is passed over. A bare language or an
// unknown region gives the language's default id. An unknown or empty tag gives 0, which maps back
// to an empty tag.
TEST(LanguageIdsTest, TagsGiveWindowsLanguageIdsAndBack) {
    struct Case {
        const char* tag;
        int32_t id;
        const char* back;  // the tag the id gives
    };
    const Case cases[] = {
        {"en-US", 1033, "en-US"},
        {"en-GB", 2057, "en-GB"},
        {"de-DE", 1031, "de-DE"},
        {"de-AT", 3079, "de-AT"},
        {"DE-at", 3079, "de-AT"},
        {"de", 1031, "de-DE"},
        {"de-CN", 1031, "de-DE"},  // an unknown region: the language's default
        {"he-IL", 1037, "he-IL"},
        {"ar-EG", 3073, "ar-EG"},
        {"zh-CN", 2052, "zh-CN"},
        {"zh-TW", 1028, "zh-TW"},
        {"ja-JP", 1041, "ja-JP"},
        {"ko-KR", 1042, "ko-KR"},
        {"sr-Latn-RS", 9242, "sr-RS"},  // the script subtag is passed over
        {"zxx", 1024, ""},              // no language: not proofed
        {"", 0, ""},
        {"tlh", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageIdOfTag(c.tag), c.id) << c.tag;
        EXPECT_EQ(TagOfLanguageId(c.id), c.back) << c.tag;
    }
}

TEST(LanguageIdsTest, RightToLeftLanguagesAreKnownByTheirPrimaryLanguage) {
    // 3073 and 1025 share their low ten bits, the primary-language part of a Windows id, so a
    // regional id counts as its base language.
    for (int32_t id : {1037, 1025, 3073, 1065, 1056})
        EXPECT_TRUE(IsRightToLeftLanguage(id)) << id;
    for (int32_t id : {1033, 1031, 2052, 0, 1024})
        EXPECT_FALSE(IsRightToLeftLanguage(id)) << id;
}

// The classes seen here are 1 for Latin and Cyrillic, 2 for Chinese, Japanese and Korean, and 3
// for Hebrew, Arabic and Thai. Digits, spaces and punctuation are passed over, as the leading "12,
// " shows, and text with nothing else gives 0.
TEST(LanguageIdsTest, TheFirstCharacterOfAScriptDecidesTheTextsScript) {
    struct Case {
        const char* text;
        int32_t script;
    };
    const Case cases[] = {
        {"Hello", 1},
        {"\xD0\x9F\xD1\x80\xD0\xB8", 1},              // Cyrillic
        {"12, \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 3},  // digits, then Hebrew
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", 3},      // Arabic
        {"\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1", 3},  // Thai
        {"\xE4\xBD\xA0\xE5\xA5\xBD abc", 2},          // Chinese first
        {"\xE3\x81\x82", 2},                          // Hiragana
        {"\xEA\xB0\x80", 2},                          // Hangul
        {"  (42) \xE2\x80\x94 !", 0},                 // only weak characters
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptOfText(c.text), c.script) << c.text;
}

}  // namespace
}  // namespace lv::office::snapshot
