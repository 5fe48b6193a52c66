#pragma once

#include "DropDownMenu.h"

#include <QPixmap>

class QPushButton;

// The drop-down of the title bar's settings button: the user manual, the
// update check and the settings page. Five further entries exist but are
// hidden and disabled. The menu is as wide as its widest shown text plus 63
// and 42 + 30 per shown entry high; a triangle on its top edge points at the
// button.
class WgtSetting : public DropDownMenu {
    Q_OBJECT
public:
    explicit WgtSetting(QWidget* parent = nullptr);

signals:
    void signalShowPathSettingWnd();
    void signalShowChgPswdWnd();
    void signalShowAboutWnd();
    void signalShowCheckUpdateWnd();
    void signalChangeLanguage();
    void signalFeedBack();
    void signalRecordDown();
    void signalUserManual();

public slots:
    // Marks the update entry when true; shows the menu either way.
    void func_isShowRedDot(bool isShowRedDot);

private slots:
    // Each announces its entry, then hides the menu.
    void on_pBtnUserManual_clicked();
    void on_pBtnRecordDown_clicked();
    void on_pBtnChgPswd_clicked();
    void on_pBtnFeedBack_clicked();
    void on_pBtnCheckUpdate_clicked();
    void on_pBtnSetting_clicked();
    void on_pBtnAbout_clicked();
    void on_pBtnChgLanguage_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void adjustMenuSize();
    void choose(void (WgtSetting::*signal)());

    QPushButton* m_checkUpdate = nullptr;
    QPushButton* m_setting = nullptr;
    QPixmap m_triangle;
};
