#pragma once

#include <QPushButton>

// The "Open" button of the saved-file toasts: a blue pill that shows the saved
// file, or the folder it was saved in, in the file manager.
class SavedFileOpenButton : public QPushButton {
    Q_OBJECT
public:
    explicit SavedFileOpenButton(QWidget* parent);

    // What a click shows, named in the tool tip; nothing happens while it names no existing file or folder.
    void setPath(const QString& path);

private:
    QString m_path;
};
