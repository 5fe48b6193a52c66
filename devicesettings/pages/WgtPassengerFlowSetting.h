#pragma once

#include "provider/logbase/VnTypes.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QCalendarTimeEdit;
class QCheckBox;
class QDrawRegionWgt;

// The passenger-flow page: counting on or off, the daily counting period and
// the counting region over the device's picture. Confirm sends the three to
// the settings manager; the window tells the answer. GUI thread only.
class WgtPassengerFlowSetting : public QWidget {
    Q_OBJECT
public:
    explicit WgtPassengerFlowSetting(QWidget* parent = nullptr);

    // The device whose picture the page shows; another device starts with no picture and no region.
    void setDeviceId(const QString& deviceId);

    // A time of day as the fields show it ("HH:mm") in seconds after midnight; -1 when unreadable.
    static VnInt64 secondsOfDay(const QString& text);

signals:
    // Cancel: the settings window closes.
    void signalCloseSetting();

public slots:
    void on_pBtnDraw_clicked();
    void on_pBtnDelete_clicked();
    void on_pBtnSure_clicked();
    void on_pBtnCancel_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void onThumbnail(const QString& deviceId, const QPixmap& picture, bool ok);
    void watchThumbnails();

    QString m_deviceId;
    // One picture request per device and showing; a failure is not asked again at once.
    bool m_pictureAsked = false;
    bool m_watching = false;
    QDrawRegionWgt* m_region;
    QCheckBox* m_checkOn;
    QCheckBox* m_checkOff;
    QCalendarTimeEdit* m_startTime;
    QCalendarTimeEdit* m_endTime;
};
