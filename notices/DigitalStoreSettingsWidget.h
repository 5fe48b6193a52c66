#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DigitalStoreSettings;
class QListWidget;
class QTimer;
class SoundManager;

namespace Ui {
class mDigitalStoreSettingsWidget;
}

// The store settings page: the member alert sound (two shipped sounds, none,
// or an uploaded WAV file), stored the moment a row is clicked, and the
// store service's WeChat notice of members entering the shop, which shows
// neither choice and says so when it could not be read. The store calls
// wait in a local event loop with the switch disabled. GUI thread only.
class DigitalStoreSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // The WAV file the user picked, or empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    using SoundPlayer = std::function<void(const QString& file)>;

    explicit DigitalStoreSettingsWidget(QWidget* parent = nullptr);
    ~DigitalStoreSettingsWidget() override;

public: // for tests
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setSoundPlayer(SoundPlayer player) { m_playSound = std::move(player); }
    QListWidget* musicList() const { return m_list; }

public slots:
    void slotOpenInform();
    void slotCloseInform();
    void onSlotTry2Listen(qint8 id);
    void onSlotUploadMusic();
    void onSlotItemClicked(qint8 itemId);
    void onSlotUpdateComboBoxTextByTimer();
    // Reads the WeChat notice state again (each time the page is opened).
    void slotUpdataSet();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addRow(qint8 id, const QString& name, const QString& path, bool withUpload, bool withTry);
    void addCustomRow();
    void readPushStatus();
    void showPushStatus();
    void switchInform(int status);
    void copyCustomSound(const QString& source);
    void setCustomSound(const QString& path);
    bool isCustomChosen() const;

    std::unique_ptr<Ui::mDigitalStoreSettingsWidget> ui;
    // None while the store service's answer is not known: neither choice is shown then.
    std::optional<int> m_pushStatus = 0;
    QListWidget* m_list;
    SoundManager* m_soundManager;
    DigitalStoreSettings* m_settings;
    QTimer* m_timer;
    QString m_chosenName;
    FileChooser m_chooseFile;
    SoundPlayer m_playSound;
    bool m_storeBusy = false;
};
