#pragma once

#include <QWidget>

class ChoiceGroup;

// The four layout buttons of the video grid (1, 4, 9 and 16 cells). The
// user's choice goes to the media core, which re-lays the grid; a layout set
// elsewhere is only shown here. GUI thread only.
class WgtSplitScreenMode : public QWidget {
    Q_OBJECT
public:
    explicit WgtSplitScreenMode(QWidget* parent = nullptr);

    // Buttons of ids 1..4: n gives n x n cells.
    ChoiceGroup* modes() const { return m_group; }

private:
    ChoiceGroup* m_group;
};
