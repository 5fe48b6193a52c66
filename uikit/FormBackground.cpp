/*
 * Gives a form one zero-margin vertical layout holding a frame and returns the frame for the
 * caller to fill. The layout is created here, so the form must not have one already.
 */
#include "FormBackground.h"

#include <QFrame>
#include <QVBoxLayout>

QFrame* addFormBackground(QWidget* form, bool styledPanel)
{
    auto* layout = new QVBoxLayout(form);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* background = new QFrame(form);
    background->setObjectName(QStringLiteral("fm_Background"));
    if (styledPanel) {
        background->setFrameShape(QFrame::StyledPanel);
        background->setFrameShadow(QFrame::Raised);
    }
    layout->addWidget(background);
    return background;
}
