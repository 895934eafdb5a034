/*
 * Turns a form's name/value fields into converter options by looking each one up in the
 * converter's option table. It then derives the conversion settings from the defaults plus those
 * options.
 */
#include "service/ConversionForm.h"

#include <set>

namespace lv {
namespace {

// An empty value counts as true, so a field sent with no value sets its flag.
std::optional<bool> FlagValue(const std::string& value) {
    for (const char* yes : {"", "1", "true", "on", "yes"}) {
        if (value == yes)
            return true;
    }
    for (const char* no : {"0", "false", "off", "no"}) {
        if (value == no)
            return false;
    }
    return std::nullopt;
}

}  // namespace

bool ReadConversionForm(const std::vector<std::pair<std::string, std::string>>& fields,
                        ConvertOptions& options, std::string& error) {
    std::set<std::string> seen;
    for (const auto& [name, value] : fields) {
        // Names that already start with "-" are refused rather than looked up, so "--quality"
        // cannot pass as "quality".
        const ConvertOptionSpec* option =
            name.rfind("-", 0) == 0 ? nullptr : FindConvertOption("--" + name);
        if (!option) {
            error = "unknown field '" + name + "'";
            return false;
        }
        if (!option->conversion) {
            error =
                "the field '" + name + "' is an option of a converter's run, not of a conversion";
            return false;
        }
        if (!seen.insert(name).second) {
            error = "the field '" + name + "' is given twice";
            return false;
        }
        // A flag given as false is not stored at all, which leaves the option as if it were
        // absent.
        if (!option->needs) {
            std::optional<bool> on = FlagValue(value);
            if (!on) {
                error = InvalidValueMessage(*option, value, "use true or false");
                return false;
            }
            if (*on)
                option->store(value, options);
            continue;
        }
        if (std::string why = option->store(value, options); !why.empty()) {
            error = InvalidValueMessage(*option, value, why);
            return false;
        }
    }
    // Checks that span several options run only after every field has been stored.
    error = CheckConvertOptions(options);
    return error.empty();
}

ConversionSettings FormSettings(const ConvertOptions& options, const std::string& outputFolder,
                                std::string& error) {
    ConversionSettings base;  // the defaults
    // The output folder is set before the options are applied. The settings are returned even when
    // a conflict fills error.
    base.OutputDir = outputFolder;
    ConversionSettings settings = ApplyConvertOptions(base, options);
    error = ConvertSettingsConflict(options, settings);
    return settings;
}

}  // namespace lv
