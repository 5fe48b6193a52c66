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
