#pragma once

#include "provider/logbase/VnTypes.h"

#include <QFrame>
#include <QJsonObject>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
struct CameraInfo;

// Settings page 0: the device's name with its rename, and its id, type and,
// for second-platform devices, firmware and MAC address. GUI thread only;
// the cloud calls run on the global pool behind a loading mask.
class WgtBaseSettingNew : public QFrame {
    Q_OBJECT
public:
    explicit WgtBaseSettingNew(QWidget* parent = nullptr);

    // The window the loading masks cover.
    void setMainWindow(QWidget* mainWindow);
    // Back to view mode.
    void reset();

signals:
    void signalCloseSetting();

public slots:
    // Fills the page for the device; a second-platform device's details come
    // from the cloud behind one loading mask, which the user may leave: false
    // then, and the page is not filled.
    bool slotGetCameraDetail(const std::string& deviceId, const std::string& deviceToken);
    // "修改名称" enters edit mode, "保存" renames.
    void slotChangeName();

private:
    void buildForm();
    void fillFromCache(const CameraInfo& record);
    bool fillSecondPlatform(const CameraInfo& record);
    void showName(const QString& name);
    void showCameraType(const QString& type);
    void setDetailRowsVisible(bool visible);
    void setEditing(bool editing);
    void saveName();
    void slotFinishChangeSetting(VnStatus aStatus);

    std::string m_deviceId;
    std::string m_deviceToken;
    QWidget* m_mainWindow = nullptr;

    QLabel* m_labCameraName;
    QLineEdit* m_editName;
    QStackedWidget* m_nameStack;
    QPushButton* m_btnChangeName;
    QPushButton* m_btnDetail;
    QLabel* m_labDeviceId;
    QLabel* m_labCameraType;
    QLabel* m_labCameraTypeTitle;
    QLabel* m_labFirmware;
    QLabel* m_labFirmwareTitle;
    QLabel* m_labMacAddress;
    QLabel* m_labMacTitle;
};
