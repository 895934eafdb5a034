#pragma once

#include <QWidget>

namespace lv {

// One page of the property sheet. The sheet asks the page it is leaving whether the
// user may go, and tells the page it shows that it became active.
class PropertyPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Called each time the page is shown: copy the settings into the controls.
    virtual void OnSetActive() {}
    // Called before another page is shown (or a conversion starts); false keeps this page.
    virtual bool OnKillActive() { return true; }
};

}  // namespace lv
