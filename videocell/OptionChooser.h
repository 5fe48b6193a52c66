#pragma once

#include <QWidget>

class ChoiceGroup;
class QPushButton;
class QVBoxLayout;

// The shared shape of the popup choosers: a white panel of checkable buttons,
// one exclusive group whose ids are the option's values, and a guard so that a
// choice set by code is told to no one. The chooser's parent is its popup,
// which a choice closes. GUI thread only.
class OptionChooser : public QWidget {
    Q_OBJECT
public:
    ChoiceGroup* choices() const { return m_group; }

protected:
    OptionChooser(QWidget* parent, const QString& objectName, const QString& layoutName);

    // A new checkable button of the group, not yet in the layout.
    QPushButton* makeChoice(int id, const QString& text);
    QVBoxLayout* choiceLayout() const { return m_choiceLayout; }
    void closePopup();

private:
    ChoiceGroup* m_group;
    QVBoxLayout* m_choiceLayout;
};
