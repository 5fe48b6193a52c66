#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class ZRTimer;

// The settings page of the two local folders: recordings and snapshots. A
// folder the user picks is checked by a real write and, when it takes one, in
// force and saved at once (one that takes none is refused with its cause); either folder opens
// in the file manager; a default folder not made yet is made first. Every showing asks the cloud, off the GUI thread,
// for the application name in force and hands it to the title bar (empty when the cloud does not answer). GUI thread
// only.
class WgtPathConfig : public QWidget {
    Q_OBJECT
public:
    // What the content-check service says of the user's application name.
    struct ContentInfo {
        int result = -1; // 0 when the service answered
        int checkResult = -1;
        QString contentEnable;
        QString latestContent;
    };
    // Runs on a pool thread.
    using ContentQuery = std::function<ContentInfo()>;
    // Asks for a folder; empty when the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;

    explicit WgtPathConfig(QWidget* parent = nullptr);

    void setContentQuery(ContentQuery query) { m_contentQuery = std::move(query); }
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    // The toast of a review result.
    static QString reviewText(int checkResult);

signals:
    void signalClose();

public slots:
    void on_pBtnChgRecordPath_clicked();
    void on_pBtnChgCapturePath_clicked();
    void on_pBtnOpenRecordPath_clicked();
    void on_pBtnOpenCapturePath_clicked();
    void didClickedCloseBtn();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void reviewResultText();

private:
    void buildForm();
    QWidget* folderRow(const char* rowName, const char* label, const QString& caption, const char* edit,
        const char* change, const char* hint, const QString& hintText, const char* open);
    void changeFolder(QLineEdit* edit, const QString& eventId, const QString& caption, const std::string& defaultFolder,
        void (*store)(const std::string& folder));
    void openFolder(const QLineEdit* edit, const std::string& defaultFolder);

    QLineEdit* m_recordPath = nullptr;
    QLineEdit* m_capturePath = nullptr;
    ZRTimer* m_reviewTimer;
    ContentQuery m_contentQuery;
    FolderChooser m_chooseFolder;
};
