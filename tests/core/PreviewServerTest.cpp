/*
 * Starts a PreviewServer on a temporary folder and probes it with raw requests from HttpRequest.
 * The fixture builds a folder whose name contains a space. Inside it are a player page, a movie,
 * Ruffle files, an oddly named page and links pointing both inside and outside, and a secret file
 * sits one level up. The cases check content types and status codes, that no encoded or linked
 * path leaves the folder, and that malformed targets and foreign Host headers are refused. They
 * also check that the socket binds only to loopback and closes on Stop, and that Start rejects a
 * path that is not a folder.
 */
#include "core/PreviewServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PreviewClient.h"
#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;
using test::HttpRequest;

// The local address of the listening socket on `port`, as /proc/net/tcp shows it.
std::string ListeningAddress(int port) {
    // Each line of /proc/net/tcp gives slot, local address:port in hex, remote address and state;
    // state 0A means listening. For port 8080, `wanted` is ":1F90", so the last five characters of
    // the local field are matched and the hex address before them is returned. The function
    // returns empty when no listening socket matches.
    std::ifstream in("/proc/net/tcp");
    std::string line;
    // Eight bytes hold the colon, four hex digits and the terminator for any 16-bit port.
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wanted)
            return local.substr(0, local.size() - 5);
    }
    return "";
}

class PreviewServerTest : public testing::Test {
protected:
    void SetUp() override {
        root = test::MakeTempDir("preview");
        folder = root + "/out dir";
        fs::create_directories(folder + "/ruffle");
        test::WriteFile(folder + "/deck.html", "<html>deck</html>");
        test::WriteFile(folder + "/deck.swf", std::string("FWS\x05") + std::string(5000, 'x'));
        test::WriteFile(folder + "/ruffle/ruffle.js", "ruffle();");
        // The length is given explicitly because the leading NUL would otherwise end the string at
        // once.
        test::WriteFile(folder + "/ruffle/0123abcd.wasm", std::string("\0asm", 4));
        test::WriteFile(folder + "/a b#c.html", "odd name");
        test::WriteFile(root + "/secret.txt", "secret");
        // out-link.txt and up lead out of the served folder, while in-link.swf stays inside it;
        // only the inside link may be served.
        fs::create_symlink(root + "/secret.txt", folder + "/out-link.txt");
        fs::create_directory_symlink(root, folder + "/up");
        fs::create_symlink(folder + "/deck.swf", folder + "/in-link.swf");
        std::string why;
        ASSERT_TRUE(server.Start(folder, why)) << why;
    }

    std::string root, folder;
    PreviewServer server;
};

