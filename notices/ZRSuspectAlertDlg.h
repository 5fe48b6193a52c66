#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class MemberInfoModel;
class SoundManager;

namespace Ui {
class ZRSuspectAlertDlg;
}

// The member alert of the shops: the alert picture beside the person
// picture with the member's name, phone and points (or, when the store's
// look-up failed, a line saying so), newest alert first,
// paging through every alert since the dialog was last hidden, with the
// store alert sound. A points change goes to the store service at once;
// points saved here are shown for that member until "确认". Not modal,
// frameless, made once without a parent. GUI thread only.
class ZRSuspectAlertDlg : public QDialog {
    Q_OBJECT
public:
    using Alerts = QVector<std::shared_ptr<MemberInfoModel>>;
    using SoundPlayer = std::function<void(const QString& file)>;

    explicit ZRSuspectAlertDlg(QWidget* parent = nullptr);
    ~ZRSuspectAlertDlg() override;

    // The batch goes first, its last record on top; plays the alert sound
    // and shows the newest without raising a dialog that is already open.
    void AppendAlerts(Alerts alerts);

    // A short notice centred on the parent, 400 pixels below its top, that
    // fades in and closes itself after two seconds.
    static QDialog* showPointsResult(QWidget* parent, int result);

public: // for tests
    void setSoundPlayer(SoundPlayer player) { m_playSound = std::move(player); }
    int alertCount() const { return m_alertList.size(); }

public slots:
    void slotClickedLeftBtn();
    void slotClickedRightBtn();
    void slotClickedSure();
    void slotClickedEditButton();
    void slotSaveAll();
    void slotCancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _setValues(int index, bool withSavedPoints);
    void _updatePageInfo();
    void _hideEditor();
    bool editorShown() const;
    void playAlertSound();

    std::unique_ptr<Ui::ZRSuspectAlertDlg> ui;
    Alerts m_alertList;
    int m_curIndex = 0;
    int m_points = 0;
    QString m_memberId;
    QMap<QString, int> m_editedPoints;
    SoundManager* m_pSoundManager;
    SoundPlayer m_playSound;
    bool m_saving = false;
};
