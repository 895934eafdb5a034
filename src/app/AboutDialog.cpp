#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Banner.h"
#include "app/HyperlinkLabel.h"
#include "app/ProductInfo.h"

namespace lv {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("About %1").arg(ProductTitle()));

    auto* banner = new Banner(QStringLiteral("banner"), this);
    version_ = new QLabel(VersionLine(), this);
    legal_ = new QLabel(LegalText(), this);
    // Plain text, so the legal text is shown as written and never read as markup.
    legal_->setTextFormat(Qt::PlainText);
    webSite_ = new HyperlinkLabel(WebSiteUrl().toDisplayString(), WebSiteUrl(), this);
    mail_ = new HyperlinkLabel(SupportMailAddress(), FeedbackMailUrl(), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(11, 0, 11, 0);
    text->addWidget(version_);
    text->addWidget(legal_);
    text->addSpacing(6);
    text->addWidget(webSite_);
    text->addWidget(mail_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 11);
    layout->addWidget(banner);
    layout->addLayout(text);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(11, 0, 11, 0);
    row->addWidget(buttons);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The banner spans the box, at least as wide as the texts need.
    const int width = qMax(layout->sizeHint().width(), 396);
    // The banner's own size hint is narrow, so the measured width comes from the texts and
    // buttons; fixing the banner's width afterwards changes its height, and the fixed-size layout
    // makes the dialog follow.
    banner->FitWidth(width);
}

}  // namespace lv