TEST_F(PreviewServerTest, ServesTheFolderWithItsTypes) {
    struct Case {
        std::string target;
        int status;
        std::string type;
        std::string body;
    };
    // The targets are percent-decoded before lookup, and the query string is ignored. A missing
    // file and a bare folder both get 404 with a plain-text body.
    const Case cases[] = {
        {"/deck.html", 200, "text/html; charset=utf-8", "<html>deck</html>"},
        {"/deck.swf", 200, "application/x-shockwave-flash", test::ReadFile(folder + "/deck.swf")},
        {"/ruffle/ruffle.js", 200, "text/javascript; charset=utf-8", "ruffle();"},
        {"/ruffle/0123abcd.wasm", 200, "application/wasm", std::string("\0asm", 4)},
        {"/a%20b%23c.html", 200, "text/html; charset=utf-8", "odd name"},
        {"/deck.html?v=2", 200, "text/html; charset=utf-8", "<html>deck</html>"},
        {"/in-link.swf", 200, "application/x-shockwave-flash",
         test::ReadFile(folder + "/deck.swf")},
        {"/missing.swf", 404, "text/plain; charset=utf-8", "Not found\n"},
        {"/ruffle", 404, "text/plain; charset=utf-8", "Not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        test::HttpAnswer answer = HttpRequest(server.port(), c.target);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, c.type);
        EXPECT_EQ(answer.body, c.body);
    }
    test::HttpAnswer head = HttpRequest(server.port(), "/deck.swf", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // GET and HEAD are answered; POST gets 405.
    EXPECT_EQ(HttpRequest(server.port(), "/deck.swf", "POST").status, 405);
    // The folder's player pages are listed at its root.
    test::HttpAnswer index = HttpRequest(server.port(), "/");
    EXPECT_EQ(index.status, 200);
    // In the root listing each href is percent-encoded, while the link text is the raw file name.
    EXPECT_NE(index.body.find("<a href=\"deck.html\">deck.html</a>"), std::string::npos);
    EXPECT_NE(index.body.find("<a href=\"a%20b%23c.html\">a b#c.html</a>"), std::string::npos);
    EXPECT_EQ(server.Url("a b#c.html"),
              "http://127.0.0.1:" + std::to_string(server.port()) + "/a%20b%23c.html");
}

TEST_F(PreviewServerTest, NothingOutsideTheFolderIsReachable) {
    // Plain or percent-encoded dot segments, encoded slashes and links that lead out of the folder
    // must all give 403 with no trace of the secret in the body.
    const char* targets[] = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/ruffle/../../secret.txt",
        "/ruffle/%2e%2e%2f%2e%2e%2fsecret.txt",
        "/..%2fsecret.txt",
        "/out-link.txt",
        "/up/secret.txt",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        test::HttpAnswer answer = HttpRequest(server.port(), target);
        EXPECT_EQ(answer.status, 403);
        EXPECT_EQ(answer.body.find("secret"), std::string::npos);
    }
    // A bad escape, an encoded NUL, a cut-off escape and a target without a leading slash each
    // give 400.
    const char* malformed[] = {"/%zz", "/a%00b", "/deck%2", "deck.html"};
    for (const char* target : malformed) {
        SCOPED_TRACE(target);
        EXPECT_EQ(HttpRequest(server.port(), target).status, 400);
    }
    // Another site's name that resolves here (DNS rebinding) gets nothing.
    EXPECT_EQ(HttpRequest(server.port(), "/deck.html", "GET", "evil.example:80").status, 403);
    // A localhost name with the server's own port is accepted.
    EXPECT_EQ(HttpRequest(server.port(), "/deck.html", "GET",
                          "localhost:" + std::to_string(server.port()))
                  .status,
              200);
}

TEST_F(PreviewServerTest, ListensOnLoopbackOnlyAndStops) {
    const int port = server.port();
    EXPECT_EQ(ListeningAddress(port), "0100007F");  // 127.0.0.1
    server.Stop();
    EXPECT_FALSE(server.running());
    // Status 0 means the connection was refused after Stop.
    EXPECT_EQ(HttpRequest(port, "/deck.html").status, 0);
    EXPECT_EQ(ListeningAddress(port), "");
}

TEST(PreviewServerStartTest, FolderThatIsNoFolderIsRefused) {
    const std::string root = test::MakeTempDir("preview-bad");
    test::WriteFile(root + "/file", "x");
    PreviewServer server;
    std::string why;
    // A regular file is refused with a reason in `why`, and so is a missing path.
    EXPECT_FALSE(server.Start(root + "/file", why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(server.Start(root + "/missing", why));
    EXPECT_FALSE(server.running());
}

TEST(PreviewContentTypeTest, Table) {
    // The extension is matched without regard to case, and only the last one counts. A name
    // without an extension, or with a dot only in its folder part, gets octet-stream.
    EXPECT_EQ(PreviewContentType("a.WASM"), "application/wasm");
    EXPECT_EQ(PreviewContentType("x/core.ruffle.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(PreviewContentType("ruffle.js.map"), "application/json");
    EXPECT_EQ(PreviewContentType("LICENSE_MIT"), "application/octet-stream");
    EXPECT_EQ(PreviewContentType("dir.d/file"), "application/octet-stream");
}

}  // namespace
}  // namespace lv
