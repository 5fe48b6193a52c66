#pragma once

#include <QButtonGroup>

// An exclusive group of checkable buttons whose ids are an option's values.
// A choice set by code (checkQuietly) is marked as such, so that the group's
// owner tells only the user's choices on. GUI thread only.
class ChoiceGroup : public QButtonGroup {
    Q_OBJECT
public:
    explicit ChoiceGroup(QObject* parent);

    // Checks the button of that id, if there is one, as no choice of the user.
    void checkQuietly(int id);
    // Leaves no button checked, as no choice of the user.
    void clearQuietly();
    // False while checkQuietly runs.
    bool isUserChoice() const { return m_userChoice; }

private:
    bool m_userChoice = true;
};
