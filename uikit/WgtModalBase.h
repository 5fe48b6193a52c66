#pragma once

#include "OpaqueFrame.h"
#include "VeilBackdrop.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QWidget>

// Shows one content widget T centred on a grey veil over its owner (over a
// dimmed copy of the owner where no compositor blends windows); T's
// signalClose() hides the frame, which keeps T for the next showing. The owner
// places and sizes the frame over itself before showing it. T needs a
// constructor T(QWidget* parent) and a signal signalClose().
template <typename T> class WgtModalBase : public QWidget {
public:
    explicit WgtModalBase(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("WgtModalBase"));
        resize(599, 468);

        auto* grid = new QGridLayout(this);
        grid->setObjectName(QStringLiteral("gridLayout"));
        grid->setSpacing(6);
        grid->setContentsMargins(0, 0, 0, 0);
        auto* background = new QFrame(this);
        background->setObjectName(QStringLiteral("fm_Background"));
        auto* inner = new QGridLayout(background);
        inner->setObjectName(QStringLiteral("gridLayout_2"));
        inner->setSpacing(0);
        inner->setContentsMargins(0, 0, 0, 0);
        // Expanding spacers on all four sides keep the content at its own size in the middle.
        inner->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 2);
        inner->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 4);
        inner->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
        inner->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 2);
        m_content = new T(background);
        m_content->setObjectName(QStringLiteral("m_pWgtChild"));
        inner->addWidget(m_content, 1, 2, 1, 2);
        grid->addWidget(background, 0, 0, 1, 1);

        QObject::connect(m_content, &T::signalClose, this, &QWidget::close);
        // Where no compositor blends windows the transparent frame would show black around its content.
        if (!parent) {
            auto* frame = new OpaqueFrame(this, [this] {
                return QRect(m_content->mapTo(this, QPoint(0, 0)), m_content->size()).adjusted(-1, -1, 1, 1);
            });
            frame->followWidget(m_content);
        }
    }

    T* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override
    {
        m_backdrop.takeFrom(parentWidget());
        QWidget::showEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        // Without an owner there is nothing to veil.
        if (!parent())
            return;
        QPainter painter(this);
        m_backdrop.paint(painter);
        painter.fillRect(rect(), QColor(60, 60, 60, 100));
    }

private:
    T* m_content;
    VeilBackdrop m_backdrop;
};
