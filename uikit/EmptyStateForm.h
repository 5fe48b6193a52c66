#pragma once

#include <QSize>
#include <QString>

class QLabel;
class QWidget;

// The form of the fixed empty-state pages: a picture above a message, centred
// in the page by four expanding spacers.
struct EmptyStateForm {
    QString pictureName;
    QSize pictureSize;
    QString picturePath;
    QString messageName;

    // Builds the form on the page; returns the message label.
    QLabel* setupUi(QWidget* page) const;
};
