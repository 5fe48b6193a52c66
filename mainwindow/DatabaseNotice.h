#pragma once

#include "provider/database/VnDataBase.h"

#include <QObject>

class QWidget;

// Tells the user, once a session and over the main window, that the local
// store no longer saves the browsing history, or that a damaged store was
// put aside and started afresh. GUI thread only.
class DatabaseNotice : public QObject {
    Q_OBJECT
public:
    DatabaseNotice(QWidget* window, VnDataBase& database);
    ~DatabaseNotice() override;

    // Shows the notice when there is trouble not told yet and the window is up.
    void check();
    bool told() const { return m_told; }

    static QString title();
    // What the notice says of that trouble.
    static QString text(VnDataBase::Trouble trouble);

private:
    QWidget* m_window;
    VnDataBase& m_database;
    bool m_told = false;
};
