#pragma once

#include "uikit/VnTip.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace vntest {

// Notes the text and the time of every tip that shows and closes it at once, so
// that a tip's modal run ends without waiting for its time.
class TipWatcher : public QObject {
public:
    TipWatcher() { qApp->installEventFilter(this); }
    ~TipWatcher() override { qApp->removeEventFilter(this); }

    QStringList texts;
    QList<int> durations;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* tip = qobject_cast<VnTip*>(watched)) {
                auto* label = tip->findChild<QLabel*>(QStringLiteral("lab_Desc"));
                texts << (label ? label->text() : QString());
                durations << tip->durationMs();
                QTimer::singleShot(0, tip, &QWidget::close);
            }
        }
        return false;
    }
};

} // namespace vntest
