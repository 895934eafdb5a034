/*
 * The Navigation page builds two radio groups whose button ids are the stored values: ControlType
 * 0 to 3 and AutoplayMode 0 to 2, in the order of their text arrays. Clicks write straight into
 * the shared ConversionSettings. The settings are read into the buttons only on the first
 * OnSetActive. From then on the click handlers keep buttons and settings in step.
 */
#include "app/CPageNavigation.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lv {

CPageNavigation::CPageNavigation(ConversionSettings& settings, QWidget* parent)
    : PropertyPage(parent), settings_(settings) {
    auto* controlBox = new QGroupBox(tr("Navigation"), this);
    auto* controlLayout = new QVBoxLayout(controlBox);
    controls_ = new QButtonGroup(this);
    const QString controlTexts[] = {
        tr("&None"),
        tr("&Invisible: click anywhere or use the arrow keys"),
        tr("Navigation &bar, shown when the mouse nears the bottom"),
        tr("Navigation bar, &always visible"),
    };
    // The loop bound must match the length of controlTexts, since each id is both the array index
    // and the stored value.
    for (int type = 0; type < 4; ++type) {
        auto* button = new QRadioButton(controlTexts[type], controlBox);
        controls_->addButton(button, type);
        controlLayout->addWidget(button);
    }

    auto* autoplayBox = new QGroupBox(tr("Autoplay"), this);
    auto* autoplayLayout = new QVBoxLayout(autoplayBox);
    autoplay_ = new QButtonGroup(this);
    const QString autoplayTexts[] = {
        tr("N&o autoplay"),
        tr("Autoplay with the slide timings and &loop"),
        tr("Autoplay with the slide timings and &stop at the last slide"),
    };
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new QRadioButton(autoplayTexts[mode], autoplayBox);
        autoplay_->addButton(button, mode);
        autoplayLayout->addWidget(button);
    }

    auto* hint = new QLabel(tr("Navigation is not available in autoplay mode. Slide timings are "
                               "recorded with the presentation program's Rehearse Timings "
                               "command."),
                            this);
    hint->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(controlBox);
    layout->addWidget(autoplayBox);
    layout->addWidget(hint);
    layout->addStretch(1);

    // idClicked fires on user clicks and not on setChecked, so the handlers' own setChecked calls
    // do not re-enter them.
    connect(controls_, &QButtonGroup::idClicked, this, &CPageNavigation::OnControlClicked);
    connect(autoplay_, &QButtonGroup::idClicked, this, &CPageNavigation::OnAutoplayClicked);
}

void CPageNavigation::OnSetActive() {
    if (initialised_)
        return;  // afterwards the buttons are the page's own state
    initialised_ = true;
    // Stored values outside the ranges leave their group without a choice.
    if (QAbstractButton* button = controls_->button(settings_.ControlType))
        button->setChecked(true);
    // A stored AutoplayMode of, say, 5 finds no button, so nothing in that group is checked.
    if (QAbstractButton* button = autoplay_->button(settings_.AutoplayMode))
        button->setChecked(true);
}

QRadioButton* CPageNavigation::controlButton(int type) const {
    return static_cast<QRadioButton*>(controls_->button(type));
}

QRadioButton* CPageNavigation::autoplayButton(int mode) const {
    return static_cast<QRadioButton*>(autoplay_->button(mode));
}

void CPageNavigation::OnControlClicked(int type) {
    settings_.ControlType = type;
    // Any navigation style other than None forces no autoplay: choosing type 2 checks autoplay
    // button 0 and stores AutoplayMode 0.
    if (type != 0) {
        autoplay_->button(0)->setChecked(true);
        settings_.AutoplayMode = 0;
    }
}

void CPageNavigation::OnAutoplayClicked(int mode) {
    settings_.AutoplayMode = mode;
    // The mirror of OnControlClicked: autoplay mode 1 or 2 sets navigation back to None.
    if (mode != 0) {
        controls_->button(0)->setChecked(true);
        settings_.ControlType = 0;
    }
}

}  // namespace lv
