// End-to-end runs of the lumivane-convert program on the project's fixture decks and,
// when present, the shared sample decks: exit statuses, one error line per bad deck,
// nothing half-written or temporary left behind, no office process outliving a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ConverterRun.h"
#include "TestEnvironment.h"

namespace lv {
namespace {
namespace fs = std::filesystem;
using test::ConverterResult;

std::string Fixture(const std::string& name) {
    return test::SourceDir() + "/tests/fixtures/decks/" + name;
}

// The frame count of a complete SWF file, or -1 when the file is not one (bad
// signature, or a header length that differs from the file's: a partial write).
int SwfFrames(const std::string& path) {
    std::string bytes = test::ReadFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 3, "FWS") != 0)
        return -1;
    uint32_t declared = 0;
    for (int i = 0; i < 4; ++i)
        declared |= uint32_t(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
    if (declared != bytes.size())
        return -1;
    int bits = static_cast<unsigned char>(bytes[8]) >> 3;
    size_t at = 8 + (5 + 4 * bits + 7) / 8 + 2;
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Sends Ctrl-C every millisecond (signals sent closer merge into one) until the converter
// ends, so that the next one comes while the first one's cancel runs; its exit status.
int InterruptAgainUntilEnded(pid_t pid) {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ::kill(pid, SIGINT);
    }
}

class ConvertCommandTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(test::ConverterPath()))
            GTEST_SKIP() << "lumivane-convert is not built";
        root = test::MakeTempDir("run");
        tmp = root + "/tmp";
        out = root + "/out";
        fs::create_directories(tmp);
    }

    ConverterResult Run(std::vector<std::string> args) { return test::RunConverter(args, tmp); }

    // Nothing half-done may stay: every movie whole, no temporary folder or file in the
    // output folder, no office process and nothing in the temporary folder.
    void ExpectNothingLeftBehind() {
        for (const std::string& name : test::TreeListing(out)) {
            EXPECT_EQ(name.find("_zzz_"), std::string::npos) << name;
            EXPECT_NE(name[0], '.') << name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".swf") {
                EXPECT_GT(SwfFrames(out + "/" + name), 0) << name;
            }
        }
        EXPECT_EQ(test::TreeListing(tmp), std::vector<std::string>{});
        EXPECT_EQ(test::ProcessesMentioning(tmp), std::vector<int>{});
    }

    std::string root, tmp, out;
};

TEST_F(ConvertCommandTest, UsageHelpAndVersion) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string inOut, inErr;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: lumivane-convert [options] FILE...", ""},
        {{"--version"}, 0, "lumivane-convert ", ""},
        {{}, 2, "", "lumivane-convert: no presentation given\n"},
        {{"--bogus", "a.ppt"}, 2, "", "unknown option --bogus"},
        {{"--navigation", "bar", "--autoplay", "loop", "a.ppt"}, 2, "", "exclude each other"},
        {{"--size", "8x8", "a.ppt"}, 2, "", "16..2048"},
    };
    for (const Case& c : cases) {
        ConverterResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ConvertCommandTest, EveryFixtureFormatConverts) {
    fs::create_directories(out);  // the converter makes only the last level
    for (const char* name : {"fixture.ppt", "fixture.pps", "fixture.pptx", "fixture.ppsx",
                             "fixture.odp", "twelve.pptx"}) {
        std::string folder = out + "/" + name;
        ConverterResult r = Run({"--defaults", "--quiet", "--output-dir", folder, Fixture(name)});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(r.err, "") << name;
        std::string base = fs::path(name).stem();
        int frames = SwfFrames(folder + "/" + base + ".swf");
        EXPECT_GE(frames, 5) << name;
        if (base == "twelve") {
            EXPECT_EQ(frames, 12);
        }
        EXPECT_TRUE(fs::exists(folder + "/" + base + ".htm")) << name;
    }
    ExpectNothingLeftBehind();
}

