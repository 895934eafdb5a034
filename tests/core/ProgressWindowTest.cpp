/*
 * Tests ProgressWindow under Qt's offscreen platform, with its own main. ProgressPercentage is
 * checked against a table. The window cases drive SetRange, Step, SetPosition and SetText, then
 * read back the caption, the label and visibility. The modal cases check that the parent stays
 * disabled while the window lives and is re-enabled on destruction, and that Escape or the Cancel
 * button sets the cancelled flag. Report is checked to map the callback kinds onto these methods
 * and to return 0 once cancelled.
 */
#include "core/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "TestEnvironment.h"

namespace lv {
namespace {

TEST(ProgressWindowTest, Percentages) {
    struct Case {
        int lower, upper, position, percentage;
    };
    // Positions count from the lower bound and round to the nearest percent: 1 of 3 gives 33, 2 of
    // 3 gives 67 (66.67), and 15 in 10..20 gives 50. Equal or reversed bounds give 0.
    const Case cases[] = {
        {0, 3, 0, 0}, {0, 3, 1, 33}, {0, 3, 2, 67},    {0, 3, 3, 100},   {5, 5, 5, 0},
        {5, 5, 9, 0}, {7, 2, 4, 0},  {0, 100, 50, 50}, {10, 20, 15, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPercentage(c.lower, c.upper, c.position), c.percentage)
            << c.lower << ".." << c.upper << " at " << c.position;
}

TEST(ProgressWindowTest, CaptionShowsThePercentageAfterEachStep) {
    ProgressWindow window;
    window.MakeModal();
    // Before any step the caption has no percentage; each Step with step 1 moves one third of the
    // range.
    window.SetRange(0, 3, 1);
    EXPECT_EQ(window.windowTitle(), "Progress");
    std::vector<QString> captions;
    for (int i = 0; i < 3; ++i) {
        window.Step();
        captions.push_back(window.windowTitle());
    }
    EXPECT_EQ(captions,
              (std::vector<QString>{"Progress [33%]", "Progress [67%]", "Progress [100%]"}));
}

TEST(ProgressWindowTest, EqualBoundsShowZero) {
    ProgressWindow window;
    window.Create();
    window.SetRange(4, 4, 1);
    window.SetPosition(4);
    window.Step();
    // With equal bounds the percentage is 0, and the caption carries no percentage suffix.
    EXPECT_EQ(window.windowTitle(), "Progress");
}

TEST(ProgressWindowTest, SamePositionDoesNotRewriteTheCaption) {
    ProgressWindow window;
    window.Create();
    window.SetRange(0, 3, 1);
    window.SetPosition(1);
    EXPECT_EQ(window.windowTitle(), "Progress [33%]");
    // The marker shows that setting an unchanged position leaves the caption alone, while a new
    // position rewrites it.
    window.setWindowTitle("marker");
    window.SetPosition(1);
    EXPECT_EQ(window.windowTitle(), "marker");
    window.SetPosition(2);
    EXPECT_EQ(window.windowTitle(), "Progress [67%]");
}

TEST(ProgressWindowTest, TextIsShownUnchanged) {
    ProgressWindow window;
    window.Create();
    window.SetText("Analyzing\n/decks/100% <b>sure</b> &amp; %s %d.pptx");
    EXPECT_EQ(window.text(), "Analyzing\n/decks/100% <b>sure</b> &amp; %s %d.pptx");
    // The plain-text format keeps tags, entities and percent signs literal.
    EXPECT_EQ(window.findChild<QLabel*>()->textFormat(), Qt::PlainText);
}

TEST(ProgressWindowTest, ModalDisablesTheMainWindowUntilDestroyed) {
    QWidget main;
    main.show();
    {
        ProgressWindow window(&main);
        window.MakeModal();
        EXPECT_TRUE(window.modal());
        EXPECT_FALSE(main.isEnabled());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_TRUE(window.isVisible());
        window.Cancel();
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(main.isEnabled());  // stays disabled until the job ends
    }
    // Leaving the scope destroys the window, which re-enables the main window.
    EXPECT_TRUE(main.isEnabled());
}

TEST(ProgressWindowTest, EscapeCancelsAndHides) {
    QWidget main;
    main.show();
    ProgressWindow window(&main);
    window.MakeModal();
    window.SetRange(0, 3, 1);
    // Escape is delivered to the window's own key handling.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.cancelled());
    EXPECT_FALSE(window.isVisible());
    // Later progress does not bring the window back.
    window.Step();
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindowTest, CancelButtonCancels) {
    ProgressWindow window;
    window.MakeModal();
    auto* button = window.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), " Cancel ");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(window.cancelled());
}

TEST(ProgressWindowTest, CallbackKinds) {
    ProgressWindow window;
    EXPECT_FALSE(window.isVisible());
    // Report returns 1 while not cancelled, and the show kind makes the window visible and modal.
    EXPECT_EQ(window.Report(kProgressShow, "", 0), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.modal());
    EXPECT_EQ(window.Report(kProgressStart, "", 2), 1);
    EXPECT_EQ(window.Report(kProgressStep, "Slide 1 of 2", 0), 1);
    EXPECT_EQ(window.text(), "Slide 1 of 2");
    // Starting with 2 sets a two-step range, so one step shows 50%.
    EXPECT_EQ(window.windowTitle(), "Progress [50%]");
    // An unknown kind changes nothing and still returns 1.
    EXPECT_EQ(window.Report(2, "ignored", 0), 1);
    EXPECT_EQ(window.text(), "Slide 1 of 2");
    // An Escape waiting in the queue is seen by the next step's pump.
    QCoreApplication::postEvent(&window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // The step processes pending events, sees the posted Escape and returns 0.
    EXPECT_EQ(window.Report(kProgressStep, "Slide 2 of 2", 0), 0);
    EXPECT_TRUE(window.cancelled());
    // Start resets the cancelled flag.
    EXPECT_EQ(window.Report(kProgressStart, "", 2), 1);
    EXPECT_FALSE(window.cancelled());
}

}  // namespace
}  // namespace lv

int main(int argc, char** argv) {
    lv::test::PrepareEnvironment();
    // The platform must be chosen before QApplication is built, so widgets work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
