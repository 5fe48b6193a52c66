/*
 * Builds a centred empty state in code: a vertical layout with expanding spacers above and below a
 * row, and a row with expanding spacers left and right of a column holding the picture over the
 * message.
 */
#include "EmptyStateForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel* EmptyStateForm::setupUi(QWidget* page) const
{
    auto* outer = new QVBoxLayout(page);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    outer->addLayout(row);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    auto* picture = new QLabel(page);
    picture->setObjectName(pictureName);
    picture->setFixedSize(pictureSize);
    // Scaled contents stretch the picture to the fixed size, whatever the file's own size.
    picture->setPixmap(QPixmap(picturePath));
    picture->setScaledContents(true);
    auto* message = new QLabel(page);
    message->setObjectName(messageName);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    column->addWidget(message);
    row->addLayout(column);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The message has no text yet; the caller sets it through the returned label.
    return message;
}
