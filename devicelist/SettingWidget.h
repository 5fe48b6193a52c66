#pragma once

#include <QWidget>

class QPushButton;

// The more-apps page: under "场景应用" the tiles "数字店铺" and "视频巡检" and a
// "more" tile that is never enabled. The digital store is only for accounts
// with a face-detection device; video inspection is counted and asked for a
// little later, the tile off meanwhile, so a quick second click is lost
// rather than opening it twice. GUI thread only.
class SettingWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInspectionDelayMs = 60;

    explicit SettingWidget(QWidget* parent = nullptr);

    // Whether any device of the camera cache reports face detection; asked anew at every click.
    bool hasFaceDetectionDevice() const;

signals:
    void signalMemberManager();
    void signalVideoInspection();

public slots:
    void slotDigitalStoreClicked();
    void slotVideoInspectionClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* addTile(QWidget* panel, const char* objectName, const QString& text);

    QPushButton* m_digitalStore;
    QPushButton* m_videoInspection;
    QPushButton* m_more;
};
