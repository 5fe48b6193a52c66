#pragma once

#include "cloud/FileDownload.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a file a web page offered: its name, a bar, the bytes so
// far and a cancel button (Esc does the same). Modal over the window that
// asked, so no second download starts meanwhile, and it closes once the
// transfer has ended in any way. GUI thread only.
class PageDownloadDialog : public QDialog {
    Q_OBJECT
public:
    PageDownloadDialog(const QString& fileName, QWidget* parent);

    // Starts the transfer and shows the dialog over its parent.
    void start(const QString& url, const QString& localPath);
    // Once the transfer failed: why, in words (the file was to be written at localPath).
    QString failureCause(const QString& localPath) const;

public slots:
    void setProgress(qint64 received, qint64 total);
    // Cancels the transfer; the dialog stays until the transfer has ended.
    void reject() override;

signals:
    void ended(FileDownload::Outcome outcome);

private:
    void onFinished(FileDownload::Outcome outcome);

    FileDownload* m_download;
    QProgressBar* m_bar;
    QLabel* m_amount;
    QPushButton* m_cancel;
};
