#pragma once

#include "VeilBackdrop.h"

#include <QDialog>
#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

// A modal half-transparent black mask over its parent window (over a dimmed
// copy of it where no compositor blends windows) with one widget T in its
// centre; T's signalClose() accepts it. The caller sizes and fills content()
// and runs the mask with exec(). T needs a constructor T(QWidget* parent) and
// a signal signalClose().
template <typename T> class DlgModalBase : public QDialog {
public:
    explicit DlgModalBase(QWidget* parent = nullptr)
        : QDialog(parent)
    {
        m_content = new T(this);
        // A dialog class as T would be a window of its own, which no layout
        // places: embed it so that it shows on the mask.
        if (m_content->isWindow())
            m_content->setWindowFlags(Qt::Widget);
        if (QWidget* owner = parentWidget()) {
            move(owner->x(), owner->y());
            resize(owner->size());
        }
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* mask = new QFrame(this);
        mask->setObjectName(QStringLiteral("fm_BackgroundBase"));
        mask->setStyleSheet(QStringLiteral("QFrame#fm_BackgroundBase{background:rgba(0, 0, 0, 122);}"));
        mask->setFrameShape(QFrame::StyledPanel);
        mask->setFrameShadow(QFrame::Raised);
        outer->addWidget(mask);
        auto* inner = new QVBoxLayout(mask);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(m_content, 0, Qt::AlignCenter);
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
        QObject::connect(m_content, &T::signalClose, this, &QDialog::accept);
    }

    T* content() const { return m_content; }

protected:
    // A click on the mask does nothing.
    void mouseReleaseEvent(QMouseEvent*) override { }

    void showEvent(QShowEvent* event) override
    {
        m_backdrop.takeFrom(parentWidget());
        QDialog::showEvent(event);
    }

    // Below the mask's colour.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_backdrop.paint(painter);
    }

private:
    T* m_content;
    VeilBackdrop m_backdrop;
};
