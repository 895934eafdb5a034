// lumivane-convert --preview: converts with a player page, then serves the output folder
// on 127.0.0.1 until Ctrl-C, with the browser pointed at the page.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "ConverterRun.h"
#include "PreviewClient.h"
#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;
using test::HttpRequest;

// Each test gets its own root holding tmp (the converter's TMPDIR), out (the output folder) and
// bin, which holds a fake xdg-open placed first on PATH so the browser launch only appends its
// address to root/opened.
class PreviewCommandTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(test::ConverterPath()))
            GTEST_SKIP() << "lumivane-convert is not built";
        root = test::MakeTempDir("preview");
        tmp = root + "/tmp";
        out = root + "/out";
        fs::create_directories(tmp);
        // A stand-in browser that records the address it was asked to open.
        const std::string bin = root + "/bin";
        fs::create_directories(bin);
        test::WriteFile(bin + "/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + root + "/opened'\n");
        // owner_all makes the script executable; PATH lookup would not run it otherwise.
        fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
        // The previous PATH is kept so TearDown can put it back.
        oldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        if (!oldPath.empty())
            setenv("PATH", oldPath.c_str(), 1);
    }

    // Starts the converter and waits for the address it serves at; "" on failure.
    std::string StartPreview(const std::vector<std::string>& args) {
        pid = test::StartConverter(args, tmp, root + "/stdout", root + "/stderr");
        const std::regex line("Previewing .* at (http://127\\.0\\.0\\.1:([0-9]+)/[^ ]*) ");
        // Polls stdout every 100 ms for up to 1200 tries, about two minutes, since conversion
        // finishes before serving is announced.
        for (int i = 0; i < 1200; ++i) {
            std::smatch match;
            const std::string text = test::ReadFile(root + "/stdout");
            if (std::regex_search(text, match, line)) {
                port = std::stoi(match[2]);
                return match[1];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }

    // SIGINT plays the part of Ctrl-C; the returned code is the converter's exit code or 128 plus
    // a signal.
    int Interrupt() {
        ::kill(pid, SIGINT);
        return test::WaitConverter(pid);
    }

    std::string root, tmp, out, oldPath;
    pid_t pid = -1;
    int port = 0;
};

TEST_F(PreviewCommandTest, ConvertsServesAndStopsOnInterrupt) {
    const std::string url =
        StartPreview({"--defaults", "--output-dir", out,
                      test::SourceDir() + "/tests/fixtures/decks/fixture.pptx", "--preview"});
    ASSERT_FALSE(url.empty()) << test::ReadFile(root + "/stderr");
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port) + "/fixture.html");

    // The wasm file's name is not fixed, so it is looked up in the output folder.
    std::string wasm;
    for (const auto& entry : fs::directory_iterator(out + "/ruffle")) {
        if (entry.path().extension() == ".wasm")
            wasm = entry.path().filename();
    }
    ASSERT_FALSE(wasm.empty());
    struct Case {
        std::string target;
        int status;
        std::string type;
    };
    // Each case pairs a request target with the expected status and content type; the 403 cases
    // try to leave the output folder by a literal "..", percent-encoded dots in lower and upper
    // case, and a symlink.
    const Case cases[] = {
        {"/fixture.html", 200, "text/html; charset=utf-8"},
        {"/fixture.htm", 200, "text/html; charset=utf-8"},
        {"/fixture.swf", 200, "application/x-shockwave-flash"},
        {"/ruffle/ruffle.js", 200, "text/javascript; charset=utf-8"},
        {"/ruffle/" + wasm, 200, "application/wasm"},
        {"/../tmp", 403, "text/plain; charset=utf-8"},
        {"/%2e%2e/stdout", 403, "text/plain; charset=utf-8"},
        {"/ruffle/%2E%2E/%2E%2E/stdout", 403, "text/plain; charset=utf-8"},
        {"/outside", 403, "text/plain; charset=utf-8"},
    };
    // The link points at a file outside out, so serving it would leak a file beyond the folder.
    fs::create_symlink(root + "/stdout", out + "/outside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        test::HttpAnswer answer = HttpRequest(port, c.target);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, c.type);
    }
    // The served swf must match the file on disk byte for byte.
    EXPECT_EQ(HttpRequest(port, "/fixture.swf").body, test::ReadFile(out + "/fixture.swf"));

    // The browser was sent to the page.
    for (int i = 0; i < 50 && !fs::exists(root + "/opened"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The fake xdg-open appends the address and a newline, so this also checks it was called
    // exactly once.
    EXPECT_EQ(test::ReadFile(root + "/opened"), url + "\n");

    EXPECT_EQ(Interrupt(), 0);
    EXPECT_NE(test::ReadFile(root + "/stdout").find("Preview stopped."), std::string::npos);
    // Once interrupted, nothing answers on the port, which the request reports as status 0.
    EXPECT_EQ(HttpRequest(port, "/fixture.html").status, 0);
    // The symlink belongs to the test, so it is removed before the output tree is checked.
    fs::remove(out + "/outside");
    // No file or folder name anywhere in the output may start with a dot.
    for (const auto& entry : fs::recursive_directory_iterator(out))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// With no deck to convert, --preview serves the folder as it is: the address ends at "/" and the
// root answers with an index linking each file.
TEST_F(PreviewCommandTest, WithoutDecksShowsTheFolderAsItIs) {
    fs::create_directories(out);
    test::WriteFile(out + "/talk.html", "<html></html>");
    const std::string url = StartPreview({"--defaults", "--preview", "--output-dir", out});
    ASSERT_FALSE(url.empty()) << test::ReadFile(root + "/stderr");
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port) + "/");
    test::HttpAnswer index = HttpRequest(port, "/");
    EXPECT_EQ(index.status, 200);
    EXPECT_NE(index.body.find("<a href=\"talk.html\">talk.html</a>"), std::string::npos);
    EXPECT_EQ(Interrupt(), 0);
}

}  // namespace
}  // namespace lv
