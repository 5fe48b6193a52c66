#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QPointer>

#include <functional>
#include <memory>

class QPropertyAnimation;
class SoundManager;

namespace Ui {
class CPopMsgTipsDlg;
}

// The fire-alarm toast: every push slides it into the bottom-right corner of
// the primary screen's work area with the smoke-alarm sound and makes the
// alarm the current record of FireAlarmInfos, which the toast shows with a
// counter, paging arrows and a red dot until the user has paged to the oldest
// record. It stays until the user closes it or opens the alarm, the last
// alarm goes, or the user logs out. One per process, without parent; GUI
// thread only.
class CPopMsgTipsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPopMsgTipsDlg(QWidget* parent = nullptr);
    ~CPopMsgTipsDlg() override;

    // The window "前往查看" restores (maximised) when it is minimised, for a form-B alarm.
    void setMainWindow(QWidget* window);

    // The smoke-alarm sound shipped beside the executable.
    static QString soundPath();

public: // for tests
    // Replaces what plays the sound file; the default plays it once, asynchronously.
    void setSoundPlayer(std::function<void(const QString& file)> player);
    QPropertyAnimation* slideAnimation() const { return m_animation; }

signals:
    // The user opened a form-A alarm: show the fire-control dialog.
    void signalExpand();

public slots:
    void slotSetAlarmInfos(QJsonObject obj);

private slots:
    void closeAnimation();
    void clearAll();
    void slotEnableBtns(int index, int total);
    void on_m_pBtnTabLeft_clicked();
    void on_m_pBtnTabRight_clicked();

private:
    void onEnter();
    // Inside the primary screen's work area at its right edge: shown, or just below it.
    QPoint cornerPos(bool shown) const;

    std::unique_ptr<Ui::CPopMsgTipsDlg> ui;
    // One slide for in and out, retargeted on each call, so that a push
    // during the slide-out cannot be hidden by the slide-out's end.
    QPropertyAnimation* m_animation;
    SoundManager* m_sound;
    std::function<void(const QString&)> m_playSound;
    QPointer<QWidget> m_mainWindow;
};
