/*
 * Exercises the Files page: adding decks through its file dialog, dropping files on its list, and
 * removing or resetting entries. Modal file dialogs are answered by the watcher's queued handler,
 * which types the names and accepts. Drops are simulated with drag-enter and drop events carrying
 * file URLs, built on real files, folders, symbolic links and a desktop shortcut in a temporary
 * directory. Each check compares page.Paths(), where the newest entry comes first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "ModalWatcher.h"
#include "TestEnvironment.h"
#include "app/CPageFiles.h"
#include "app/ConversionList.h"
#include "app/DroppedFiles.h"

// Defined in Qt's namespace so that Google Test finds it through argument-dependent lookup when it
// prints a QStringList.
QT_BEGIN_NAMESPACE
// Readable lists in failure messages.
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace lv {
namespace {

// Writes a small file and returns its path, so a test can create and name a deck in one line.
QString Touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("deck");
    return path;
}

// Drops `paths` on the list the way a file manager does.
void Drop(ConversionList* list, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // The enter event comes first, as in a real drag, so the list can accept the data before the
    // drop arrives.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
}

class FilesPageTest : public testing::Test {
protected:
    void SetUp() override {
        dir = QString::fromStdString(test::MakeTempDir("files"));
        page.show();
    }
    // Joins a file name to the fixture's temporary directory.
    QString Path(const QString& name) const { return dir + QLatin1Char('/') + name; }

    QString dir;
    // A fresh page for each test, shown in SetUp so that visibility and clicks behave as on
    // screen.
    CPageFiles page;
};

TEST_F(FilesPageTest, AddDialogRefusesDuplicatesAndPutsNewFilesOnTop) {
    const QString first = Touch(Path("first.ppt"));
    const QString second = Touch(Path("Second.PPTX"));
    test::ModalWatcher watcher;
    QString title;
    QStringList filters;
    // Queues a handler for the next modal window and then presses Add, so the handler runs inside
    // the dialog's event loop. It fills the Qt file dialog's file-name field and accepts.
    auto choose = [&](const QString& names) {
        watcher.HandleNext([&, names](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            // Set so that the typed names are taken relative to the temporary directory.
            dialog->setDirectory(dir);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names);
            // Called through the meta-object system so that accept runs the way a button press
            // would.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        page.addButton()->click();
    };

    choose("first.ppt");
    EXPECT_EQ(title, "Select PowerPoint Presentations");
    EXPECT_EQ(filters, QStringList{"Presentations (*.ppt *.pps *.pptx *.ppsx *.pptm *.odp)"});
    // Choosing the same file again leaves a single entry.
    choose("first.ppt");
    EXPECT_EQ(page.Paths(), QStringList{first});
    // Capitals are fine in the dialog; two files at once, the later one on top.
    choose("\"Second.PPTX\" \"first.ppt\"");
    EXPECT_EQ(page.Paths(), (QStringList{second, first}));
    // A refused duplicate does not raise a message box.
    EXPECT_TRUE(watcher.boxes().empty());
}

TEST_F(FilesPageTest, DroppedFilesAreFilteredResolvedAndNotRepeated) {
    QDir(dir).mkdir("folder");
    QDir(dir).mkdir("folder.ppt");
    const QString deck = Touch(Path("talk.pptx"));
    const QString show = Touch(Path("show.ppsx"));
    Touch(Path("upper.PPT"));
    Touch(Path("notes.txt"));
    Touch(Path("noextension"));
    Touch(Path("short.pp"));
    const QString linked = Touch(Path("linked.odp"));
    QFile::link(linked, Path("link-to-linked.ppt"));
    QFile::link(Path("folder.ppt"), Path("link-to-folder.ppt"));
    QFile::link(Path("gone.ppt"), Path("dangling.ppt"));
    QFile desktop(Path("shortcut.desktop"));
    desktop.open(QIODevice::WriteOnly);
    desktop.write(("[Desktop Entry]\nType=Link\nName=Deck\nURL=" +
                   QUrl::fromLocalFile(show).toString() + "\n")
                      .toUtf8());
    desktop.close();

    struct Case {
        const char* dropped;
        QString added;  // empty: nothing is added
    };
    // Unlike the dialog, a drop refuses upper.PPT, so the extension is matched case-sensitively
    // here. Links are followed: link-to-linked.ppt adds linked.odp, while a link to a folder or to
    // nothing adds nothing. The desktop shortcut adds the deck its URL points to. Dropping
    // linked.odp at the end adds nothing because the link already listed it.
    const Case cases[] = {
        {"talk.pptx", deck},
        {"talk.pptx", ""},  // already listed
        {"folder", ""},
        {"folder.ppt", ""},
        {"upper.PPT", ""},
        {"notes.txt", ""},
        {"noextension", ""},
        {"short.pp", ""},
        {"link-to-linked.ppt", linked},
        {"link-to-folder.ppt", ""},
        {"dangling.ppt", ""},
        {"shortcut.desktop", show},
        {"linked.odp", ""},  // the link's target is listed
    };
    // Each drop is checked against the list just before it, and an accepted file must appear on
    // top.
    for (const Case& c : cases) {
        const QStringList before = page.Paths();
        Drop(page.list(), {Path(c.dropped)});
        QStringList expected = before;
        if (!c.added.isEmpty())
            expected.prepend(c.added);
        EXPECT_EQ(page.Paths(), expected) << c.dropped;
    }
}

TEST_F(FilesPageTest, OneDropOfManyKeepsTheirOrderUnderEachOther) {
    const QString a = Touch(Path("a.ppt"));
    const QString b = Touch(Path("b.pps"));
    // The text file is skipped and the second a is a duplicate; b, dropped after a, ends up above
    // it.
    Drop(page.list(), {a, Path("nothing.txt"), b, a});
    EXPECT_EQ(page.Paths(), (QStringList{b, a}));
}

TEST_F(FilesPageTest, RemoveDeletesTheSelectionAndResetEmptiesTheList) {
    // AddPaths takes these paths although no such files exist, and each new one goes on top, so
    // the rows read 4, 3, 2, 1.
    for (const char* name : {"1.ppt", "2.ppt", "3.ppt", "4.ppt"})
        page.AddPaths({Path(name)});
    EXPECT_TRUE(page.resetButton()->isEnabled());
    EXPECT_FALSE(page.removeButton()->isEnabled());
    ConversionList* list = page.list();
    list->item(0)->setSelected(true);  // 4.ppt
    list->item(2)->setSelected(true);  // 2.ppt
    EXPECT_TRUE(page.removeButton()->isEnabled());
    page.removeButton()->click();
    // Removing rows 0 and 2 deletes 4.ppt and 2.ppt and keeps the others in their order.
    EXPECT_EQ(page.Paths(), (QStringList{Path("3.ppt"), Path("1.ppt")}));
    EXPECT_FALSE(page.removeButton()->isEnabled());
    page.resetButton()->click();
    EXPECT_TRUE(page.Paths().isEmpty());
    EXPECT_FALSE(page.resetButton()->isEnabled());
}

}  // namespace
}  // namespace lv
