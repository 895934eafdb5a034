#pragma once

#include <string>

#include "app/PropertyPage.h"
#include "core/ConversionSettings.h"

class QCheckBox;

namespace lv {

class ColourPicker;
class NumberEdit;

// The Options page: frame size, JPEG quality and background colour of the slide images.
// A number is checked against its range when its field loses the focus; a number out of
// range is replaced by the nearest bound with a message, and the page cannot be left
// while that happens.
class CPageOptions : public PropertyPage {
    Q_OBJECT

public:
    explicit CPageOptions(ConversionSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    // Stores what the number fields show, as checking them would, but without a message:
    // for closing the main window, when a number may still be typed into a field that
    // never lost the focus. A number out of range is stored as the nearest bound.
    void StoreTypedNumbers();

    NumberEdit* widthEdit() const { return width_; }
    NumberEdit* heightEdit() const { return height_; }
    NumberEdit* qualityEdit() const { return quality_; }
    ColourPicker* colourPicker() const { return colour_; }
    QCheckBox* keepAnimationsBox() const { return keepAnimations_; }
    QCheckBox* blankEndBox() const { return blankEnd_; }
    // What the program says when Keep animations becomes checked.
    static QString KeepAnimationsMessage();

private:
    struct Field {
        NumberEdit* edit;
        QString displayName;
        int32_t ConversionSettings::*value;
    };

    void Validate(const Field& field);
    const Field* FieldOf(QWidget* widget) const;
    void OnKeepAnimationsClicked(bool checked);

    ConversionSettings& settings_;
    NumberEdit* width_;
    NumberEdit* height_;
    NumberEdit* quality_;
    ColourPicker* colour_;
    QCheckBox* blankEnd_;  // kept hidden
    QCheckBox* keepAnimations_;
    QCheckBox* notes_;        // kept hidden, no effect
    QCheckBox* unprotected_;  // kept hidden, no effect
    Field fields_[3];
    bool invalidEntry_ = false;
    bool validating_ = false;  // a range message is open
};

}  // namespace lv
