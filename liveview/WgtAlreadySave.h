#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

class QPushButton;
class QWidget;
class SavedFileOpenButton;

// The card that tells the user a snapshot or a recording has been saved: a
// preview of the picture, "Open" for its folder and a close button. It hides
// itself 5 s after it was last shown. GUI thread only.
class WgtAlreadySave : public QLabel {
    Q_OBJECT
public:
    explicit WgtAlreadySave(QWidget* parent = nullptr);

    // The folder or file that "Open" shows.
    void SetPic(const QString& path);
    // The picture to preview. A file still being written is waited for, up to a
    // second, without holding up the window; the fallback shows meanwhile.
    void SetPicImage(const QString& file);
    // Shows the card for a full 5 s from now.
    void ShowToast();

public: // for tests
    QTimer* hideTimer() { return &m_hideTimer; }
    // How often and how many times a picture that is not there yet is looked for.
    void setPictureWait(int intervalMs, int attempts);
    // The preview as it will be painted: the picture once it loaded, else the fallback.
    const QPixmap& preview() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void loadPicture();

    QPushButton* m_close = nullptr;
    SavedFileOpenButton* m_open = nullptr;
    QString m_pictureFile;
    QPixmap m_picture;
    QPixmap m_fallback;
    QTimer m_hideTimer;
    QTimer m_pictureTimer;
    int m_pictureAttempts = 0;
    int m_maxPictureAttempts = 100;
};
