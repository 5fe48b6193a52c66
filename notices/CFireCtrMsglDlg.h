#pragma once

#include "uikit/CBaseDialog.h"

#include <memory>

namespace Ui {
class CFireCtrMsglDlg;
}

// The fire-control dialog over the main window: the current record of
// FireAlarmInfos with its counter and details, paging through the records,
// refreshing the current one, removing it ("关闭当前页"), clearing them all
// (its close button) and collapsing into the bar ("收起"). Made once, then
// shown and hidden; it can be dragged anywhere. GUI thread only.
class CFireCtrMsglDlg : public CBaseDialog {
    Q_OBJECT
public:
    explicit CFireCtrMsglDlg(QWidget* parent = nullptr);
    ~CFireCtrMsglDlg() override;

signals:
    // Collapse to the bar, which shows the title's device name.
    void signalPickup(QString deviceName);

public slots:
    void slotExpand();
    void slotEnableBtns(int index, int total);
    // Maps the dialog's fields to the columns of the shared record list.
    void setManual();

private slots:
    void on_previousButton_clicked();
    void on_nextButton_clicked();
    void on_m_pBtnReflash_clicked();
    void on_m_pBtnSubmit_clicked();
    void on_m_pBtnClose_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::CFireCtrMsglDlg> ui;
};
