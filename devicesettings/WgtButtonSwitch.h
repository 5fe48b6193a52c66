#pragma once

#include "provider/logbase/VnTypes.h"

#include <QWidget>

class QButtonGroup;
class QPushButton;

// The row of six settings tabs; a click emits the tab's fixed id. The window
// decides which tabs show. GUI thread only.
class WgtButtonSwitch : public QWidget {
    Q_OBJECT
public:
    enum Tab { BasicTab = 0, OsdTab = 1, DetectTab = 2, SensitivityTab = 3, StorageTab = 4, PassengerFlowTab = 5 };
    static constexpr int kTabCount = 6;

    explicit WgtButtonSwitch(QWidget* parent = nullptr);

    // Index 0..5 is one tab by id, -1 all of them; any other index does nothing.
    void setButtonVisible(VnBoolean visible, int index);
    // Index 0 and -1 both mean the first tab, 1..5 that tab; any other does nothing.
    void setButtonChecked(VnBoolean checked, int index);
    void checkFirstButton();

signals:
    void signalSwitchButton(int aButtonId);

private:
    QButtonGroup* m_group;
};
