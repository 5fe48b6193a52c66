/*
 * One row widget holding a name label and optional upload and try buttons. Each click becomes a
 * signal, carrying the row's id where it has one, and the owning page acts on it.
 */
#include "MusicSettingItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

MusicSettingItem::MusicSettingItem(qint8 itemId, const QString& name, bool withUpload, bool withTry, QWidget* parent)
    : QWidget(parent)
    , m_nameLabel(new QLabel(name, this))
    , m_itemId(itemId)
{
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // Long names stop at 350 px, leaving room for the buttons after the stretch.
    m_nameLabel->setMaximumWidth(350);
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{background-color: transparent}"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_nameLabel);
    layout->addStretch();
    // Each button is created only when asked for; otherwise its pointer stays null.
    if (withUpload) {
        m_uploadButton = new QPushButton(QStringLiteral("点击上传"), this);
        m_uploadButton->setObjectName(QStringLiteral("uploadButton"));
        m_uploadButton->setFixedSize(75, 24);
        m_uploadButton->setFlat(true);
        m_uploadButton->setStyleSheet(
            QStringLiteral("QPushButton{border:1px solid rgb(38,165,255); border-radius:12px; padding 5px; "
                           "color:#26A5FF; background:transparent}"));
        layout->addWidget(m_uploadButton, 0, Qt::AlignVCenter);
        connect(m_uploadButton, &QPushButton::clicked, this, &MusicSettingItem::onSlotUploadMusic);
    }
    if (withTry) {
        m_tryButton = new QPushButton(QStringLiteral("试听"), this);
        m_tryButton->setObjectName(QStringLiteral("tryButton"));
        m_tryButton->setFixedWidth(50);
        m_tryButton->setFlat(true);
        m_tryButton->setStyleSheet(QStringLiteral("QPushButton{border: none; color:#26A5FF; background: transparent}"));
        layout->addWidget(m_tryButton);
        connect(m_tryButton, &QPushButton::clicked, this, &MusicSettingItem::onSlotTry2Listen);
    }
}

void MusicSettingItem::mousePressEvent(QMouseEvent* event)
{
    // The list must not see the press: the page decides what a row click does.
    if (event->button() == Qt::LeftButton)
        emit signalItemClicked(m_itemId);
}

void MusicSettingItem::onSlotTry2Listen()
{
    emit signalTry2Listen(m_itemId);
}

void MusicSettingItem::onSlotUploadMusic()
{
    // Unlike the other two signals, this one carries no item id.
    emit signalUploadMusic();
}
