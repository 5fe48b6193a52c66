/*
 * Builds one menu highlight from the generated form, styles its picture and caption from the
 * constructor's arguments, and remembers its menu index.
 */
#include "CSelectWidget.h"

#include "ui_CSelectWidget.h"

CSelectWidget::CSelectWidget(QWidget* parent, const QString& imagePath, const QString& text, int index)
    : QWidget(parent)
    , ui(std::make_unique<Ui::CSelectWidget>())
    , m_index(index)
{
    ui->setupUi(this);
    setFocus(Qt::NoFocusReason);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The user button has no highlight picture of its own.
    if (index != 4) {
        // For index 4 neither the sheet nor the caption is set, so the label keeps the form's own
        // text, which text() then returns.
        setStyleSheet(QStringLiteral("QWidget#CSelectWidget{background:transparent;}"
                                     "QWidget#widget{border-image:url(%1);}"
                                     "QLabel#label{font-family:\"Microsoft YaHei UI\",\"Noto Sans CJK SC\";"
                                     "font-weight:bold;font-size:10px;color:rgb(255,255,255);}")
                          .arg(imagePath));
        ui->label->setText(text);
    }
}

CSelectWidget::~CSelectWidget() = default;

QString CSelectWidget::text() const
{
    return ui->label->text();
}