TEST_F(ConvertCommandTest, SplitWritesOneMovieAndPagePerSlide) {
    ConverterResult r = Run({"--defaults", "--split", "--output-dir", out, Fixture("twelve.pptx")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("1 of 1 decks converted into " + out), std::string::npos) << r.out;
    std::vector<std::string> expected;
    for (int n = 1; n <= 12; ++n) {
        char movie[32], page[32];
        std::snprintf(movie, sizeof movie, "twelve_%04d.swf", n);
        std::snprintf(page, sizeof page, "twelve_%04d.htm", n);
        expected.push_back(movie);
        if (n > 1)
            expected.push_back(page);
        EXPECT_EQ(SwfFrames(out + "/" + movie), 1) << movie;
    }
    expected.push_back("twelve.htm");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::TreeListing(out), expected);
    ExpectNothingLeftBehind();
}

TEST_F(ConvertCommandTest, OddFileNamesGiveAPageNamingTheMovie) {
    // Characters that mean something in URLs, HTML and shells, and non-ASCII letters.
    const std::string base = "my deck #1 100% & \"q\" 'é' <日本>";
    std::string decks = root + "/decks";
    fs::create_directories(decks);
    fs::copy_file(Fixture("fixture.pptx"), decks + "/" + base + ".pptx");
    ConverterResult r =
        Run({"--defaults", "--quiet", "--output-dir", out, decks + "/" + base + ".pptx"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(SwfFrames(out + "/" + base + ".swf"), 0);
    std::string page = test::ReadFile(out + "/" + base + ".htm");
    const std::string encoded =
        "my%20deck%20%231%20100%25%20%26%20%22q%22%20%27%C3%A9%27%20%3C%E6%97%A5%E6%9C%AC%3E.swf";
    EXPECT_NE(page.find("<EMBED src=\"" + encoded + "\""), std::string::npos) << page;
    EXPECT_NE(page.find("<PARAM NAME=movie VALUE=\"" + encoded + "\">"), std::string::npos);
    ExpectNothingLeftBehind();
}

TEST_F(ConvertCommandTest, BadDecksFailOneLineEachAndGoodDecksConvert) {
    std::vector<std::string> good = {Fixture("fixture.pptx"), Fixture("twelve.pptx")};
    std::vector<std::string> bad = {Fixture("not-a-presentation.ppt"), Fixture("truncated.pptx"),
                                    test::SourceDir() + "/tests/fixtures/decks/absent.pptx"};
    if (std::string samples = test::SamplesDir(); !samples.empty()) {
        for (const char* name :
             {"poi-Password_Protected-hello.ppt", "tika-testPPT_protected_passtika.pptx",
              "poi-Divino_Revelado.pptx",
              "poi-clusterfuzz-testcase-minimized-POIHSLFFuzzer-6614960949821440.ppt"})
            bad.push_back(samples + "/" + name);
        good.push_back(samples + "/poi-bullets.ppt");
        good.push_back(samples + "/poi-testPPT.ppsx");
    }
    // Good and bad interleaved.
    std::vector<std::string> args = {"--defaults", "--output-dir", out, "--jobs", "2"};
    for (size_t i = 0; i < std::max(good.size(), bad.size()); ++i) {
        if (i < bad.size())
            args.push_back(bad[i]);
        if (i < good.size())
            args.push_back(good[i]);
    }
    ConverterResult r = Run(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // One line per bad deck, each naming its file; no line for a good deck.
    std::vector<std::string> lines;
    for (const std::string& line : r.errLines()) {
        if (line.rfind("error: ", 0) == 0)
            lines.push_back(line);
    }
    EXPECT_EQ(lines.size(), bad.size()) << r.err;
    for (const std::string& deck : bad) {
        int naming = 0;
        for (const std::string& line : lines)
            naming += line.find(deck) != std::string::npos;
        EXPECT_EQ(naming, 1) << deck << "\n" << r.err;
    }
    for (const std::string& deck : good) {
        std::string base = fs::path(deck).stem();
        EXPECT_GT(SwfFrames(out + "/" + base + ".swf"), 0) << deck << "\n" << r.err;
        EXPECT_TRUE(fs::exists(out + "/" + base + ".htm")) << deck;
    }
    for (const std::string& deck : bad) {
        EXPECT_FALSE(fs::exists(out + "/" + fs::path(deck).stem().string() + ".swf")) << deck;
    }
    ExpectNothingLeftBehind();
}

TEST_F(ConvertCommandTest, TwoJobsGiveTheSameFilesAsOne) {
    // Decks named alike (from different folders, or with another extension): each keeps
    // its own files, the later ones renamed "fixture-2", "fixture-3", in both runs.
    std::string other = root + "/other";
    fs::create_directories(other);
    fs::copy_file(Fixture("twelve.pptx"), other + "/fixture.pptx");
    std::vector<std::string> decks = {Fixture("fixture.ppt"), Fixture("fixture.odp"),
                                      other + "/fixture.pptx", Fixture("twelve.pptx")};
    fs::create_directories(out);
    std::vector<std::vector<std::string>> listings;
    std::vector<std::string> movies;
    for (const char* jobs : {"1", "2"}) {
        std::string folder = out + "/jobs" + jobs;
        std::vector<std::string> args = {"--defaults", "--quiet",      "--jobs",
                                         jobs,         "--output-dir", folder};
        args.insert(args.end(), decks.begin(), decks.end());
        ConverterResult r = Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        listings.push_back(test::TreeListing(folder));
        std::string bytes;
        for (const std::string& name : listings.back())
            bytes += test::ReadFile(folder + "/" + name);
        movies.push_back(bytes);
        EXPECT_EQ(SwfFrames(folder + "/fixture.swf"), 6);
        EXPECT_EQ(SwfFrames(folder + "/fixture-2.swf"), 6);
        EXPECT_EQ(SwfFrames(folder + "/fixture-3.swf"), 12);
        EXPECT_TRUE(fs::exists(folder + "/fixture-3.htm"));
    }
    EXPECT_EQ(listings[0], listings[1]);
    EXPECT_TRUE(movies[0] == movies[1]) << "the files differ between --jobs 1 and --jobs 2";
    ExpectNothingLeftBehind();
}

// One office serves a whole --jobs 1 run: a deck converted after others (a damaged and a
// password-protected one among them, which fail with their own messages) gives exactly
// the files it gives alone, with either engine.
TEST_F(ConvertCommandTest, ADeckAfterOthersInOneOfficeGivesTheFilesItGivesAlone) {
    struct Case {
        const char* engine;
        const char* deck;
    };
    for (const Case& c : {Case{"", "fixture.odp"}, Case{"--keep-animations", "textlayout.pptx"}}) {
        SCOPED_TRACE(c.engine);
        const std::string alone = out + "/alone" + c.engine;
        const std::string after = out + "/after" + c.engine;
        fs::create_directories(out);
        std::vector<std::string> args = {"--defaults",   "--jobs", "1",
                                         "--output-dir", alone,    Fixture(c.deck)};
        if (*c.engine)
            args.push_back(c.engine);
        ConverterResult r = Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        args = {"--defaults",
                "--jobs",
                "1",
                "--output-dir",
                after,
                Fixture("twelve.pptx"),
                Fixture("password.odp"),
                Fixture("outlines.pptx"),
                Fixture("truncated.pptx"),
                Fixture(c.deck)};
        if (*c.engine)
            args.push_back(c.engine);
        r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        std::vector<std::string> errors;
        for (const std::string& line : r.errLines()) {
            if (line.rfind("error: ", 0) == 0)
                errors.push_back(line);
        }
        ASSERT_EQ(errors.size(), 2u) << r.err;
        EXPECT_NE(errors[0].find("password.odp"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("protected by a password"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("truncated.pptx"), std::string::npos) << errors[1];
        const std::string base = fs::path(c.deck).stem();
        for (const std::string& name : test::TreeListing(alone)) {
            if (name.rfind(base, 0) != 0)
                continue;
            EXPECT_TRUE(test::ReadFile(alone + "/" + name) == test::ReadFile(after + "/" + name))
                << name << " differs after other decks in the same office";
        }
        EXPECT_TRUE(fs::exists(after + "/twelve.swf"));
        EXPECT_TRUE(fs::exists(after + "/outlines.swf"));
    }
    ExpectNothingLeftBehind();
    // Nor in the per-user cache (the decks' font folders): folders at most.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr);
    for (const std::string& name : test::TreeListing(std::string(cache) + "/Corvanti")) {
        EXPECT_TRUE(fs::is_directory(std::string(cache) + "/Corvanti/" + name)) << name;
    }
}

// The stored output folder is not used when --output-dir is given, so it is not made.
TEST_F(ConvertCommandTest, OutputDirOptionLeavesTheStoredFolderAlone) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string store = std::string(config) + "/Corvanti/Lumivane.conf";
    const std::string stored = root + "/stored";
    fs::create_directories(fs::path(store).parent_path());
    test::WriteFile(store, "[General]\nOutputDir=" + stored + "\nOpenDest=0\n");
    ConverterResult r = Run({"--quiet", "--output-dir", out, Fixture("fixture.pptx")});
    fs::remove(store);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(SwfFrames(out + "/fixture.swf"), 0);
    EXPECT_FALSE(fs::exists(stored));
}

// The animation-preserving engine: one movie per deck with its page, and the sound
// movie of the deck's slide sound beside them; split output does not apply, and the
// converter says so.
TEST_F(ConvertCommandTest, KeepAnimationsWritesOneMovieWithItsSoundMovie) {
    ConverterResult r = Run({"--defaults", "--keep-animations", "--split", "--output-dir", out,
                             Fixture("animated.pptx"), Fixture("objectmodel.pptx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("split output does not apply when keeping animations"), std::string::npos)
        << r.err;
    EXPECT_EQ(test::TreeListing(out),
              (std::vector<std::string>{"animated._snd0001.swf", "animated.htm", "animated.swf",
                                        "objectmodel.htm", "objectmodel.swf"}));
    // One frame for each slide at least, and a build of two steps on the second slide.
    EXPECT_GE(SwfFrames(out + "/animated.swf"), 5 + 2 * 2);
    EXPECT_GE(SwfFrames(out + "/objectmodel.swf"), 4);
    EXPECT_GT(SwfFrames(out + "/animated._snd0001.swf"), 1);
    EXPECT_NE(test::ReadFile(out + "/animated.htm").find("VALUE=\"animated.swf\""),
              std::string::npos);
    ExpectNothingLeftBehind();
}

// --no-print labels the first frame "!#p" and --blank-end adds one empty frame after the
// last slide, in the animated movie as in the slide-image one.
TEST_F(ConvertCommandTest, KeepAnimationsWithNoPrintAndBlankEnd) {
    fs::create_directories(out);
    ConverterResult plain = Run({"--defaults", "--quiet", "--keep-animations", "--output-dir",
                                 out + "/plain", Fixture("objectmodel.pptx")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ConverterResult marked =
        Run({"--defaults", "--quiet", "--keep-animations", "--no-print", "--blank-end",
             "--output-dir", out + "/marked", Fixture("objectmodel.pptx")});
    ASSERT_EQ(marked.exitCode, 0) << marked.err;
    EXPECT_EQ(SwfFrames(out + "/marked/objectmodel.swf"),
              SwfFrames(out + "/plain/objectmodel.swf") + 1);
    const std::string label("!#p\0", 4);
    EXPECT_EQ(test::ReadFile(out + "/plain/objectmodel.swf").find(label), std::string::npos);
    EXPECT_NE(test::ReadFile(out + "/marked/objectmodel.swf").find(label), std::string::npos);
    ExpectNothingLeftBehind();
}

// 300 slides, the last one building behind a mask, stay within the movie's depths.
TEST_F(ConvertCommandTest, KeepAnimationsOfALongDeck) {
    ConverterResult r = Run(
        {"--defaults", "--quiet", "--keep-animations", "--output-dir", out, Fixture("long.pptx")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GE(SwfFrames(out + "/long.swf"), 300 + 2);
    ExpectNothingLeftBehind();
}

// Ctrl-C while the deck is analysed (at slide 3 of 5, at slide 150 of 300) leaves no movie, page,
// sound movie, temporary file or office; so do Ctrl-Cs that follow the first as the analysis
// ends (while the job's folder lives and no office runs, the next one ends the converter at
// once).
TEST_F(ConvertCommandTest, KeepAnimationsInterruptedLeavesNothing) {
    struct Case {
        const char* deck;
        const char* at;
        int signals;
    };
    // Composing takes well under a second, too quick to interrupt from outside reliably:
    // the cancel inside the composition is proven by its own test.
    for (const Case& c : {Case{"animated.pptx", "Parsing Slide 3 of 5", 1},
                          Case{"long.pptx", "Parsing Slide 150 of 300", 1},
                          Case{"long.pptx", "Parsing Slide 300 of 300", 2}}) {
        SCOPED_TRACE(std::string(c.at) + ", signals: " + std::to_string(c.signals));
        std::string errFile = root + "/animated.err";
        int exitCode = 0;
        // A deck done before the signal arrived proves nothing: it is made again.
        for (int attempt = 0; attempt < 4; ++attempt) {
            fs::remove_all(out);
            pid_t pid = test::StartConverter(
                {"--defaults", "--keep-animations", "--output-dir", out, Fixture(c.deck)}, tmp,
                root + "/animated.out", errFile);
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (test::ReadFile(errFile).find(c.at) == std::string::npos &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::kill(pid, SIGINT);
            exitCode = c.signals == 1 ? test::WaitConverter(pid) : InterruptAgainUntilEnded(pid);
            if (test::ReadFile(errFile).find("1 of 1 decks converted") == std::string::npos)
                break;
        }
        EXPECT_EQ(exitCode, 130) << test::ReadFile(errFile);
        // A second Ctrl-C ends the converter at once, unless the first one's cancel ends it
        // sooner.
        if (c.signals == 1) {
            EXPECT_NE(test::ReadFile(errFile).find("Cancelled "), std::string::npos)
                << test::ReadFile(errFile);
        }
        EXPECT_EQ(test::TreeListing(out), std::vector<std::string>{});
        ExpectNothingLeftBehind();
    }
}

// A second Ctrl-C while the fonts are captured (after the analysis, before the composing)
// removes the capture's folder from the per-user cache as well.
TEST_F(ConvertCommandTest, InterruptedTwiceDuringFontCaptureLeavesNoFontFolder) {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cacheHome, nullptr);
    const std::string cache = cacheHome;
    auto fontFolders = [&] {
        std::vector<std::string> found;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(cache, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().filename().string().rfind("fonts-", 0) == 0)
                found.push_back(it->path().string());
        }
        return found;
    };
    std::string errFile = root + "/fonts.err";
    int exitCode = 0;
    bool caught = false;
    // The capture lasts some tens of milliseconds: a run that ends before its folder was
    // seen proves nothing and is made again.
    for (int attempt = 0; attempt < 4 && !caught; ++attempt) {
        fs::remove_all(out);
        pid_t pid = test::StartConverter(
            {"--defaults", "--keep-animations", "--output-dir", out, Fixture("textlayout.pptx")},
            tmp, root + "/fonts.out", errFile);
        int status = 0;
        bool ended = false;
        while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && fontFolders().empty())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (ended)
            continue;
        caught = true;
        ::kill(pid, SIGINT);
        exitCode = InterruptAgainUntilEnded(pid);
    }
    if (!caught)
        GTEST_SKIP() << "the font capture was never seen running";
    EXPECT_EQ(exitCode, 130) << test::ReadFile(errFile);
    EXPECT_EQ(fontFolders(), std::vector<std::string>{});
    EXPECT_EQ(test::TreeListing(out), std::vector<std::string>{});
    ExpectNothingLeftBehind();
}

// --output-dir is made with its missing parents; the stored folder only one level deep.
// A folder that cannot be made is reported with the reason, fails the run, and leaves no
// level made on the way. (A regular file stands in the way: root ignores file modes.)
TEST_F(ConvertCommandTest, OutputFolderIsMadeOrItsFailureReported) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::string store = std::string(config) + "/Corvanti/Lumivane.conf";
    test::WriteFile(root + "/file", "x");
    struct Case {
        std::string outputDir;  // given with --output-dir; empty: the stored folder
        std::string stored;
        int exitCode;
        std::string error;   // the reason in "Cannot create the output folder DIR: ..."
        std::string absent;  // a level made on the way that must be gone again, if any
    };
    const std::string longName(300, 'n');
    const Case cases[] = {
        {out + "/a/b/c", "", 0, "", ""},
        {root + "/file/x/y", "", 1, "Not a directory", ""},
        {out + "/made/" + longName + "/c", "", 1, "File name too long", out + "/made"},
        {"", root + "/missing/stored", 1, "No such file or directory", root + "/missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputDir.empty() ? c.stored : c.outputDir);
        std::vector<std::string> args = {"--quiet", Fixture("fixture.pptx")};
        if (c.outputDir.empty()) {
            fs::create_directories(fs::path(store).parent_path());
            test::WriteFile(store, "[General]\nOutputDir=" + c.stored + "\nOpenDest=0\n");
        } else {
            args.insert(args.begin(), {"--defaults", "--output-dir", c.outputDir});
        }
        ConverterResult r = Run(args);
        fs::remove(store);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::string folder = c.outputDir.empty() ? c.stored : c.outputDir;
        if (c.exitCode == 0) {
            EXPECT_GT(SwfFrames(folder + "/fixture.swf"), 0);
        } else {
            EXPECT_NE(r.err.find("Cannot create the output folder " + folder + ": " + c.error),
                      std::string::npos)
                << r.err;
            if (!c.absent.empty()) {
                EXPECT_FALSE(fs::exists(c.absent));
            }
        }
    }
}

TEST_F(ConvertCommandTest, InterruptCancelsCleanly) {
    std::vector<std::string> args = {"--defaults", "--output-dir", out};
    for (int i = 0; i < 4; ++i)
        args.push_back(Fixture("fixture.pptx"));
    args.push_back(Fixture("twelve.pptx"));
    std::string errFile = root + "/interrupt.err";
    pid_t pid = test::StartConverter(args, tmp, root + "/interrupt.out", errFile);
    // Interrupt while the first deck is being exported.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (test::ReadFile(errFile).find("Analyzing") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGINT);
    int exitCode = test::WaitConverter(pid);
    EXPECT_EQ(exitCode, 130) << test::ReadFile(errFile);
    EXPECT_NE(test::ReadFile(errFile).find("interrupted"), std::string::npos);
    EXPECT_FALSE(fs::exists(out + "/twelve.swf"));  // no further deck started
    ExpectNothingLeftBehind();
}

// Ctrl-C during a long export (LibreOffice takes about half a minute over this deck's
// PDF) ends the office at once instead of when its export is done; a second Ctrl-C ends
// the converter at once. Either way nothing is left behind.
TEST_F(ConvertCommandTest, InterruptEndsTheOfficeAtOnce) {
    if (test::SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    const std::string deck = test::SamplesDir() + "/poi-2411-Performance_Up.pptx";
    for (int signals : {1, 2}) {
        SCOPED_TRACE(signals);
        std::string errFile = root + "/long.err";
        // The largest frame, so that the office draws for many seconds after it started.
        pid_t pid =
            test::StartConverter({"--defaults", "--size", "2048x1536", "--output-dir", out, deck},
                                 tmp, root + "/long.out", errFile);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (test::ReadFile(errFile).find("Analyzing") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Into the export: the office is started and drawing.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const auto interrupted = std::chrono::steady_clock::now();
        for (int i = 0; i < signals; ++i) {
            if (i > 0)  // a second Ctrl-C while the first one's clean-up runs
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::kill(pid, SIGINT);
        }
        int exitCode = test::WaitConverter(pid);
        const auto took = std::chrono::steady_clock::now() - interrupted;
        EXPECT_EQ(exitCode, 130) << test::ReadFile(errFile);
        // Not a timing check: the drawing alone would take far longer than this.
        EXPECT_LT(took, std::chrono::seconds(12));
        EXPECT_FALSE(fs::exists(out + "/poi-2411-Performance_Up.swf"));
        ExpectNothingLeftBehind();
    }
}

}  // namespace
}  // namespace lv
