#pragma once

#include "provider/logbase/VnTypes.h"

#include <QPixmap>
#include <QWidget>

#include <map>

class QLabel;

// The small label floating above the timeline strip's centre line while the
// ruler is dragged: the kind of event at the time, as an icon, and the time
// as "MM/dd hh:mm:ss". The strip places, fills, shows and hides it. GUI thread only.
class WgtTimelineTip : public QWidget {
    Q_OBJECT
public:
    explicit WgtTimelineTip(QWidget* parent = nullptr);

    // 0 or a kind without an icon hides the icon.
    void setEventType(int type);
    void setTime(VnInt64 time, int offsetHours);

private:
    QLabel* m_type;
    QLabel* m_time;
    std::map<int, QPixmap> m_eventIcons;
};
