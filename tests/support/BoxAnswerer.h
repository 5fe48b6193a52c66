#pragma once

#include "uikit/VnMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>

namespace vntest {

// Answers each message box that shows with the next scripted answer
// (Confirm when true, Cancel when false; Confirm once the script is spent)
// and notes the box's text.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(std::deque<bool> answers = {})
        : m_answers(std::move(answers))
    {
        qApp->installEventFilter(this);
    }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    void script(std::deque<bool> answers) { m_answers = std::move(answers); }

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow())
            return false;
        auto* box = window->findChild<VnMessageBox*>();
        if (!box || box->window() != window)
            return false;
        texts << box->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
        const bool confirm = m_answers.empty() || m_answers.front();
        if (!m_answers.empty())
            m_answers.pop_front();
        auto* button = box->findChild<QPushButton*>(confirm ? QStringLiteral("pBtn_Confirm") : QStringLiteral("pBtn_Cancel"));
        QTimer::singleShot(0, button, &QPushButton::click);
        return false;
    }

private:
    std::deque<bool> m_answers;
};

} // namespace vntest
