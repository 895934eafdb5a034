/*
 * Checks the main window's pages and the rules that tie their controls to the conversion settings.
 * The fixture builds a window over a freshly saved store, with message boxes caught by the watcher
 * and web addresses recorded instead of opened. Tests click and type into controls and then read
 * dialog->settings() or the stored settings. Because the window deletes itself on close, the
 * QPointer turns null when a close goes through, and one test rebuilds the window by calling SetUp
 * again. Other tests cover clamping number fields when focus leaves them, closing and saving, help
 * and About links, and the icon used for each report kind.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "ModalWatcher.h"
#include "TestEnvironment.h"
#include "app/AboutDialog.h"
#include "app/CHelpPropSheet.h"
#include "app/CPageFiles.h"
#include "app/CPageNavigation.h"
#include "app/CPageOptions.h"
#include "app/CPageOutput.h"
#include "app/ConversionList.h"
#include "app/HyperlinkLabel.h"
#include "app/IconButton.h"
#include "app/MainDialog.h"
#include "app/MessageBoxReportSink.h"
#include "app/NumberEdit.h"
#include "app/OpenUrl.h"
#include "core/SettingsStore.h"
#include "platform/AppIdentity.h"

namespace lv {
namespace {

// Follows the tab order, which the first test asserts.
enum Page { kFiles, kOutput, kNavigation, kOptions };

// A main window over a fresh store: OpenDest off so that no file manager starts, reports
// in message boxes that the watcher closes, addresses recorded instead of opened.
class MainDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears the stored settings so that each window starts from the defaults plus the two
        // values saved below.
        QSettings(QStringLiteral("Corvanti"), QStringLiteral("Lumivane")).clear();
        ConversionSettings stored;
        stored.OpenDest = 0;
        stored.OutputDir = test::MakeTempDir("out");
        SettingsStore::Save(stored);
        sink = std::make_shared<MessageBoxReportSink>();
        SetReportSink(sink);
        // browserWorks lets a test make every later open fail.
        SetUrlOpener([this](const QUrl& url) {
            opened << url;
            return browserWorks;
        });
        dialog = new MainDialog;
        // Closing deletes the window, so the QPointer goes null; TearDown's delete then does
        // nothing.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        sink->SetOwner(dialog);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    void TearDown() override {
        delete dialog.data();
        SetUrlOpener(nullptr);
        SetReportSink(nullptr);
    }
    // The ASSERT leaves only this helper on failure, not the calling test.
    void ShowPage(Page page) { ASSERT_TRUE(dialog->sheet()->SetActivePage(page)); }
    ConversionSettings& settings() { return dialog->settings(); }

    test::ModalWatcher watcher;
    std::shared_ptr<MessageBoxReportSink> sink;
    QPointer<MainDialog> dialog;
    QList<QUrl> opened;
    bool browserWorks = true;
};

TEST_F(MainDialogTest, PagesComeInOrderAndHiddenControlsStayHidden) {
    QTabBar* tabs = dialog->sheet()->tabBar();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Files");
    EXPECT_EQ(tabs->tabText(1), "Output");
    EXPECT_EQ(tabs->tabText(2), "Navigation");
    EXPECT_EQ(tabs->tabText(3), "Options");
    EXPECT_EQ(dialog->windowTitle(), "Lumivane - Corvanti, Inc.");
    // Visits each page first, so that a control that is still invisible is hidden on purpose and
    // not just sitting on a page never shown.
    for (int page = 0; page < 4; ++page) {
        ShowPage(static_cast<Page>(page));
        QApplication::processEvents();
    }
    CPageOutput* output = dialog->outputPage();
    CPageOptions* options = dialog->optionsPage();
    const QList<QWidget*> hiddenControls = {output->noBrandBox(), output->noPrintBox(),
                                            options->blankEndBox()};
    for (QWidget* hidden : hiddenControls)
        EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
    EXPECT_TRUE(options->widthEdit()->isVisible());
    // The engine is chosen on the Options page.
    EXPECT_TRUE(options->keepAnimationsBox()->isVisible());
}

TEST_F(MainDialogTest, KeepAnimationsBoxStoresTheChoiceAndSaysWhatNoLongerApplies) {
    ShowPage(kOptions);
    QCheckBox* box = dialog->optionsPage()->keepAnimationsBox();
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(settings().KeepAnimations, 1);
    // Checking the box raises exactly one information box; the text must not mention Windows.
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Information);
    const QString text = watcher.boxes()[0].text;
    EXPECT_TRUE(text.contains("separate SWF file")) << text.toStdString();
    EXPECT_FALSE(text.contains("Windows")) << text.toStdString();
    // Clearing it says nothing.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(settings().KeepAnimations, 0);
    EXPECT_EQ(watcher.boxes().size(), 1u);
}

TEST_F(MainDialogTest, NavigationAndAutoplayResetEachOther) {
    ShowPage(kNavigation);
    CPageNavigation* page = dialog->navigationPage();
    EXPECT_TRUE(page->controlButton(1)->isChecked());
    EXPECT_TRUE(page->autoplayButton(0)->isChecked());

    struct Step {
        bool autoplay;  // which group is clicked
        int id;
        int controlType, autoplayMode;
    };
    // Traced: a nonzero autoplay mode sets ControlType to 0 (steps 1 and 3), and a nonzero control
    // type sets AutoplayMode to 0 (steps 2 and 5). Control 0 keeps autoplay 1 (step 4), and
    // autoplay 0 keeps control 2 (step 6).
    const Step steps[] = {
        {true, 2, 0, 2},  {false, 3, 3, 0}, {true, 1, 0, 1},
        {false, 0, 0, 1}, {false, 2, 2, 0}, {true, 0, 2, 0},
    };
    for (const Step& step : steps) {
        QRadioButton* button =
            step.autoplay ? page->autoplayButton(step.id) : page->controlButton(step.id);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(settings().ControlType, step.controlType) << step.autoplay << step.id;
        EXPECT_EQ(settings().AutoplayMode, step.autoplayMode) << step.autoplay << step.id;
        EXPECT_TRUE(page->controlButton(step.controlType)->isChecked());
        EXPECT_TRUE(page->autoplayButton(step.autoplayMode)->isChecked());
    }
}

TEST_F(MainDialogTest, ClearingTheHtmlBoxClearsNoBrandAndNoPrint) {
    settings().NoBrand = 1;
    settings().NoPrint = 1;
    ShowPage(kOutput);
    CPageOutput* page = dialog->outputPage();
    EXPECT_TRUE(page->noBrandBox()->isChecked());
    EXPECT_TRUE(page->noBrandBox()->isEnabled());
    // Clearing HTML clears NoBrand and NoPrint in the settings, unchecks them and disables them.
    QTest::mouseClick(page->htmlBox(), Qt::LeftButton);
    EXPECT_EQ(settings().GenHTML, 0);
    EXPECT_EQ(settings().NoBrand, 0);
    EXPECT_EQ(settings().NoPrint, 0);
    EXPECT_FALSE(page->noBrandBox()->isChecked());
    EXPECT_FALSE(page->noPrintBox()->isEnabled());
    QTest::mouseClick(page->htmlBox(), Qt::LeftButton);
    EXPECT_EQ(settings().GenHTML, 1);
    EXPECT_TRUE(page->noPrintBox()->isEnabled());
    // Checking HTML again enables NoPrint but does not restore its earlier value.
    EXPECT_EQ(settings().NoPrint, 0);
}

TEST_F(MainDialogTest, TheTranscriptChoiceFollowsThePlayerPageBox) {
    settings().PlayerPage = 0;
    settings().Transcript = 7;  // stored by hand: shown as the default
    ShowPage(kOutput);
    CPageOutput* page = dialog->outputPage();
    QComboBox* transcript = page->transcriptBox();
    // The out-of-range 7 shows as index 2, the default entry, and the box is disabled while
    // PlayerPage is 0.
    EXPECT_EQ(transcript->currentIndex(), 2);
    EXPECT_FALSE(transcript->isEnabled());
    QTest::mouseClick(page->playerPageBox(), Qt::LeftButton, {},
                      QPoint(5, page->playerPageBox()->height() / 2));
    EXPECT_EQ(settings().PlayerPage, 1);
    ASSERT_TRUE(transcript->isEnabled());
    transcript->setFocus();
    // From index 2, each Up moves one entry and stores the new index at once: 1, then 0.
    QTest::keyClick(transcript, Qt::Key_Up);  // to "Shown"
    EXPECT_EQ(settings().Transcript, 1);
    QTest::keyClick(transcript, Qt::Key_Up);  // to "None"
    EXPECT_EQ(settings().Transcript, 0);
}

TEST_F(MainDialogTest, OutOfRangeNumbersAreClampedWithOneMessageWhenTheFieldIsLeft) {
    ShowPage(kOptions);
    CPageOptions* page = dialog->optionsPage();
    struct Case {
        NumberEdit* edit;
        const char* typed;
        const char* shown;  // the field's text afterwards
        // A pointer to a member lets one loop check a different setting in each case.
        int32_t ConversionSettings::*field;
        int32_t value;
        const char* message;  // empty: none
    };
    // Bounds are inclusive, so 16 and 2048 pass without a message whatever the message's wording
    // says. An empty Width or Height becomes 16 with a message. An empty quality stays empty with
    // value 0 and no message. The validator drops the x of 4x, so 4 is kept silently.
    const Case cases[] = {
        {page->widthEdit(), "5000", "2048", &ConversionSettings::Width, 2048,
         "The value of Width must be greater than 16 and lesser than 2048!"},
        {page->widthEdit(), "2048", "2048", &ConversionSettings::Width, 2048, ""},
        {page->widthEdit(), "16", "16", &ConversionSettings::Width, 16, ""},
        {page->heightEdit(), "", "16", &ConversionSettings::Height, 16,
         "The value of Height must be greater than 16 and lesser than 2048!"},
        {page->heightEdit(), "15", "16", &ConversionSettings::Height, 16,
         "The value of Height must be greater than 16 and lesser than 2048!"},
        {page->qualityEdit(), "", "", &ConversionSettings::JpgQlt, 0, ""},
        {page->qualityEdit(), "101", "100", &ConversionSettings::JpgQlt, 100,
         "The value of JPEG Quality must be greater than 0 and lesser than 100!"},
        {page->qualityEdit(), "4x", "4", &ConversionSettings::JpgQlt, 4, ""},  // x refused
    };
    for (const Case& c : cases) {
        // Each case counts only its own message boxes.
        watcher.clear();
        QLineEdit* edit = c.edit->lineEdit();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, c.typed);
        // Leaving the field is what triggers the range check.
        QTest::keyClick(edit, Qt::Key_Tab);  // leave the field
        // The message box was the active window for a while.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_EQ(c.edit->text(), c.shown) << c.typed;
        EXPECT_EQ(settings().*c.field, c.value) << c.typed;
        // An empty message string means no box is expected.
        const QStringList expected = *c.message ? QStringList{c.message} : QStringList();
        EXPECT_EQ(watcher.texts(), expected) << c.typed;
        if (*c.message) {
            // After the message, the field takes the focus back with the clamped text selected.
            EXPECT_EQ(dialog->focusWidget(), edit) << "the field takes the focus back";
            EXPECT_EQ(edit->selectedText(), c.shown);
        }
    }
}

TEST_F(MainDialogTest, OptionsPageCannotBeLeftWhileANumberIsClamped) {
    ShowPage(kOptions);
    CPageOptions* page = dialog->optionsPage();
    QLineEdit* edit = page->widthEdit()->lineEdit();
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Typing replaces the selected text, so the field reads 5000 without a Delete.
    QTest::keyClicks(edit, "5000");
    QTabBar* tabs = dialog->sheet()->tabBar();
    // Switching tabs while the value is out of range shows the message, keeps the Options page and
    // stores the clamped 2048.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kNavigation).center());
    EXPECT_EQ(watcher.texts(),
              QStringList{"The value of Width must be greater than 16 and lesser than 2048!"});
    EXPECT_EQ(dialog->sheet()->ActiveIndex(), kOptions);
    EXPECT_EQ(tabs->currentIndex(), kOptions);
    EXPECT_EQ(settings().Width, 2048);
    // The message box was active, so the test waits for the window before the second click can
    // reach the tab bar.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Now in range: the page may be left.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kNavigation).center());
    EXPECT_EQ(dialog->sheet()->ActiveIndex(), kNavigation);
    // The field now holds 2048, which is in range, so the switch raises no second box.
    EXPECT_EQ(watcher.boxes().size(), 1u);
}

TEST_F(MainDialogTest, UpDownButtonsStayInTheRangeAndStoreAtOnce) {
    ShowPage(kOptions);
    NumberEdit* quality = dialog->optionsPage()->qualityEdit();
    quality->SetValue(99);
    // From 99, the first Up gives 100 and the second stays at the bound.
    QTest::mouseClick(quality->upButton(), Qt::LeftButton);
    QTest::mouseClick(quality->upButton(), Qt::LeftButton);
    EXPECT_EQ(quality->text(), "100");
    EXPECT_EQ(settings().JpgQlt, 100);
    // A down step from the unchecked 5000 starts at the upper bound 100 and gives 99, with no
    // message box.
    quality->setText("5000");  // typed but not checked yet: a step starts from the bound
    QTest::mouseClick(quality->downButton(), Qt::LeftButton);
    EXPECT_EQ(quality->text(), "99");
    EXPECT_EQ(settings().JpgQlt, 99);
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(MainDialogTest, EscapeNeverClosesTheMainWindow) {
    // A non-empty list, so that Escape also reaches a list with items.
    dialog->filesPage()->AddPaths({"/decks/a.ppt"});
    const QList<QWidget*> targets = {dialog->filesPage()->list(), dialog->filesPage()->addButton(),
                                     dialog->convertButton(), dialog->exitButton()};
    for (QWidget* target : targets) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
        // With WA_DeleteOnClose, a close caused by Escape would already have nulled the pointer.
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible()) << target->metaObject()->className();
    }
    ShowPage(kOptions);
    QLineEdit* edit = dialog->optionsPage()->heightEdit()->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(MainDialogTest, ClosingByTheTitleBarSavesTheSettings) {
    ShowPage(kOutput);
    QTest::mouseClick(dialog->outputPage()->splitBox(), Qt::LeftButton);
    ShowPage(kOptions);
    NumberEdit* width = dialog->optionsPage()->widthEdit();
    QTest::mouseClick(width->upButton(), Qt::LeftButton);
    // close returns true when the window accepts closing; the deletion it asks for is deferred, so
    // the posted DeferredDelete is delivered before checking that the pointer is null.
    EXPECT_TRUE(dialog->close());  // what the title bar's close button does
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ConversionSettings stored;
    SettingsStore::Load(stored);
    EXPECT_EQ(stored.SplitPPT, 1);
    EXPECT_EQ(stored.Width, 641);
    // OpenDest keeps the 0 saved in SetUp.
    EXPECT_EQ(stored.OpenDest, 0);
}

// A number typed into a field that still has the focus is stored when the window is
// closed by its title bar, as by Exit: in range as typed, out of range as the nearest
// bound, without a message box during shutdown.
TEST_F(MainDialogTest, ClosingByTheTitleBarKeepsATypedNumber) {
    struct Case {
        const char* typed;
        int32_t stored;
    };
    // An empty Width is stored as 16, the lower bound, matching the clamping of a field that is
    // left.
    for (const Case& c : {Case{"800", 800}, Case{"5000", 2048}, Case{"", 16}}) {
        SCOPED_TRACE(c.typed);
        // The previous case's close deleted the window; SetUp saves a fresh store and builds a new
        // window with the sink and opener.
        if (!dialog) {
            SetUp();
        }
        ShowPage(kOptions);
        QLineEdit* edit = dialog->optionsPage()->widthEdit()->lineEdit();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, c.typed);
        EXPECT_TRUE(dialog->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        ConversionSettings stored;
        SettingsStore::Load(stored);
        EXPECT_EQ(stored.Width, c.stored);
        EXPECT_TRUE(watcher.boxes().empty());
    }
}

TEST_F(MainDialogTest, ExitButtonClosesAndSaves) {
    settings().BgColor = 0x123456;
    QTest::mouseClick(dialog->exitButton(), Qt::LeftButton);
    // Exit closes the window like the title bar does, and the deferred delete is run before the
    // check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ConversionSettings stored;
    SettingsStore::Load(stored);
    EXPECT_EQ(stored.BgColor, 0x123456);
}

TEST_F(MainDialogTest, EmptyListIsReportedOverTheFilesPage) {
    ShowPage(kNavigation);
    QTest::mouseClick(dialog->convertButton(), Qt::LeftButton);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    // Pressing Convert with an empty list shows this error and switches to the Files page without
    // starting a conversion.
    EXPECT_EQ(watcher.boxes()[0].text, "Conversion list is empty!");
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialog->sheet()->ActiveIndex(), kFiles);
    EXPECT_FALSE(dialog->converting());
}

TEST_F(MainDialogTest, HelpOpensTheHelpPageOrSaysWhyNot) {
    // F1 on the list and the Help button open the same help address.
    QTest::keyClick(dialog->filesPage()->list(), Qt::Key_F1);
    QTest::mouseClick(dialog->helpButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], opened[1]);
    EXPECT_EQ(opened[0].path(), "/php/help.php");
    EXPECT_EQ(opened[0].query(), "pid=lv");
    EXPECT_TRUE(watcher.boxes().empty());

    // The opener now reports failure, so the window explains that no browser could be opened.
    browserWorks = false;
    QTest::mouseClick(dialog->helpButton(), Qt::LeftButton);
    EXPECT_EQ(watcher.texts(),
              QStringList{"Cannot open a web browser to display the online help!"});
}

TEST_F(MainDialogTest, AboutShowsTheVersionAndOpensItsLinks) {
    AboutDialog about(dialog);
    // Four parts, printed dot-separated in the version label.
    unsigned parts[4];
    ApplicationVersionParts(parts);
    EXPECT_EQ(about.versionLabel()->text(), QStringLiteral("Lumivane Version %1.%2.%3.%4")
                                                .arg(parts[0])
                                                .arg(parts[1])
                                                .arg(parts[2])
                                                .arg(parts[3]));
    EXPECT_FALSE(about.legalLabel()->text().isEmpty());
    about.show();
    QTest::mouseClick(about.mailLink(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    // FullyDecoded turns the encoded spaces in the subject back into plain text.
    EXPECT_EQ(opened[0].query(QUrl::FullyDecoded), "subject=Lumivane Feedback");

    browserWorks = false;
    QTest::mouseClick(about.webSiteLink(), Qt::LeftButton);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text,
              "Unable to open hyperlink:\n\n" + about.webSiteLink()->address().toString());
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Warning);
}

TEST_F(MainDialogTest, ReportsShowTheIconOfTheirKind) {
    // Each report kind is paired with the message box icon it must show.
    const std::pair<ReportKind, QMessageBox::Icon> kinds[] = {
        {ReportKind::Error, QMessageBox::Critical},
        {ReportKind::Warning, QMessageBox::Warning},
        {ReportKind::Notice, QMessageBox::NoIcon},
        {ReportKind::Information, QMessageBox::Information},
    };
    for (const auto& [kind, icon] : kinds) {
        watcher.clear();
        // ReportError goes through the message-box sink installed in SetUp, and the text, line
        // break included, reaches the box unchanged.
        ReportError("text\nwith two lines", kind);
        ASSERT_EQ(watcher.boxes().size(), 1u);
        EXPECT_EQ(watcher.boxes()[0].icon, icon);
        EXPECT_EQ(watcher.boxes()[0].text, "text\nwith two lines");
    }
}

}  // namespace
}  // namespace lv
