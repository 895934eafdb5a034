/*
 * Drives a whole conversion from the main window's Convert button. The conversion runs while the
 * click is being handled, so each test reads its results right after the click returns. A
 * zero-interval timer samples the progress windows during the run, recording whether one was
 * visible, whether the main window was disabled meanwhile, and which texts it showed; it can also
 * press the progress window's button. A second fixture swaps the office for one that blocks until
 * it is aborted, to check that Cancel reaches it mid-call. A last test turns on the player page
 * and previews the result through the built-in HTTP server.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "ModalWatcher.h"
#include "TestEnvironment.h"
#include "app/CPageFiles.h"
#include "app/IconButton.h"
#include "app/MainDialog.h"
#include "app/MessageBoxReportSink.h"
#include "core/ProgressWindow.h"
#include "core/SettingsStore.h"
#include "office/Application.h"
#include "office/AutomationError.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// Convert pressed in the main window on the project's fixture deck, with the real office.
class ConvertFromWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // Empties the settings store so that defaults plus the two values below are all that the
        // window loads.
        QSettings(QStringLiteral("Corvanti"), QStringLiteral("Lumivane")).clear();
        out = test::MakeTempDir("converted");
        ConversionSettings stored;
        stored.OpenDest = 0;  // no file manager
        stored.OutputDir = out;
        SettingsStore::Save(stored);
        // Reports go to message boxes owned by the main window, where the watcher can see them;
        // TearDown unhooks the sink again.
        sink = std::make_shared<MessageBoxReportSink>();
        SetReportSink(sink);
        dialog = new MainDialog;
        sink->SetOwner(dialog);
        dialog->show();
        // Clicks below land only once the window is really active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        deck = test::SourceDir() + "/tests/fixtures/decks/fixture.pptx";
        // Each test starts with exactly one deck in the list, the fixture from the source tree.
        dialog->filesPage()->AddPaths({QString::fromStdString(deck)});
    }
    void TearDown() override {
        // The QPointer gives null if the window was already deleted, and deleting null does
        // nothing.
        delete dialog.data();
        SetReportSink(nullptr);
    }

    // The progress windows over the main window.
    std::vector<ProgressWindow*> ProgressWindows() const {
        // Progress windows are children of the main window, so an empty result means each one has
        // been destroyed.
        QList<ProgressWindow*> found = dialog->findChildren<ProgressWindow*>();
        return std::vector<ProgressWindow*>(found.begin(), found.end());
    }

    // Watches the progress windows of the conversion: whether one was shown while the
    // main window was disabled, and the texts it showed.
    void WatchProgress(bool cancel) {
        // A zero interval looks at every pass of the progress window's pump: a stage may
        // take less than any fixed interval.
        auto* timer = new QTimer(dialog);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, dialog, [this, cancel] {
            for (ProgressWindow* window : ProgressWindows()) {
                if (!window->isVisible())
                    continue;
                sawProgress = true;
                // Latches: a single sample taken while the main window was disabled keeps it true.
                mainDisabled = mainDisabled || !dialog->isEnabled();
                if (!window->text().isEmpty() && !texts.contains(window->text()))
                    texts << window->text();
                // Cancels as soon as a stage has shown text; the first push button found in the
                // progress window is taken to be its Cancel.
                if (cancel && !window->text().isEmpty())
                    window->findChild<QPushButton*>()->click();
            }
        });
        timer->start();
    }

    // Its texts() must stay empty for a clean run, meaning no message box was reported.
    test::ModalWatcher watcher;
    std::shared_ptr<MessageBoxReportSink> sink;
    QPointer<MainDialog> dialog;
    std::string out;
    std::string deck;
    bool sawProgress = false;
    bool mainDisabled = false;
    QStringList texts;
};

TEST_F(ConvertFromWindowTest, ConvertWritesTheMovieAndPageWithTheProgressWindow) {
    WatchProgress(false);
    QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
    EXPECT_EQ(watcher.texts(), QStringList());
    EXPECT_EQ(dialog->lastSummary().converted, 1);
    EXPECT_TRUE(fs::is_regular_file(out + "/fixture.swf"));
    EXPECT_TRUE(fs::is_regular_file(out + "/fixture.htm"));
    // No fixture_zzz_ entry may be left in the output folder, whether the run succeeds or is
    // cancelled.
    EXPECT_FALSE(fs::exists(out + "/fixture_zzz_"));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(mainDisabled);
    // Two or more distinct texts show that the window followed the stages rather than flashing
    // once; the join prints them if this fails.
    EXPECT_GE(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(dialog->isEnabled());  // back after the conversion
    // The progress window is gone by the time the click returns.
    EXPECT_TRUE(ProgressWindows().empty());
}

TEST_F(ConvertFromWindowTest, CancelInTheProgressWindowStopsTheDeck) {
    WatchProgress(true);
    QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
    // A deck stopped by Cancel counts as cancelled, not converted, and leaves no movie behind.
    EXPECT_EQ(dialog->lastSummary().cancelled, 1);
    EXPECT_EQ(dialog->lastSummary().converted, 0);
    EXPECT_FALSE(fs::exists(out + "/fixture.swf"));
    EXPECT_FALSE(fs::exists(out + "/fixture_zzz_"));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
}

// An office whose export takes until it is ended, as a long one does.
struct StuckOffice {
    // Shared by the test thread and whichever thread calls Presentations; aborted and timedOut are
    // read and written under the mutex, and working is atomic so the timer can poll it without
    // locking.
    std::mutex mutex;
    std::condition_variable changed;
    bool aborted = false;
    bool timedOut = false;
    std::atomic<bool> working{false};
};

class StuckApplication : public office::Application {
public:
    explicit StuckApplication(StuckOffice& office) : office_(office) {}
    std::unique_ptr<office::Presentations> Presentations() override {
        std::unique_lock<std::mutex> lock(office_.mutex);
        office_.working = true;
        // Blocks for up to 20 seconds or until Abort sets aborted; running out of time sets
        // timedOut, which fails the test.
        if (!office_.changed.wait_for(lock, std::chrono::seconds(20),
                                      [this] { return office_.aborted; }))
            office_.timedOut = true;
        // Throws on both paths, so the export fails the way a crashed office does; the test then
        // expects the deck to be counted as cancelled.
        throw office::AutomationError(office::ErrorCode::OfficeCrashed, "the office ended");
    }
    void Quit() override {}
    void Abort() override {
        std::lock_guard<std::mutex> lock(office_.mutex);
        // Sets the flag under the mutex before notifying, so the waiting predicate cannot miss the
        // change.
        office_.aborted = true;
        office_.changed.notify_all();
    }

private:
    StuckOffice& office_;
};

// While the office works, the windows answer: the progress window is shown and its
// Cancel ends the office at once, instead of when its call returns.
TEST_F(ConvertFromWindowTest, TheWindowsAnswerDuringTheExport) {
    StuckOffice stuck;
    // Replaces the real office with the blocking one for this window's conversions.
    dialog->conversionHooks().startOffice = [&stuck] {
        return std::make_unique<StuckApplication>(stuck);
    };
    WatchProgress(false);
    // Cancel once the office is at work (a timer runs only while the interface thread
    // answers).
    auto* canceller = new QTimer(dialog);
    canceller->setInterval(5);
    QObject::connect(canceller, &QTimer::timeout, dialog, [this, &stuck] {
        // Pressing Cancel before the office is inside Presentations would stop the deck early and
        // would not show that Cancel gets through during the call.
        if (!stuck.working)
            return;
        for (ProgressWindow* window : ProgressWindows()) {
            if (window->isVisible())
                window->findChild<QPushButton*>()->click();
        }
    });
    canceller->start();
    QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
    // Stopped so it cannot fire during the checks or the teardown.
    canceller->stop();
    // A timed-out wait means Abort only arrived after the 20 seconds, so the interface did not
    // answer while the office was busy.
    EXPECT_FALSE(stuck.timedOut) << "Cancel was not noticed while the office worked";
    EXPECT_TRUE(stuck.aborted);
    EXPECT_EQ(dialog->lastSummary().cancelled, 1);
    EXPECT_EQ(watcher.texts(), QStringList());
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(ProgressWindows().empty());
    EXPECT_FALSE(fs::exists(out + "/fixture_zzz_"));
}

}  // namespace
}  // namespace lv

#include <QCheckBox>
#include <QUrl>

#include "PreviewClient.h"
#include "app/CHelpPropSheet.h"
#include "app/CPageOutput.h"
#include "app/OpenUrl.h"

namespace lv {
namespace {

// Preview is off until a conversion has produced a player page.
TEST_F(ConvertFromWindowTest, PlayerPageBoxThenPreviewServesTheLastConversion) {
    EXPECT_FALSE(dialog->previewButton()->isEnabled());
    dialog->sheet()->SetActivePage(dialog->outputPage());
    QCheckBox* box = dialog->outputPage()->playerPageBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "Page that plays in current browsers (Ruffle)");
    // Clicks near the left edge of the check box, on its indicator, rather than at the widget's
    // centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_EQ(dialog->settings().PlayerPage, 1);

    QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
    EXPECT_EQ(watcher.texts(), QStringList());
    ASSERT_EQ(dialog->lastSummary().converted, 1);
    EXPECT_TRUE(fs::is_regular_file(out + "/fixture.html"));
    // The player page comes with its script copied into the output folder.
    EXPECT_TRUE(fs::is_regular_file(out + "/ruffle/ruffle.js"));
    ASSERT_TRUE(dialog->previewButton()->isEnabled());

    QList<QUrl> opened;
    // Records the address instead of starting a browser; returning true reports that the browser
    // opened.
    SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    QTest::mouseClick(dialog->previewButton(), Qt::LeftButton);
    // Reset before the checks so that a failing assertion cannot leave the recording opener
    // installed.
    SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    const int port = dialog->previewServer().port();
    EXPECT_EQ(opened[0].toString().toStdString(),
              "http://127.0.0.1:" + std::to_string(port) + "/fixture.html");
    // Asks the preview server for the page and compares it byte for byte with the file on disk.
    test::HttpAnswer page = test::HttpRequest(port, "/fixture.html");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, test::ReadFile(out + "/fixture.html"));

    // Closing the program ends the preview.
    dialog->close();
    delete dialog.data();
    // Once the window is deleted the server no longer answers, so the request gets no HTTP status.
    EXPECT_EQ(test::HttpRequest(port, "/fixture.html").status, 0);
}

}  // namespace
}  // namespace lv
