/*
 * The Options page edits frame size, JPEG quality, background colour and the animation flag of the
 * shared ConversionSettings. The three number edits are described once in fields_, which ties each
 * edit to its display name and settings member. Focus-leave validation, OnKillActive and
 * StoreTypedNumbers therefore treat all three alike. Arrow steps and checkbox or colour choices
 * are stored at once, while typed numbers go through ValidateRangeEdit, which may clamp them with
 * a warning. OnSetActive reloads every control from the settings each time the page is shown.
 */
#include "app/CPageOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "app/ColorRef.h"
#include "app/ColourPicker.h"
#include "app/NumberEdit.h"
#include "app/ProductInfo.h"
#include "core/ValidateRangeEdit.h"

namespace lv {

CPageOptions::CPageOptions(ConversionSettings& settings, QWidget* parent)
    : PropertyPage(parent), settings_(settings) {
    width_ = new NumberEdit(kMinFrameSize, kMaxFrameSize, this);
    height_ = new NumberEdit(kMinFrameSize, kMaxFrameSize, this);
    quality_ = new NumberEdit(kMinJpegQuality, kMaxJpegQuality, this);
    colour_ = new ColourPicker(tr("BGColor"), this);
    blankEnd_ = new QCheckBox(tr("End with a blank slide"), this);
    keepAnimations_ = new QCheckBox(tr("&Keep animations, transitions and slide sounds"), this);
    notes_ = new QCheckBox(tr("Add the speaker notes as slides"), this);
    unprotected_ = new QCheckBox(tr("Unprotected movie"), this);
    // Three options are built and laid out but kept hidden; of them only blankEnd_ is wired to the
    // settings.
    for (QCheckBox* hidden : {blankEnd_, notes_, unprotected_})
        hidden->hide();

    // Each entry pairs an edit with the name shown in range warnings and the settings member it is
    // checked against.
    fields_[0] = {width_, tr("Width"), &ConversionSettings::Width};
    fields_[1] = {height_, tr("Height"), &ConversionSettings::Height};
    fields_[2] = {quality_, tr("JPEG Quality"), &ConversionSettings::JpgQlt};

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(tr("&Width (pixels):"), width_);
    form->addRow(tr("&Height (pixels):"), height_);
    form->addRow(tr("&JPEG quality (0-100):"), quality_);
    form->addRow(tr("Background:"), colour_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(keepAnimations_);
    for (QCheckBox* hidden : {blankEnd_, notes_, unprotected_})
        layout->addWidget(hidden);
    layout->addStretch(1);

    for (const Field& field : fields_) {
        NumberEdit* edit = field.edit;
        auto member = field.value;
        // The handler looks the field up again through FieldOf instead of capturing it, and
        // validates when the edit loses focus.
        connect(edit, &NumberEdit::editingLeft, this, [this, edit] {
            if (const Field* f = FieldOf(edit->lineEdit()))
                Validate(*f);
        });
        // A step stays within the range, so its value is stored at once.
        connect(edit, &NumberEdit::stepped, this,
                [this, member](int value) { settings_.*member = value; });
    }
    connect(colour_, &ColourPicker::colourChosen, this,
            [this](const QColor& colour) { settings_.BgColor = ToColorRef(colour); });
    connect(blankEnd_, &QCheckBox::clicked, this,
            [this](bool checked) { settings_.BlankEnd = checked ? 1 : 0; });
    connect(keepAnimations_, &QCheckBox::clicked, this, &CPageOptions::OnKeepAnimationsClicked);
}

void CPageOptions::OnSetActive() {
    width_->SetValue(settings_.Width);
    height_->SetValue(settings_.Height);
    quality_->SetValue(settings_.JpgQlt);
    // Any non-zero stored value checks the box, for KeepAnimations as for BlankEnd.
    keepAnimations_->setChecked(settings_.KeepAnimations != 0);
    blankEnd_->setChecked(settings_.BlankEnd != 0);
    colour_->SetColour(FromColorRef(settings_.BgColor));
}

bool CPageOptions::OnKillActive() {
    // Cleared first so that only the check below can refuse the leave; a field that fails keeps
    // the user on the page.
    invalidEntry_ = false;
    // The field being edited has not lost the focus yet: check it now.
    if (const Field* field = FieldOf(window()->focusWidget()))
        Validate(*field);
    return !invalidEntry_;
}

void CPageOptions::StoreTypedNumbers() {
    for (const Field& field : fields_) {
        // Each field's text, bounds, name and settings member go to ValidateRangeEdit with no
        // warning shown, and its result is discarded.
        ValidateRangeEdit(field.edit->text().toStdString(), field.edit->lower(),
                          field.edit->upper(), field.displayName.toStdString(),
                          settings_.*field.value);
    }
}

const CPageOptions::Field* CPageOptions::FieldOf(QWidget* widget) const {
    for (const Field& field : fields_) {
        // A null focus widget matches no field.
        if (widget && widget == field.edit->lineEdit())
            return &field;
    }
    return nullptr;
}

void CPageOptions::Validate(const Field& field) {
    // The message box takes the focus from the field; that must not check it again.
    if (validating_)
        return;
    validating_ = true;
    const RangeEditResult result = ValidateRangeEdit(
        field.edit->text().toStdString(), field.edit->lower(), field.edit->upper(),
        field.displayName.toStdString(), settings_.*field.value);
    // When ValidateRangeEdit reports a clamp, the warning is shown, and the edit is reset to the
    // clamped value, refocused and selected so the user can type again.
    if (result.clamped) {
        invalidEntry_ = true;
        QMessageBox::warning(this, ProductTitle(), QString::fromStdString(result.message));
        field.edit->SetValue(result.value);
        QLineEdit* edit = field.edit->lineEdit();
        edit->activateWindow();  // back from the message box
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    validating_ = false;
}

QString CPageOptions::KeepAnimationsMessage() {
    return tr(
        "Keeping animations writes one movie per presentation with the slides' shapes, "
        "pictures and text, their builds (one click per build step), the slide "
        "transitions, hyperlinks and slide sounds.\n\nWhen this option is checked, these "
        "settings do not apply:\n- Output each slide as a separate SWF file\n- "
        "Navigation and autoplay\n- JPEG quality and background colour\n\nWidth and "
        "height only size the movie on the HTML page.");
}

void CPageOptions::OnKeepAnimationsClicked(bool checked) {
    settings_.KeepAnimations = checked ? 1 : 0;
    // Unchecking stores 0 silently; only checking shows the message about which settings the
    // option overrides.
    if (!checked)
        return;
    QMessageBox::information(this, ProductTitle(), KeepAnimationsMessage());
}

}  // namespace lv
