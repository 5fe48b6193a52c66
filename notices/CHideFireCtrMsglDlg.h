#pragma once

#include "uikit/CBaseDialog.h"

#include <memory>

namespace Ui {
class CHideFireCtrMsglDlg;
}

// The fire-control dialog collapsed into a small blue bar with the current
// device's name; it expands into the dialog again or closes, keeping the
// records. A drag cannot take it out of the main window. GUI thread only.
class CHideFireCtrMsglDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CHideFireCtrMsglDlg(QWidget* parent = nullptr);
    ~CHideFireCtrMsglDlg() override;

signals:
    void signalExpand();

public slots:
    // Shows the bar with the name.
    void slotPickup(QString deviceName);
    // Follows the record list's cursor, also while hidden.
    void slotChangeDeviceName(QString deviceName);

private:
    std::unique_ptr<Ui::CHideFireCtrMsglDlg> ui;
};
