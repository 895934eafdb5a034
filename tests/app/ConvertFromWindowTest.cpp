#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "ModalWatcher.h"
#include "TestEnvironment.h"
#include "app/CPageFiles.h"
#include "app/IconButton.h"
#include "app/MainDialog.h"
#include "app/MessageBoxReportSink.h"
#include "core/ProgressWindow.h"
#include "platform/SettingsStore.h"

namespace lv {
namespace {
namespace fs = std::filesystem;

// Convert pressed in the main window on the project's fixture deck, with the real office.
class ConvertFromWindowTest : public testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Corvanti"), QStringLiteral("Lumivane")).clear();
        out = test::MakeTempDir("converted");
        ConversionSettings stored;
        stored.OpenDest = 0;  // no file manager
        stored.OutputDir = out;
        SettingsStore::Save(stored);
        sink = std::make_shared<MessageBoxReportSink>();
        SetReportSink(sink);
        dialog = new MainDialog;
        sink->SetOwner(dialog);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        deck = test::SourceDir() + "/tests/fixtures/decks/fixture.pptx";
        dialog->filesPage()->AddPaths({QString::fromStdString(deck)});
    }
    void TearDown() override {
        delete dialog.data();
        SetReportSink(nullptr);
    }

    // The progress windows over the main window.
    std::vector<ProgressWindow*> ProgressWindows() const {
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
                mainDisabled = mainDisabled || !dialog->isEnabled();
                if (!window->text().isEmpty() && !texts.contains(window->text()))
                    texts << window->text();
                if (cancel && !window->text().isEmpty())
                    window->findChild<QPushButton*>()->click();
            }
        });
        timer->start();
    }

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
    EXPECT_FALSE(fs::exists(out + "/fixture_zzz_"));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(mainDisabled);
    EXPECT_GE(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(dialog->isEnabled());  // back after the conversion
    EXPECT_TRUE(ProgressWindows().empty());
}

TEST_F(ConvertFromWindowTest, CancelInTheProgressWindowStopsTheDeck) {
    WatchProgress(true);
    QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->lastSummary().cancelled, 1);
    EXPECT_EQ(dialog->lastSummary().converted, 0);
    EXPECT_FALSE(fs::exists(out + "/fixture.swf"));
    EXPECT_FALSE(fs::exists(out + "/fixture_zzz_"));
    EXPECT_TRUE(sawProgress);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace lv
