/*
 * Builds the panel every chooser shares: a form background holding a vertical layout with no
 * spacing, a style sheet for the white panel and for checked and hovered buttons, and a
 * ChoiceGroup owned by the widget. A subclass calls makeChoice once per option, puts the returned
 * button into choiceLayout where it wants it, and calls closePopup from its click handler.
 */
#include "OptionChooser.h"

#include "ChoiceGroup.h"
#include "uikit/FormBackground.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

OptionChooser::OptionChooser(QWidget* parent, const QString& objectName, const QString& layoutName)
    : QWidget(parent)
    , m_group(new ChoiceGroup(this))
{
    setObjectName(objectName);
    setWindowTitle(objectName);
    QFrame* background = addFormBackground(this);
    layout()->setObjectName(layoutName);
    m_choiceLayout = new QVBoxLayout(background);
    m_choiceLayout->setObjectName(QStringLiteral("vLayout_Main"));
    m_choiceLayout->setSpacing(0);
    m_choiceLayout->setContentsMargins(0, 16, 0, 16);
    setStyleSheet(QStringLiteral("QFrame#fm_Background{background-color:#FFFFFF;border-radius:2px;}"
                                 "QPushButton{border:none;font-size:14px;color:#333333;}"
                                 "QPushButton:checked{color:#0084DB;}"
                                 "QPushButton:hover{background-color:#F3F6F9;}"));
}

QPushButton* OptionChooser::makeChoice(int id, const QString& text)
{
    // Parented to the frame that holds the choice layout, so the button draws inside the white
    // panel; where it sits in the layout is up to the caller.
    auto* button = new QPushButton(text, m_choiceLayout->parentWidget());
    button->setObjectName(QStringLiteral("choice%1").arg(id));
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The option value is also the group id, so idClicked and button(id) both work in option
    // values.
    m_group->addButton(button, id);
    return button;
}

void OptionChooser::closePopup()
{
    // With no parent there is no popup, and nothing is closed.
    if (QWidget* popup = parentWidget())
        popup->close();
}
