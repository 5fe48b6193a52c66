#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class CSelectWidget;
}

// The highlight of one top-menu button: its picture with the caption in
// white over it. Clicks and hovering pass through to the button beneath.
class CSelectWidget : public QWidget {
    Q_OBJECT
public:
    CSelectWidget(QWidget* parent, const QString& imagePath, const QString& text, int index);
    ~CSelectWidget() override;

    int index() const { return m_index; }
    QString text() const;

private:
    std::unique_ptr<Ui::CSelectWidget> ui;
    int m_index;
};
