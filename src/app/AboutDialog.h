#pragma once

#include <QDialog>

class QLabel;

namespace lv {

class HyperlinkLabel;

// The About box: the banner, the version line, the copyright, a link to the maker's web
// site and one that starts a feedback mail.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* versionLabel() const { return version_; }
    QLabel* legalLabel() const { return legal_; }
    HyperlinkLabel* webSiteLink() const { return webSite_; }
    HyperlinkLabel* mailLink() const { return mail_; }

private:
    QLabel* version_;
    QLabel* legal_;
    HyperlinkLabel* webSite_;
    HyperlinkLabel* mail_;
};

}  // namespace lv
