#pragma once

#include <QFrame>

class QPushButton;

// The menu a right click on a grid cell opens: stop the cell's video, enter or
// leave full screen, switch its sound on or off, open its device's settings.
// Every entry acts on the cell the menu was opened for; on a cell that plays
// nothing only full screen is offered. Shown inside a popup frame, which an
// entry closes by closing the menu's parent. GUI thread only.
class PopupVideoFeature : public QFrame {
    Q_OBJECT
public:
    explicit PopupVideoFeature(QWidget* parent);

    // The grid window the menu is opened for; the second value is not used.
    void setIndex(int index, int unused = 0);
    void setFullScreen(bool fullScreen);
    // The sound entry offers the opposite of the window's sound state.
    void updateVoiceButton(int unused = 0);
    // 42 px plus 30 per entry shown, as wide as the widest entry text plus 73.
    void adjustMenuSize();

    int index() const { return m_index; }

signals:
    void signalFullScreen();
    void signalShowNormalScreen();

public slots:
    void slotShowSetting();

private:
    void buildForm();
    void initConnections();
    void closeMenu();
    void setVoiceEntry(bool soundOn);

    int m_index = 0;
    QPushButton* m_stop = nullptr;
    QPushButton* m_fullScreen = nullptr;
    QPushButton* m_mute = nullptr;
    QPushButton* m_flow = nullptr;
    QPushButton* m_setting = nullptr;
};
