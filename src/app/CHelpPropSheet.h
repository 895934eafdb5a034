#pragma once

#include <QWidget>
#include <vector>

class QStackedWidget;
class QTabBar;

namespace lv {

class PropertyPage;

// The property sheet of the main window: a row of tabs over the active page. A page
// may refuse to be left (the tab then stays where it was). F1 asks for help; Escape
// inside the sheet is swallowed, so it never closes the main window.
class CHelpPropSheet : public QWidget {
    Q_OBJECT

public:
    explicit CHelpPropSheet(QWidget* parent = nullptr);

    // Adds a page with its tab title; the sheet takes ownership.
    void AddPage(PropertyPage* page, const QString& title);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* Page(int index) const { return pages_.at(static_cast<size_t>(index)); }
    PropertyPage* ActivePage() const;
    int ActiveIndex() const { return active_; }

    // Shows page `index` when the active page lets the user leave it; returns whether
    // `index` is now active.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page);
    // Asks the active page whether the user may leave it, without changing page (for
    // commands that read the settings, such as Convert).
    bool CanLeaveActivePage();

    QTabBar* tabBar() const { return tabBar_; }

signals:
    void helpRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTabChanged(int index);

    QTabBar* tabBar_;
    QStackedWidget* stack_;
    std::vector<PropertyPage*> pages_;
    int active_ = -1;
    bool switching_ = false;
};

}  // namespace lv
