#pragma once

#include "app/PropertyPage.h"
#include "core/ConversionSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lv {

// The Output page: the output folder and what is written there. Every click writes its
// setting at once.
class CPageOutput : public PropertyPage {
    Q_OBJECT

public:
    explicit CPageOutput(ConversionSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    // Sets the output folder as the folder dialog does.
    void SetOutputFolder(const QString& folder);

    QLineEdit* folderEdit() const { return folder_; }
    QPushButton* browseButton() const { return browse_; }
    QCheckBox* openDestBox() const { return openDest_; }
    QCheckBox* splitBox() const { return split_; }
    QCheckBox* htmlBox() const { return html_; }
    QCheckBox* noBrandBox() const { return noBrand_; }
    QCheckBox* noPrintBox() const { return noPrint_; }
    QCheckBox* playerPageBox() const { return playerPage_; }
    // The deck's text on the player page: none, visible, folded per slide (the stored
    // Transcript values, in that order); enabled with the player page.
    QComboBox* transcriptBox() const { return transcript_; }

private:
    void OnBrowse();
    void OnHtmlClicked(bool checked);
    void OnPlayerPageClicked(bool checked);

    ConversionSettings& settings_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QCheckBox* openDest_;
    QCheckBox* split_;
    QCheckBox* html_;
    QCheckBox* noBrand_;  // kept hidden
    QCheckBox* noPrint_;  // kept hidden
    QCheckBox* playerPage_;
    QLabel* transcriptLabel_;
    QComboBox* transcript_;
};

}  // namespace lv
