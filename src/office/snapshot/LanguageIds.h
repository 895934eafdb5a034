#pragma once

#include <cstdint>
#include <string>

namespace lv::office::snapshot {

// Windows language ids (LANGID: the primary language in the low 10 bits, the sub-language
// above), as the object model's LanguageID answers them, and BCP 47 tags ("en-US", "he",
// "zh-CN"), as web pages name languages.

// The id of a BCP 47 tag, by its language and region ("de-AT" 3079); a known language
// with an unknown or no region gets its default sub-language ("de" 1031). 1024
// (msoLanguageIDNoProofing) for "zxx", 0 for an empty or unknown language.
int32_t LanguageIdOfTag(const std::string& tag);

// The BCP 47 tag of an id ("en-US" for 1033); "" for 0, 1024 and unknown ids.
std::string TagOfLanguageId(int32_t id);

// Whether the language is written from right to left (Arabic, Hebrew, Persian, Urdu, ...).
bool IsRightToLeftLanguage(int32_t id);

// Which of the office's three fonts and locales writes a text: 1 Western (Latin, Greek,
// Cyrillic, ...), 2 Asian (Chinese, Japanese, Korean), 3 Complex (right-to-left and
// Indic scripts, Thai, ...). The first character of a script decides; 0 for a text of
// only digits, spaces, punctuation and symbols, which the office writes as Western.
int32_t ScriptOfText(const std::string& utf8);

}  // namespace lv::office::snapshot
