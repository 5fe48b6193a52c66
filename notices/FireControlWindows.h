#pragma once

#include "CFireCtrMsglDlg.h"
#include "CHideFireCtrMsglDlg.h"

#include <QPointer>
#include <QWidget>

// The fire-control dialog and its collapsed bar over the main window: made
// on the first request, wired to each other and to the record list, then
// only shown and hidden. GUI thread only.
class FireControlWindows {
public:
    explicit FireControlWindows(QWidget* mainWindow);

    // Brings the main window back in its state and shows the dialog on the
    // current record, the bar hidden.
    void showDialog();

    // Null until the first showDialog.
    CFireCtrMsglDlg* dialog() const { return m_dialog; }
    CHideFireCtrMsglDlg* bar() const { return m_bar; }

private:
    void create();

    QPointer<QWidget> m_mainWindow;
    QPointer<CFireCtrMsglDlg> m_dialog;
    QPointer<CHideFireCtrMsglDlg> m_bar;
};
