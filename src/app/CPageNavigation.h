#pragma once

#include "app/PropertyPage.h"
#include "core/ConversionSettings.h"

class QButtonGroup;
class QRadioButton;

namespace lv {

// The Navigation page: how a viewer moves through the movie (ControlType) or how it plays
// by itself (AutoplayMode). The two exclude each other: choosing a navigation style turns
// autoplay off, choosing autoplay turns navigation off.
class CPageNavigation : public PropertyPage {
    Q_OBJECT

public:
    explicit CPageNavigation(ConversionSettings& settings, QWidget* parent = nullptr);

    // The first time the page is shown, checks the two groups from the settings.
    void OnSetActive() override;

    // The radio button of ControlType 0..3 and of AutoplayMode 0..2.
    QRadioButton* controlButton(int type) const;
    QRadioButton* autoplayButton(int mode) const;

private:
    void OnControlClicked(int type);
    void OnAutoplayClicked(int mode);

    ConversionSettings& settings_;
    QButtonGroup* controls_;
    QButtonGroup* autoplay_;
    bool initialised_ = false;
};

}  // namespace lv
