#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// One row of the store alert-sound list: the sound's name and, where asked
// for, an upload and a try-to-listen button. It holds no sound and no file;
// it only reports clicks with its item id.
class MusicSettingItem : public QWidget {
    Q_OBJECT
public:
    MusicSettingItem(qint8 itemId, const QString& name, bool withUpload, bool withTry, QWidget* parent = nullptr);

    qint8 itemId() const { return m_itemId; }

signals:
    void signalTry2Listen(qint8 itemId);
    void signalUploadMusic();
    void signalItemClicked(qint8 itemId);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private slots:
    void onSlotTry2Listen();
    void onSlotUploadMusic();

private:
    QLabel* m_nameLabel;
    QPushButton* m_uploadButton = nullptr;
    QPushButton* m_tryButton = nullptr;
    const qint8 m_itemId;
};
