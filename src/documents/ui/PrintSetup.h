#pragma once
// The choice of printer, pages and copies before printing. The window asks through this interface, so that
// a run with no one at the screen never waits for a print dialog and tests can print into a PDF file.

class QPrinter;
class QWidget;

namespace vocitor::documents {

class PrintSetup
{
public:
    virtual ~PrintSetup();
    /// Sets up `printer`; false when the user cancelled.
    virtual bool choose(QPrinter& printer, QWidget* parent) = 0;
};

/// The print dialog; with no screen (the offscreen platform) printing is cancelled at once.
class PrintDialogSetup : public PrintSetup
{
public:
    bool choose(QPrinter& printer, QWidget* parent) override;
};

} // namespace vocitor::documents
