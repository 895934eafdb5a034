#pragma once

#include <string>

#include "core/ConversionSettings.h"

namespace lv {

// Keeps the conversion settings in QSettings("Corvanti", "Lumivane"): the registry on
// Windows, an INI file under XDG_CONFIG_HOME (else ~/.config) on Linux. Value names are
// the field names. Store failures are silent: a missing value gives its default and a
// failed write is ignored.
struct SettingsStore {
    // The default output folder: the user's documents folder (created when missing)
    // followed by "/My Converted Files". The folder itself is not created here.
    static std::string DefaultOutputDir();

    // Fills `settings` from the store; values are taken as stored, without range checks.
    // Creates the documents folder, and the output folder (one level) when it does not
    // exist.
    static void Load(ConversionSettings& settings);

    // Fills `settings` from the store as Load does, but creates no folder: for the
    // converter, whose --output-dir may replace the stored folder.
    static void Read(ConversionSettings& settings);

    // Writes every value.
    static void Save(const ConversionSettings& settings);
};

}  // namespace lv
