// The UI kit's pickers, switches, QR dialog and empty views.
#include "Gallery.h"

#include "uikit/EmptyList.h"
#include "uikit/NoAlarmVideoSubPage.h"
#include "uikit/NoDevicesSubPage.h"
#include "uikit/QCalendarDateTimeEdit.h"
#include "uikit/QCalendarDateTimeWidget.h"
#include "uikit/QCalendarDateWidget.h"
#include "uikit/QCalendarTimeEdit.h"
#include "uikit/QThumbnailLabel.h"
#include "uikit/SensitivitySlider.h"
#include "uikit/SwitchButton.h"
#include "uikit/VnDlgQRCode.h"
#include "uikit/VnFramelessDialog.h"
#include "uikit/WgtPopup.h"

#include <QApplication>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Pictures stay the same from day to day: "today" is a fixed day.
QDateTime galleryNow()
{
    // Every calendar scene is given this function as its clock, so "today" and the maximum date
    // never follow the real clock.
    return QDateTime(QDate(2024, 5, 15), QTime(10, 15, 30));
}

// A plain white host with a caption above each part.
std::unique_ptr<QWidget> panel(const QSize& size)
{
    auto host = std::make_unique<QWidget>();
    // The object-name selector keeps the white background on the panel alone. The QLabel rule
    // still restyles every caption inside it.
    host->setObjectName(QStringLiteral("GalleryPanel"));
    host->setStyleSheet(QStringLiteral("QWidget#GalleryPanel{background:#FFFFFF;}"
                                       "QLabel{color:#666666;font-size:12px;}"));
    host->setAttribute(Qt::WA_StyledBackground);
    host->resize(size);
    return host;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // PlainText keeps caption text from ever being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A field in a small window with its picker's popup frame open under it.
template <typename Field> Shot fieldWithPopup(const QString& label, std::function<void(Field*)> prepare)
{
    Shot shot;
    auto host = panel(QSize(420, 120));
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(caption(label, host.get()));
    // Field must be a QWidget type that takes its parent as the only constructor argument.
    auto* field = new Field(host.get());
    field->setFixedWidth(220);
    layout->addWidget(field);
    layout->addStretch();
    host->move(40, 40);
    // The host is shown before the press, so mapToGlobal below gives real screen coordinates for
    // the popup to be placed from.
    host->show();
    prepare(field);
    // Processing pending events first lets layout and the prepared value settle before the picker
    // opens.
    QApplication::processEvents();
    const QPoint at(10, 10);
    // A synthetic left-button press at (10, 10) inside the field, sent straight to it, is what
    // opens the popup. No release follows.
    QMouseEvent press(QEvent::MouseButtonPress, at, field->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(field, &press);
    // release hands the host to the shot. The field and caption are its children and go with it.
    shot.add(host.release());
    // The popup frame belongs to its field, so the shot only pictures it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The popup is found by the object name calendarFramWidget, spelled exactly as the picker
        // sets it. Every visible match is pictured but not owned.
        if (window->isVisible() && window->objectName() == QLatin1String("calendarFramWidget"))
            shot.windows << window;
    }
    return shot;
}

} // namespace

void addUikitPickerScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("uikit");

    gallery.add(folder, QStringLiteral("QCalendarDateWidget-popup"), [](const GalleryContext&) {
        auto popup = std::make_unique<WgtPopup<QCalendarDateWidget>>(nullptr, 5);
        // The clock is set before the selection, and the maximum date is the clock's own day, so
        // the selectable range ends on the same fixed today the widget shows.
        popup->content()->setClock(&galleryNow);
        popup->content()->setSelectedDate(QDate(2024, 5, 3));
        popup->content()->setMaximumDate(galleryNow().date());
        // Resizing comes last, after the content's values are set, so the popup fits what it now
        // shows.
        popup->resizeToContent();
        return Shot::of(std::move(popup));
    });

    gallery.add(folder, QStringLiteral("QCalendarDateTimeWidget-popup"), [](const GalleryContext&) {
        auto popup = std::make_unique<WgtPopup<QCalendarDateTimeWidget>>(nullptr, 5);
        popup->content()->setClock(&galleryNow);
        popup->content()->setDateTime(QDateTime(QDate(2024, 5, 14), QTime(8, 30, 0)));
        popup->resizeToContent();
        return Shot::of(std::move(popup));
    });

    const auto dateTimeOpen = [](const GalleryContext&) {
        return fieldWithPopup<QCalendarDateTimeEdit>(QStringLiteral("开始时间"),
            [](QCalendarDateTimeEdit* edit) { edit->setDateTime(QDateTime(QDate(2024, 5, 14), QTime(8, 30, 0))); });
    };
    gallery.add(folder, QStringLiteral("QCalendarDateTimeEdit-open"), dateTimeOpen);
    gallery.addUncomposited(folder, QStringLiteral("QCalendarDateTimeEdit-open"), dateTimeOpen);

    gallery.add(folder, QStringLiteral("QCalendarTimeEdit-open"), [](const GalleryContext&) {
        return fieldWithPopup<QCalendarTimeEdit>(QStringLiteral("布防时间"), [](QCalendarTimeEdit* edit) {
            edit->setTimeColumns(false, 24, 60, 60);
            edit->setTime(QTime(8, 30, 0));
        });
    });

    gallery.add(folder, QStringLiteral("QCalendarTimeEdit-minutes-seconds"), [](const GalleryContext&) {
        // The two time scenes differ only in the column arguments and the starting time. This one
        // sets no time at all.
        return fieldWithPopup<QCalendarTimeEdit>(
            QStringLiteral("录像时长"), [](QCalendarTimeEdit* edit) { edit->setTimeColumns(false, 0, 24, 1); });
    });

    gallery.add(folder, QStringLiteral("SwitchButton-looks"), [](const GalleryContext&) {
        auto host = panel(QSize(360, 200));
        auto* grid = new QGridLayout(host.get());
        grid->setContentsMargins(24, 16, 24, 16);
        grid->addWidget(caption(QStringLiteral("关"), host.get()), 0, 1);
        grid->addWidget(caption(QStringLiteral("开"), host.get()), 0, 2);
        const struct {
            SwitchButton::ButtonStyle style;
            QString name;
        } looks[] = {
            { SwitchButton::PillStyle, QStringLiteral("圆角胶囊") },
            { SwitchButton::RoundRectStyle, QStringLiteral("圆角矩形") },
            { SwitchButton::OverhangStyle, QStringLiteral("外凸滑块") },
        };
        // Rows start at 1 because row 0 holds the off and on captions above columns 1 and 2.
        // Column 0 holds each look's name.
        int row = 1;
        for (const auto& look : looks) {
            grid->addWidget(caption(look.name, host.get()), row, 0);
            for (const bool on : { false, true }) {
                auto* button = new SwitchButton(host.get());
                // row == 2 is the second look, RoundRectStyle. It alone is 72 pixels wide and is
                // the only one given on/off text at the line below.
                button->setFixedSize(row == 2 ? 72 : 48, 24);
                button->setButtonStyle(look.style);
                // The settings pages' colours.
                button->setBgColor(QColor(0xE6, 0xEA, 0xEE), QColor(0x3C, 0xBD, 0xFF));
                // Inset looks show a white knob on their track; the overhanging one needs a darker one when off.
                button->setSliderColor(
                    look.style == SwitchButton::OverhangStyle ? QColor(0xB8, 0xC0, 0xCC) : QColor(Qt::white),
                    Qt::white);
                if (row == 2)
                    button->setText(QStringLiteral("关"), QStringLiteral("开"));
                button->setTextColor(QColor(0x99, 0x99, 0x99), Qt::white);
                // The loop variable on both sets the state and picks the column: false goes to
                // column 1 and true to column 2.
                button->setChecked(on);
                grid->addWidget(button, row, on ? 2 : 1);
            }
            ++row;
        }
        return Shot::of(std::move(host));
    });

    gallery.add(folder, QStringLiteral("SensitivitySlider"), [](const GalleryContext&) {
        auto host = panel(QSize(440, 220));
        auto* layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(30, 16, 30, 16);
        const struct {
            QString name;
            int value;
            bool enabled;
        } sliders[] = {
            { QStringLiteral("灵敏度：低"), 0, true },
            { QStringLiteral("灵敏度：中"), 2, true },
            { QStringLiteral("灵敏度（已关闭）"), 3, false },
        };
        for (const auto& s : sliders) {
            layout->addWidget(caption(s.name, host.get()));
            auto* slider = new SensitivitySlider(host.get());
            slider->setOrientation(Qt::Horizontal);
            // With a maximum of 4, values 0, 2 and 3 fall at the low end, the middle and above the
            // middle. The third slider is disabled to show the disabled look.
            slider->setMaximum(4);
            slider->setFixedSize(380, 24);
            slider->setValue(s.value);
            slider->setEnabled(s.enabled);
            layout->addWidget(slider);
        }
        return Shot::of(std::move(host));
    });

    gallery.add(folder, QStringLiteral("VnDlgQRCode"), [](const GalleryContext& context) {
        auto dialog = std::make_unique<VnFramelessDialog<VnDlgQRCode>>();
        // The first fixture device's id becomes the network name in a Wi-Fi QR payload of the form
        // WIFI:S:…;P:…;;.
        const QJsonObject device = context.fixture().value(QStringLiteral("devices")).toArray().at(0).toObject();
        dialog->content()->setQRCodeText(
            QStringLiteral("WIFI:S:%1;P:demo1234;;").arg(device.value(QStringLiteral("deviceId")).toString()));
        return Shot::of(std::move(dialog));
    });

    gallery.add(folder, QStringLiteral("EmptyList-history"), [](const GalleryContext&) {
        auto list = std::make_unique<EmptyList>();
        list->resize(360, 420);
        list->setStyleSheet(QStringLiteral("QListView{background:#FFFFFF;border:none;}"));
        list->setEmptyInfo(QStringLiteral("暂无播放记录"),
            QPixmap(QStringLiteral(":/AlarmVideo/Assets/Image/AlarmVideo/no_alarm_vedio_message.png")), 1);
        return Shot::of(std::move(list));
    });

    gallery.add(folder, QStringLiteral("NoAlarmVideoSubPage"),
        [](const GalleryContext&) { return Shot::of(std::make_unique<NoAlarmVideoSubPage>()); });

    gallery.add(folder, QStringLiteral("NoDevicesSubPage"), [](const GalleryContext&) {
        auto page = std::make_unique<NoDevicesSubPage>();
        page->setAttribute(Qt::WA_StyledBackground);
        page->setStyleSheet(QStringLiteral("QWidget#NoDevicesSubPage{background:#FFFFFF;}"));
        return Shot::of(std::move(page));
    });

    gallery.add(folder, QStringLiteral("QThumbnailLabel-states"), [](const GalleryContext&) {
        auto host = panel(QSize(940, 200));
        auto* grid = new QGridLayout(host.get());
        grid->setContentsMargins(16, 12, 16, 12);
        const QString captions[] = { QStringLiteral("加载中"), QStringLiteral("鼠标悬停"), QStringLiteral("已加载") };
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(caption(captions[i], host.get()), 0, i);
            auto* thumbnail = new QThumbnailLabel(host.get());
            // A fixed size from sizeHint makes all three thumbnails the same size before their
            // states differ.
            thumbnail->setFixedSize(thumbnail->sizeHint());
            grid->addWidget(thumbnail, 1, i);
            // Index 0 stays untouched and shows the loading state. Index 1 gets a synthetic Enter
            // event to stand as hovered. Index 2 gets a painted picture.
            if (i == 1) {
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(thumbnail, &enter);
            } else if (i == 2) {
                QPixmap scene(280, 152);
                scene.fill(QColor(0x2B, 0x2F, 0x36));
                QPainter painter(&scene);
                painter.fillRect(0, 100, 280, 52, QColor(0x44, 0x4A, 0x55)); // a floor
                painter.fillRect(40, 30, 60, 70, QColor(0x5B, 0x65, 0x77)); // a door
                painter.setPen(QColor(0xD4, 0xD4, 0xD4));
                QFont font = painter.font();
                font.setPixelSize(12);
                painter.setFont(font);
                // A right-aligned timestamp is drawn in the top-right strip of the picture.
                painter.drawText(QRect(110, 10, 160, 20), Qt::AlignRight, QStringLiteral("2024-05-14 08:30"));
                // The painter is ended before the pixmap is handed over, so the pixmap is no
                // longer being painted on when it is copied into the label.
                painter.end();
                // The thumbnail is marked loaded before the pixmap is set, so it shows the loaded
                // state with this picture.
                thumbnail->setPictureLoaded(true);
                thumbnail->setPixmap(scene);
            }
        }
        return Shot::of(std::move(host));
    });
}
