/*
 * Builds one floor row (a check box, the row's place in the list, a number field held to 1 to 100
 * and a unit label) and keeps a text label on the drawing scene in step with that number.
 * setTextItem links the row to its label and clears the link when the label announces its own
 * deletion. Once the constructor has connected the field, each edit either relabels the linked
 * label or, when there is none, makes a new one and announces it through the scene's itemAdded
 * signal. removeTextItem only takes the label off the scene.
 */
#include "WgtFloorEdit.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsTextItem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const QString kFloorUnit = QStringLiteral("层");

} // namespace

WgtFloorEdit::WgtFloorEdit(QWidget* parent, int index, DrawScene* scene)
    : QWidget(parent)
    , m_pScene(scene)
{
    setObjectName(QStringLiteral("WgtFloorEdit"));
    setWindowTitle(QStringLiteral("WgtFloorEdit"));
    resize(148, 30);
    setMinimumSize(0, 30);
    // Equal minimum and maximum heights pin the row at 30 pixels while its width stays free.
    setMaximumSize(16777215, 30);
    QFont face = font();
    face.setKerning(false);
    setFont(face);
    setStyleSheet(QStringLiteral(
        "QLineEdit#m_pEditText { color: rgb(61,82,102); font-size: 12px; font-family: \"Microsoft YaHei\"; }"));

    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    row->addWidget(m_checkBox);
    m_pLabelText = new QLabel(QStringLiteral("1."), this);
    m_pLabelText->setObjectName(QStringLiteral("m_pLabelText"));
    row->addWidget(m_pLabelText);
    m_pEditText = new QLineEdit(this);
    m_pEditText->setObjectName(QStringLiteral("m_pEditText"));
    m_pEditText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pEditText->setMinimumWidth(30);
    m_pEditText->setMaximumWidth(50);
    row->addWidget(m_pEditText);
    auto* unit = new QLabel(QStringLiteral(" 层"), this);
    unit->setObjectName(QStringLiteral("label_2"));
    row->addWidget(unit);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setIndex(index);
    // Accepts 1 to 9, 10 to 99 or exactly 100, so input such as 0, 05 or 101 is refused as it is
    // typed.
    m_pEditText->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([1-9]|[1-9]\\d|100)$")), this));
    m_pEditText->setToolTip(QStringLiteral("请输入1-100范围内数字"));
    m_pEditText->setText(QString::number(index));
    // Connected only now, so the first number neither makes nor relabels a label.
    connect(m_pEditText, &QLineEdit::textChanged, this, &WgtFloorEdit::onTextChanged);
}

void WgtFloorEdit::setIndex(int i)
{
    m_pLabelText->setText(QStringLiteral("%1.").arg(i));
}

bool WgtFloorEdit::isChecked() const
{
    return m_checkBox->checkState() == Qt::Checked;
}

int WgtFloorEdit::floorNumber() const
{
    // An emptied field reads as 0, because toInt returns 0 for text that is not a number.
    return m_pEditText->text().toInt();
}

void WgtFloorEdit::setFloorNumber(int n)
{
    m_pEditText->setText(QString::number(n));
}

void WgtFloorEdit::setTextItem(GraphicsTextItem* item)
{
    // The old label is disconnected first, so its later deletion cannot clear the pointer that now
    // names the new label.
    if (m_pTextItem)
        disconnect(m_pTextItem, &GraphicsTextItem::signalDeleteItem, this, nullptr);
    m_pTextItem = item;
    if (item)
        connect(item, &GraphicsTextItem::signalDeleteItem, this, [this] { m_pTextItem = nullptr; },
            Qt::DirectConnection);
}

void WgtFloorEdit::removeTextItem()
{
    // Qt's removeItem does not delete the item: ownership passes back to the caller, and a label
    // that is not on this scene is left alone.
    if (m_pTextItem && m_pScene && m_pTextItem->scene() == m_pScene)
        m_pScene->removeItem(m_pTextItem);
}

void WgtFloorEdit::onTextChanged(const QString& text)
{
    // For example, typing 12 gives "12" followed by the floor unit.
    const QString label = text + kFloorUnit;
    if (m_pTextItem) {
        m_pTextItem->setText(label);
        return;
    }
    // Without a scene, the edit changes only the field.
    if (!m_pScene)
        return;
    auto* item = new GraphicsTextItem(label);
    // The position is half the scene's width and half its height.
    item->setPos(m_pScene->width() / 2, m_pScene->height() / 2);
    m_pScene->addItem(item);
    setTextItem(item);
    // The signal is emitted after setTextItem, so listeners already find the label linked to this
    // row.
    emit m_pScene->itemAdded(item);
}
