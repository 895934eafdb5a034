#pragma once

#include <string>

namespace lv::test {

// Points HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and XDG_DATA_HOME at a
// fresh temporary folder (removed at exit) and sets the application identity. Every
// test main calls it before anything else.
void PrepareEnvironment();

// The temporary home made by PrepareEnvironment.
const std::string& TestHome();

// A new empty folder under the test home.
std::string MakeTempDir(const std::string& prefix = "t");

// The project's source folder, and the shared samples folder when it exists (else "").
std::string SourceDir();
std::string SamplesDir();

// Whole-file helpers.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace lv::test
