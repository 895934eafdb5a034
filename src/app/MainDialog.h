#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "core/ConversionSettings.h"
#include "core/ConvertAll.h"
#include "core/PreviewServer.h"

namespace lv {

class Banner;
class CHelpPropSheet;
class CPageFiles;
class CPageNavigation;
class CPageOptions;
class CPageOutput;
class IconButton;

// The main window: the banner, the property sheet with the Files, Output, Navigation and
// Options pages, and the Convert, About, Help and Exit buttons. It loads the settings
// when it is made and saves them when it is destroyed, however it was closed. Escape
// never closes it; F1 opens the online help.
class MainDialog : public QDialog {
    Q_OBJECT

public:
    explicit MainDialog(QWidget* parent = nullptr);
    ~MainDialog() override;

    ConversionSettings& settings() { return settings_; }
    CHelpPropSheet* sheet() const { return sheet_; }
    CPageFiles* filesPage() const { return files_; }
    CPageOutput* outputPage() const { return output_; }
    CPageNavigation* navigationPage() const { return navigation_; }
    CPageOptions* optionsPage() const { return options_; }
    IconButton* convertButton() const { return convert_; }
    IconButton* aboutButton() const { return about_; }
    IconButton* helpButton() const { return help_; }
    IconButton* exitButton() const { return exit_; }
    IconButton* previewButton() const { return preview_; }

    // What Convert plugs into the conversion besides the progress window and the
    // conversion list (tests give their own office here). Empty members take the
    // defaults: the LibreOffice backend and the desktop's file manager.
    ConversionHooks& conversionHooks() { return hooks_; }
    bool converting() const { return converting_; }
    const ConversionSummary& lastSummary() const { return summary_; }

    void Convert();
    // Shows the player page the last conversion wrote in the browser, served from the
    // output folder on this machine until the program ends (or another folder is shown).
    void Preview();
    // The player page Preview opens ("" when the last conversion wrote none).
    const std::string& previewPage() const { return previewPage_; }
    const PreviewServer& previewServer() const { return *previewServer_; }
    void ShowAbout();
    void ShowHelp();

signals:
    void conversionFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitBanner();

    ConversionSettings settings_;
    ConversionHooks hooks_;
    ConversionSummary summary_;
    bool converting_ = false;
    std::string previewPage_;  // full path
    std::unique_ptr<PreviewServer> previewServer_;
    Banner* banner_;
    CHelpPropSheet* sheet_;
    CPageFiles* files_;
    CPageOutput* output_;
    CPageNavigation* navigation_;
    CPageOptions* options_;
    IconButton* convert_;
    IconButton* about_;
    IconButton* help_;
    IconButton* exit_;
    IconButton* preview_;
    QLayout* body_;
};

}  // namespace lv
