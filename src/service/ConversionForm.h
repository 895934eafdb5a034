#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/ConversionSettings.h"
#include "core/ConvertOptions.h"

namespace lv {

// The options fields of a conversion form (name, value), read with the converter's own
// option table: a field is named like one of its conversion options without the
// leading "--" ("quality", "keep-animations") and takes the same values with the same
// checks and messages; a flag is set by "", "1", "true", "on" or "yes" and left unset
// by "0", "false", "off" or "no". Any other field (the converter's run options such as
// output-dir, jobs or preview among them), or a field given twice, is refused. On a
// refusal returns false with the message in `error`.
bool ReadConversionForm(const std::vector<std::pair<std::string, std::string>>& fields,
                        ConvertOptions& options, std::string& error);

// The settings a form asks for: the defaults (as lumivane-convert --defaults) with the
// options applied, writing into `outputFolder`. "" in `error` unless the options ask
// what the settings cannot give.
ConversionSettings FormSettings(const ConvertOptions& options, const std::string& outputFolder,
                                std::string& error);

}  // namespace lv
