#pragma once

class ElidedLabel;
class QHBoxLayout;
class QPushButton;
class QSlider;
class QWidget;
class WgtSplitScreenMode;

// The widgets of the control bar, by their object names, and the layout that
// holds them: function buttons on the left, the mode badge in the middle,
// volume, quality, full screen and the layout chooser on the right.
struct WgtVideoControlForm {
    void setupUi(QWidget* bar);
    // The texts and tool tips in the current language.
    void retranslateUi(QWidget* bar);

    ElidedLabel* deviceName = nullptr;
    QWidget* wgt_Left = nullptr;
    QPushButton* m_btnLive = nullptr;
    QPushButton* m_btnPlayBack = nullptr;
    QPushButton* pBtn_ScreenShot = nullptr;
    QPushButton* pBtn_Record = nullptr;
    QPushButton* pBtn_Talk = nullptr;
    QPushButton* pBtn_Download = nullptr;
    QPushButton* m_btnFocusZoom = nullptr;
    QPushButton* pBtn_Ptz = nullptr;
    QPushButton* pBtn_Speed = nullptr;
    ElidedLabel* label_screen = nullptr;
    QWidget* wgt_Right = nullptr;
    QPushButton* pBtn_SwitchTimeLine = nullptr;
    QPushButton* pBtn_Vol = nullptr;
    QSlider* sld_Vol = nullptr;
    QPushButton* pBtn_Quality = nullptr;
    QPushButton* pBtn_Zoom = nullptr;
    WgtSplitScreenMode* wgt_SplitScreenMode = nullptr;

private:
    QHBoxLayout* buildLeft(QWidget* bar);
    QHBoxLayout* buildRight(QWidget* bar);
};
