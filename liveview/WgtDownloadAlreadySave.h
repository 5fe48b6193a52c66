#pragma once

#include <QFrame>
#include <QTimer>

class SavedFileOpenButton;

// The dark strip that tells the user a downloaded video has been saved, with
// "Open" for its folder. It hides itself 8 s after it was last shown. GUI
// thread only.
class WgtDownloadAlreadySave : public QFrame {
    Q_OBJECT
public:
    explicit WgtDownloadAlreadySave(QWidget* parent = nullptr);

    // The folder or file that "Open" shows.
    void SetFilePath(const QString& path);
    // Shows the strip for a full 8 s from now.
    void ShowToast();

public: // for tests
    QTimer* hideTimer() { return &m_hideTimer; }

private:
    SavedFileOpenButton* m_open = nullptr;
    QTimer m_hideTimer;
};
