#pragma once

#include "uikit/CommonUIProxy.h"
#include "uikit/VnDlgWaiting.h"
#include "uikit/VnMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Notes the text of every message box and waiting notice that shows; answers
// each box (Confirm, or its close button where it has one) and ends each
// waiting notice at once.
class UpdateDialogWatcher : public QObject {
public:
    explicit UpdateDialogWatcher(bool confirm)
        : m_confirm(confirm)
    {
        qApp->installEventFilter(this);
    }
    ~UpdateDialogWatcher() override { qApp->removeEventFilter(this); }

    QStringList boxes;
    QStringList notices;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
        if (auto* waiting = qobject_cast<VnDlgWaiting*>(window)) {
            notices << waiting->findChild<QLabel*>(QStringLiteral("lab_Action"))->text();
            QTimer::singleShot(0, [] { CommonUIProxy::hideWaiting(); });
        } else if (auto* box = window->findChild<VnMessageBox*>()) {
            boxes << box->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
            auto* answer = box->findChild<QPushButton*>(m_confirm ? "pBtn_Confirm" : "pBtn_Close");
            // A notice has Confirm alone.
            if (answer->isHidden())
                answer = box->findChild<QPushButton*>("pBtn_Confirm");
            QTimer::singleShot(0, answer, [answer] { QTest::mouseClick(answer, Qt::LeftButton); });
        }
        return false;
    }

private:
    bool m_confirm;
};
