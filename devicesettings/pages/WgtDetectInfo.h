#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <list>
#include <string>

class DetectEdit;
class MgrDevThumbnail;
class QAbstractButton;
class QButtonGroup;
class QGraphicsItem;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShawdeWidget;
class QStackedWidget;
class QVBoxLayout;
class SwitchButton;
class WgtFloorEdit;

// The thrown-object detection page: over the device's picture the user
// draws one detection area, one detection line, up to four shielding areas
// and up to eight floor labels, and sets the alarm options. While the
// function is off, shades cover the drawing area and the tabs. What is drawn
// stays on the page; nothing is sent. GUI thread only.
class WgtDetectInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxShieldingAreas = 4;
    static constexpr int kMaxFloors = 8;

    explicit WgtDetectInfo(QWidget* parent = nullptr);

    // Shows the device's picture and the function's state, and starts the floor list anew.
    void refresh();
    void loadDevicePicture();
    void updateFunctionShade();
    // Another device starts with no shapes, no history and no picture of the one before.
    void setDeviceInfo(const std::string& deviceId, const std::string& second);
    void setFunctionEnabled(bool on);
    void setCurrentTab(int id);
    void setSensitivityLevel(int level);
    void setConfidence(int value);

    void addFloorEdit(int x, int y, QString text);
    void deleteCheckedFloors();
    void clearFloorEdits();

    DetectEdit* editor() const { return m_editor; }
    const std::list<WgtFloorEdit*>& floorEdits() const { return m_listFloorEdit; }

public slots:
    void OnSwitchTabWidget(QAbstractButton* button);
    void OnButtonClicked();
    void OnChangedStatus(bool bStatus);
    void OnSave();
    void OnItemRemoved(QGraphicsItem* item);
    void OnAddFloorEdit(QString text, int x, int y);
    void OnAlarmChecked(bool checked);
    void OnSetSensitivity(bool checked);

private:
    void buildForm();
    void initUi();
    void initConnections();
    // Asks before the shapes already there go, then arms the tool.
    void redraw(const QList<QGraphicsItem*>& existing, const QString& question, int shape, int areaType);
    void drawArea();
    void drawLine();
    void drawShieldingArea();
    void deleteSelected();
    // One floor row out of the list and the layout, with its label off the scene.
    void takeOutFloorEdit(WgtFloorEdit* row);
    void watchThumbnails(MgrDevThumbnail* thumbnails);
    void onThumbnail(const QString& deviceId, const QPixmap& picture, bool ok);

    QButtonGroup* m_pTabGroup = nullptr;
    QButtonGroup* m_pAlarmGroup = nullptr;
    QButtonGroup* m_pSensitivityGroup = nullptr;
    std::string m_strDeviceId;
    std::string m_strSecond;
    QShawdeWidget* m_pShadeOperate = nullptr;
    QShawdeWidget* m_pShadeMenu = nullptr;
    std::list<WgtFloorEdit*> m_listFloorEdit;
    QPointer<MgrDevThumbnail> m_watchedThumbnails;

    SwitchButton* m_pBtnSwitchFunction = nullptr;
    QWidget* m_pWidgetSettingMenu = nullptr;
    QWidget* m_pWidgetOperate = nullptr;
    QStackedWidget* m_stack = nullptr;
    DetectEdit* m_editor = nullptr;
    QVBoxLayout* m_verticalLayoutFloor = nullptr;
    QLineEdit* m_pEditConfidence = nullptr;
    QList<QRadioButton*> m_sensitivityRadios;
};
