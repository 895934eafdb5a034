/*
 * A tab bar over a stacked widget, kept in step by the sheet itself. active_ alone says which page
 * shows; tab clicks and key shortcuts only ask SetActivePage for a page. SetActivePage asks the
 * current page's OnKillActive before moving and calls the new page's OnSetActive afterwards.
 * Whenever the sheet moves the tab bar itself, the bar's signals are blocked, so those moves never
 * loop back into OnTabChanged.
 */
#include "app/CHelpPropSheet.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/PropertyPage.h"

namespace lv {

CHelpPropSheet::CHelpPropSheet(QWidget* parent) : QWidget(parent) {
    tabBar_ = new QTabBar(this);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    stack_ = new QStackedWidget(this);
    stack_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar_);
    layout->addWidget(stack_, 1);
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(tabBar_);
    connect(tabBar_, &QTabBar::currentChanged, this, &CHelpPropSheet::OnTabChanged);
}

void CHelpPropSheet::AddPage(PropertyPage* page, const QString& title) {
    pages_.push_back(page);
    stack_->addWidget(page);
    {
        // Blocked because adding the first tab makes it current, which would reach OnTabChanged
        // before active_ is set.
        const QSignalBlocker blocker(tabBar_);
        tabBar_->addTab(title);
    }
    // The first page added becomes active without its OnSetActive being called.
    if (active_ < 0) {
        active_ = 0;
        tabBar_->setCurrentIndex(0);
        stack_->setCurrentIndex(0);
    }
}

PropertyPage* CHelpPropSheet::ActivePage() const {
    // active_ is -1 only while no page has been added.
    return active_ < 0 ? nullptr : pages_[static_cast<size_t>(active_)];
}

bool CHelpPropSheet::CanLeaveActivePage() {
    PropertyPage* page = ActivePage();
    return !page || page->OnKillActive();
}

bool CHelpPropSheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount())
        return false;
    if (index == active_)
        return true;
    // switching_ refuses a further switch asked for while the new page's OnSetActive is still
    // running.
    if (switching_ || !CanLeaveActivePage())
        return false;
    switching_ = true;
    active_ = index;
    {
        const QSignalBlocker blocker(tabBar_);
        tabBar_->setCurrentIndex(index);
    }
    stack_->setCurrentIndex(index);
    pages_[static_cast<size_t>(index)]->OnSetActive();
    switching_ = false;
    return true;
}

bool CHelpPropSheet::SetActivePage(PropertyPage* page) {
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[static_cast<size_t>(i)] == page)
            return SetActivePage(i);
    }
    return false;
}

void CHelpPropSheet::OnTabChanged(int index) {
    // The tab bar has moved on its own (click, wheel, arrow keys). Put it back on the
    // active page while that page decides, so a refusal leaves everything as it was.
    const int wanted = index;
    {
        const QSignalBlocker blocker(tabBar_);
        tabBar_->setCurrentIndex(active_);
    }
    SetActivePage(wanted);
}

void CHelpPropSheet::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                               Qt::AltModifier | Qt::MetaModifier));
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // swallowed: Escape does not close the main window
        return;
    }
    // F1 with any modifier held falls through to QWidget's own handling.
    if (event->key() == Qt::Key_F1 && plain) {
        event->accept();
        emit helpRequested();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) &&
        (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
         event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)) {
        // Ctrl+Tab and Ctrl+PageDown go to the next page, with Shift or PageUp back.
        const bool back = event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp ||
                          (event->modifiers() & Qt::ShiftModifier);
        const int count = PageCount();
        if (count > 0)
            SetActivePage((active_ + (back ? count - 1 : 1)) % count);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lv
