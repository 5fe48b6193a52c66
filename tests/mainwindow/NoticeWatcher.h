/*
 * Records the description text of every message box that shows in the application and answers it,
 * each on the next turn of the event loop. Each box gets Esc while escapes is above zero, counting
 * it down; after that boxes get a click on Confirm. The filter is installed on construction and
 * removed on destruction, so a watcher on the stack covers exactly the boxes shown in its scope.
 */
#pragma once

#include "uikit/VnMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Notes the text of every message box that shows and answers it: with
// Confirm, or with Esc while escapes are left.
class NoticeWatcher : public QObject {
public:
    NoticeWatcher() { qApp->installEventFilter(this); }
    ~NoticeWatcher() override { qApp->removeEventFilter(this); }

    QStringList texts;
    int escapes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
        if (auto* box = window->findChild<VnMessageBox*>()) {
            texts << box->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
            if (escapes > 0) {
                --escapes;
                // The answer is queued with a zero timer so that it reaches the box after its Show
                // event has been handled.
                QTimer::singleShot(0, window, [window] { QTest::keyClick(window, Qt::Key_Escape); });
                return false;
            }
            auto* confirm = box->findChild<QPushButton*>(QStringLiteral("pBtn_Confirm"));
            QTimer::singleShot(0, confirm, [confirm] { QTest::mouseClick(confirm, Qt::LeftButton); });
        }
        return false;
    }
};
