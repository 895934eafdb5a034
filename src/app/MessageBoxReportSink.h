#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/Report.h"

namespace lv {

// The icon of a report's message box: error, warning, none for a notice, information.
QMessageBox::Icon ReportIcon(ReportKind kind);

// The program's report sink: each report is a message box with the icon of its kind and
// an OK button, over the main window, and Show returns when the box has been closed.
// Reports made on another thread wait for the box on the interface thread.
class MessageBoxReportSink : public ReportSink {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    void Show(ReportKind kind, const std::string& text, const std::string& context) override;

private:
    void ShowHere(ReportKind kind, const QString& text);

    QPointer<QWidget> owner_;
};

}  // namespace lv
