/*
 * Checks or unchecks group buttons from code with the user-choice flag set false, so slots that
 * read isUserChoice during the toggles these cause can ignore them.
 */
#include "ChoiceGroup.h"

#include <QAbstractButton>

ChoiceGroup::ChoiceGroup(QObject* parent)
    : QButtonGroup(parent)
{
}

void ChoiceGroup::checkQuietly(int id)
{
    QAbstractButton* choice = button(id);
    if (!choice)
        return;
    m_userChoice = false;
    choice->setChecked(true);
    m_userChoice = true;
}

void ChoiceGroup::clearQuietly()
{
    QAbstractButton* checked = checkedButton();
    if (!checked)
        return;
    m_userChoice = false;
    // An exclusive group keeps one button checked.
    setExclusive(false);
    checked->setChecked(false);
    // Exclusivity comes back only after the uncheck, so the group stays with no button checked
    // until the next check.
    setExclusive(true);
    m_userChoice = true;
}
