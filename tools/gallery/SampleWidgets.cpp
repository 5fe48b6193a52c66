/*
 * Builds the sample widgets that the gallery's frames wrap: a dark 48-pixel title row, a frameless
 * window that stacks that title above a device list and a two-by-two grid of cells, and a
 * fixed-size page whose button re-emits its click as signalClose. Each widget's look comes from a
 * stylesheet keyed on the object name it sets first. Every child is parented to its widget, so Qt
 * deletes the children with it.
 */
#include "SampleWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SampleTitle::SampleTitle(QWidget* parent)
    : CBaseTitle(parent)
{
    setObjectName(QStringLiteral("SampleTitle"));
    // Without WA_StyledBackground, a plain QWidget subclass matches the QWidget#SampleTitle rule
    // but paints no background.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(48);
    setStyleSheet(QStringLiteral("QWidget#SampleTitle{background:#1F2329;}"
                                 "QLabel{color:#FFFFFF;font-size:16px;}"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(new QLabel(QStringLiteral("VMS"), this));
    // The stretch keeps the first label at the left and pushes the page labels added below to the
    // right.
    row->addStretch();
    for (const char* page : { "实时直播", "查看回放", "告警消息", "更多应用" })
        row->addWidget(new QLabel(QString::fromUtf8(page), this));
}

SampleWindow::SampleWindow(const QStringList& devices, QWidget* parent)
    : CBaseWindow(parent)
{
    setObjectName(QStringLiteral("SampleWindow"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#SampleWindow{background:#F5F8FA;}"
                                 "QListWidget{background:#FFFFFF;border:none;font-size:14px;color:#333333;}"
                                 "QLabel#cell{background:#2B2F36;color:#8A9099;font-size:14px;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SampleTitle(this));
    auto* body = new QHBoxLayout();
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    auto* list = new QListWidget(this);
    list->setFixedWidth(220);
    // The list shows every device, but the grid below only ever takes the first four.
    list->addItems(devices);
    body->addWidget(list);
    auto* grid = new QGridLayout();
    grid->setSpacing(4);
    // There are always four cells, whatever the device count. Cell i goes to row i / 2 and column
    // i % 2, so cell 3 lands at row 1, column 1. Cells past the last device get empty text and
    // still appear as dark squares.
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QLabel(i < devices.size() ? devices.at(i) : QString(), this);
        cell->setObjectName(QStringLiteral("cell"));
        cell->setAlignment(Qt::AlignCenter);
        grid->addWidget(cell, i / 2, i % 2);
    }
    // Stretch factor 1 gives the grid all the width left after the 220-pixel list.
    body->addLayout(grid, 1);
    column->addLayout(body, 1);
    resize(960, 600);
}

SamplePage::SamplePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SamplePage"));
    setAttribute(Qt::WA_StyledBackground);
    // By class: a modal frame renames its content.
    setStyleSheet(QStringLiteral("SamplePage{background:#FFFFFF;border-radius:6px;}"
                                 "QLabel{color:#333333;font-size:14px;}"
                                 "QLabel#title{font-size:18px;}"));
    setFixedSize(420, 240);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 20);
    auto* title = new QLabel(QStringLiteral("新建分组"), this);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);
    column->addWidget(new QLabel(QStringLiteral("模态窗口居中显示在灰色遮罩之上。"), this));
    column->addStretch();
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    column->addWidget(close, 0, Qt::AlignRight);
    // Forwarding the click as a signal lets whatever frame hosts the page decide how to close it.
    connect(close, &QPushButton::clicked, this, &SamplePage::signalClose);
}
