/*
 * A fixed-size styled button that keeps one path and hands it to ZRTools::OpenFilePath on each
 * click.
 */
#include "SavedFileOpenButton.h"

#include "foundation/ZRTools.h"

#include <QDir>

SavedFileOpenButton::SavedFileOpenButton(QWidget* parent)
    : QPushButton(tr("Open"), parent)
{
    setObjectName(QStringLiteral("pBtn_Open"));
    setFixedSize(56, 23);
    setStyleSheet(QStringLiteral("QPushButton{background-color:#00A4FF;border-style:outset;border-radius:11px;"
                                 "color:#FFFFFF;font-size:12px;}"
                                 "QPushButton:hover{background-color:#60C6FF;}"
                                 "QPushButton:pressed{background-color:#0093E5;}"));
    // m_path is read at click time, so the latest setPath wins.
    connect(this, &QPushButton::clicked, this, [this] { ZRTools::OpenFilePath(m_path); });
}

void SavedFileOpenButton::setPath(const QString& path)
{
    m_path = path;
    setToolTip(QDir::toNativeSeparators(path));
}
