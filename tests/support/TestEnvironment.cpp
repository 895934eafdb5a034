/*
 * Keeps one temporary home per test process: PrepareEnvironment creates it and points the home and
 * XDG variables at it, and the other helpers build paths in it or read and write whole files.
 */
#include "TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/AppIdentity.h"

namespace lv::test {
namespace fs = std::filesystem;

namespace {
std::string g_home;
int g_counter = 0;

void RemoveHome() {
    // Setting LV_KEEP_TEST_HOME leaves the folder on disk after exit.
    if (!g_home.empty() && !std::getenv("LV_KEEP_TEST_HOME")) {
        std::error_code ec;
        fs::remove_all(g_home, ec);
    }
}
}  // namespace

void PrepareEnvironment() {
    // Later calls do nothing, so the folder, variables and exit-time removal are set up once.
    if (!g_home.empty())
        return;
    std::string templ = (fs::temp_directory_path() / "lvtest-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("cannot create a test home");
    g_home = templ;
    for (const char* sub : {"config", "cache", "state", "data"})
        fs::create_directories(g_home + "/" + sub);
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_home + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (g_home + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/data").c_str(), 1);
    std::atexit(RemoveHome);
    SetApplicationIdentity();
}

const std::string& TestHome() {
    return g_home;
}

std::string MakeTempDir(const std::string& prefix) {
    // The counter keeps names new (t1, t2, ...); remove_all clears any leftover before the folder
    // is made.
    std::string dir = g_home + "/" + prefix + std::to_string(++g_counter);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string SourceDir() {
    return LV_SOURCE_DIR;
}

std::string SamplesDir() {
    // When LV_SAMPLES_DIR is set it decides alone: a value that is not a folder gives "" without
    // trying the default.
    if (const char* env = std::getenv("LV_SAMPLES_DIR"))
        return fs::is_directory(env) ? env : "";
    fs::path p = fs::path(LV_SOURCE_DIR).parent_path() / "shared" / "samples";
    return fs::is_directory(p) ? p.string() : "";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace lv::test
