#include "BuildBanner.h"

#include <QDate>
#include <QLocale>
#include <QTime>

QString BuildBanner(const char* compilerDate, const char* compilerTime, const QString& version)
{
    QString dateText = QString::fromLatin1(compilerDate);
    dateText.replace(QStringLiteral("  "), QStringLiteral(" "));
    // "d" takes one or two digits: the compiler pads days below 10 with a blank.
    const QDate date = QLocale(QLocale::English).toDate(dateText, QStringLiteral("MMM d yyyy"));
    const QTime time = QTime::fromString(QString::fromLatin1(compilerTime), QStringLiteral("hh:mm:ss"));
    return QStringLiteral("%1  %2  version: %3")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")), time.toString(QStringLiteral("hh:mm:ss")), version);
}
