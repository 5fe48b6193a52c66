/*
 * Lets an outside test process drive the running Qt client over a local socket that the client
 * connects to itself. The constructor fills a table of named command handlers, hooks the socket
 * and starts connecting; once connected it sends a hello with the nonce and process id.
 * `readRequests` reads one JSON request per line, `answer` looks its command up in the table, and
 * the reply goes back on one line with the request's id and an `ok` flag. Handlers that press,
 * type or close only check the widget, then queue the action with a zero-delay timer, so the reply
 * is written and flushed before the action runs. Widgets are found by slash-separated object-name
 * paths through `findWidget`.
 */
#include "AutomationChannel.h"

#include "FirstPaintClock.h"
#include "GuiGapWatcher.h"

#include "datacore/ModelFollow.h"
#include "datacore/ModelHistory.h"
#include "datacore/ModelInspection.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "media/VnCore.h"
#include "platform/RecordingFileManager.h"
#include "provider/logbase/LogBase.h"
#include "provider/mediaengine/VideoSurface.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>

namespace {

// Log tag for this channel's lines.
const char* const kTag = "Dud";

// Geometry as [x, y, width, height], the shape every rect in a reply takes.
QJsonArray rectArray(const QRect& rect)
{
    return QJsonArray { rect.x(), rect.y(), rect.width(), rect.height() };
}

// The record that windows, widget and children return for one widget.
QJsonObject describe(const QWidget* widget)
{
    // Geometry is in screen coordinates: the widget's top-left mapped to global, with its own
    // size, so it is comparable across windows.
    QJsonObject record {
        { QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className()) },
        { QStringLiteral("objectName"), widget->objectName() },
        { QStringLiteral("visible"), widget->isVisible() },
        { QStringLiteral("enabled"), widget->isEnabled() },
        { QStringLiteral("geometry"), rectArray(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())) },
    };
    // Only top-level windows carry a title and the modal flag; the flag is true just for the
    // window Qt currently treats as the active modal one.
    if (widget->isWindow()) {
        record.insert(QStringLiteral("title"), widget->windowTitle());
        record.insert(QStringLiteral("modal"), widget == QApplication::activeModalWidget());
    }
    // Widgets without a "text" property give an invalid QVariant, which does not convert, so their
    // record simply has no "text" key.
    const QVariant text = widget->property("text");
    if (text.canConvert<QString>())
        record.insert(QStringLiteral("text"), text.toString());
    return record;
}

// A handler's failure; readRequests turns the presence of "error" into "ok": false.
QJsonObject failure(const QString& why)
{
    return { { QStringLiteral("error"), why } };
}

// Why a user could not press or type into the widget now; empty when they could.
QString unreachable(const QWidget* widget)
{
    // Null comes first, so callers may pass findWidget's result straight in; isVisible and
    // isEnabled also account for hidden or disabled ancestors.
    if (!widget)
        return QStringLiteral("no such widget");
    if (!widget->isVisible())
        return QStringLiteral("widget is hidden: ") + widget->objectName();
    if (!widget->isEnabled())
        return QStringLiteral("widget is disabled: ") + widget->objectName();
    return QString();
}

// A left click at the widget's centre, as the window system would deliver it.
void clickAt(QWidget* widget, const QPoint& local);

// Declared above and defined further down, after pressAndRelease.
void click(QWidget* widget)
{
    clickAt(widget, widget->rect().center());
}

// Each character as a key press and release, so validators see what a user types.
void type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // ASCII letters and digits get the Qt key code of their upper case, so 'a' and 'A' both
        // send 65 (Qt::Key_A) with their own text; anything else, such as '-' or 'é', sends
        // Key_unknown and relies on the event text alone.
        const int key = ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Maps a model name from the request to one of the data core's models; any other name gives null,
// which the model command reports as "no such model".
QAbstractItemModel* dataModel(const QString& name)
{
    const VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    if (name == QLatin1String("store"))
        return core.storeModel();
    if (name == QLatin1String("follow"))
        return core.followModel();
    if (name == QLatin1String("history"))
        return core.historyModel();
    if (name == QLatin1String("inspection"))
        return core.inspectionModel();
    return nullptr;
}

// The device trees are painted by delegates and name a row only in its tool tip.
QString rowText(const QModelIndex& index)
{
    // Falls back to the tool tip only when the display text is empty.
    const QString text = index.data(Qt::DisplayRole).toString();
    return text.isEmpty() ? index.data(Qt::ToolTipRole).toString() : text;
}

// Walks column 0 only, recursing into each row's children before the next sibling, so the rows
// come out depth first with depth 0 at the top level.
void appendRows(const QAbstractItemModel& model, const QModelIndex& parent, int depth, QJsonArray& rows)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows.append(QJsonObject { { QStringLiteral("depth"), depth }, { QStringLiteral("text"), rowText(index) } });
        appendRows(model, index, depth + 1, rows);
    }
}

// A left double click at a point of the widget, as the window system delivers one.
void doubleClick(QWidget* widget, const QPoint& local)
{
    // Events are sent synchronously with the widget-local point and its screen position, the same
    // pair a real mouse event carries.
    const QPoint global = widget->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // Press, release, double-click, release: the order in which Qt delivers a real double click,
    // so a view's press and double-click handlers both run.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// A press and release of one button at a point of the widget; item views open their menus on the right press.
void pressAndRelease(QWidget* widget, const QPoint& local, Qt::MouseButton button)
{
    // The press reports the button as held; the release reports no button held.
    const QPoint global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void clickAt(QWidget* widget, const QPoint& local)
{
    pressAndRelease(widget, local, Qt::LeftButton);
}

// A left click at a point, taken by the widget's child under it as the window system
// would hand it over: a line edit's icon button, say.
void clickChildAt(QWidget* widget, const QPoint& local)
{
    // childAt returns the deepest child under the point, and mapFrom converts the point into that
    // child's coordinates; with no child there, the widget itself takes the click.
    QWidget* child = widget->childAt(local);
    if (child)
        clickAt(child, child->mapFrom(widget, local));
    else
        clickAt(widget, local);
}

// Shares pressAndRelease with the left click; only the button differs.
void rightClick(QWidget* widget, const QPoint& local)
{
    pressAndRelease(widget, local, Qt::RightButton);
}

// A pointer action at {path, at} (an item view's viewport; the centre by default), queued.
std::function<QJsonObject(const QJsonObject&)> queuedAt(void (*action)(QWidget*, const QPoint&))
{
    // Scroll areas (item views among them) take pointer events on their viewport, so coordinates
    // in "at" are viewport coordinates, the same space itemRect reports.
    return [action](const QJsonObject& request) {
        QWidget* widget = AutomationChannel::findWidget(request.value(QStringLiteral("path")).toString());
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            widget = area->viewport();
        // The reachability check runs on the viewport, which is what actually receives the events.
        const QString why = unreachable(widget);
        if (!why.isEmpty())
            return failure(why);
        const QJsonArray at = request.value(QStringLiteral("at")).toArray();
        // Any "at" that is not exactly two elements falls back to the centre; for example, [10,
        // 20] clicks there, while [] or [10] click the middle.
        const QPoint local = at.size() == 2 ? QPoint(at.at(0).toInt(), at.at(1).toInt()) : widget->rect().center();
        // Queued with the widget as context, so the action runs after the reply is sent and is
        // dropped if the widget is deleted first.
        QTimer::singleShot(0, widget, [action, widget, local] { action(widget, local); });
        return QJsonObject();
    };
}

// A left press at `from`, the pointer moved in steps to `to` and released there.
void drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    // Every event carries the local point and its screen position; moves report the left button as
    // still held.
    const auto send = [widget](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    constexpr int kSteps = 10;
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Ten intermediate moves; from (0, 0) to (100, 50), step 1 lands on (10, 5) and step 10 lands
    // exactly on `to`, so the release point matches the last move.
    for (int step = 1; step <= kSteps; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / kSteps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Reads an [x, y] pair from the request, as used by drag's from and to.
QPoint pointOf(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    return QPoint(pair.at(0).toInt(), pair.at(1).toInt());
}

// What a widget shows now: the colours on a 12 x 12 grid of points, a digest of the whole
// picture and, when asked, how many of its pixels have one colour.
QJsonObject picture(QWidget* widget, const QString& colour)
{
    // Converting to RGB32 gives one 32-bit value per pixel, so pixel() and the scan-line counting
    // below compare like with like.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int row = 0; row < 12; ++row) {
        // Samples the centres of a 12 x 12 grid of equal cells: for a 240-pixel-wide image, column
        // 0 is x = 10 and column 11 is x = 230; 144 samples give between 1 and 144 distinct
        // colours.
        for (int column = 0; column < 12; ++column)
            colours.insert(image.pixel((2 * column + 1) * image.width() / 24, (2 * row + 1) * image.height() / 24));
    }
    // The digest covers the whole image buffer as Qt stores it, so two grabs of identical size and
    // content give the same MD5.
    const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
    QJsonObject answer { { QStringLiteral("colours"), colours.size() },
        { QStringLiteral("digest"),
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()) } };
    if (!colour.isEmpty()) {
        // QColor's rgb() includes full alpha, which matches RGB32 pixels, so a "#RRGGBB" name
        // counts exact matches only.
        const QRgb wanted = QColor(colour).rgb();
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            pixels += int(std::count(line, line + image.width(), wanted));
        }
        answer.insert(QStringLiteral("pixels"), pixels);
    }
    return answer;
}

// The first row, depth first, with the text.
QModelIndex findRow(const QAbstractItemModel* model, const QString& text, const QModelIndex& parent = QModelIndex())
{
    // The null-model check is part of the loop condition, so a view without a model simply yields
    // an invalid index.
    for (int row = 0; model && row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (rowText(index) == text)
            return index;
        // Searches a row's descendants before its next sibling, matching the order that the model
        // command lists rows.
        const QModelIndex below = findRow(model, text, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// The figures of the video a grid cell shows: of its surfaces (one per kind of
// player), the one that painted most.
QJsonObject cellVideo(const QWidget* cell)
{
    const vnmedia::VideoSurface* shown = nullptr;
    // A cell can hold several surfaces; the one with the most painted frames wins, and on a tie
    // the first one found is kept.
    for (const vnmedia::VideoSurface* surface : cell->findChildren<vnmedia::VideoSurface*>()) {
        if (!shown || surface->framesPainted() > shown->framesPainted())
            shown = surface;
    }
    // An empty object marks a cell without any video surface.
    if (!shown)
        return {};
    return { { QStringLiteral("painted"), shown->framesPainted() },
        { QStringLiteral("dropped"), shown->framesDropped() }, { QStringLiteral("pendingPeak"), shown->pendingPeak() },
        { QStringLiteral("firstPaintMs"), FirstPaintClock::firstPaintMs(shown) } };
}

} // namespace

AutomationChannel* AutomationChannel::startFromEnvironment(QObject* parent)
{
    // Both variables must be present and non-empty, or automation stays off.
    const QString socketPath = qEnvironmentVariable("VORNVMS_AUTOMATION");
    const QByteArray nonce = qgetenv("VORNVMS_AUTOMATION_NONCE");
    // Cleared before the check, so even a half-set environment does not reach child processes.
    qunsetenv("VORNVMS_AUTOMATION");
    qunsetenv("VORNVMS_AUTOMATION_NONCE");
    if (socketPath.isEmpty() || nonce.isEmpty())
        return nullptr;
    VN_LOG_WARN(kTag, "test automation channel on {}", socketPath);
    return new AutomationChannel(socketPath, nonce, parent);
}

// Reachable only through startFromEnvironment; the socket, gap watcher and first-paint clock are
// owned as Qt children of the channel.
AutomationChannel::AutomationChannel(const QString& socketPath, const QByteArray& nonce, QObject* parent)
    : QObject(parent)
    , m_socket(new QLocalSocket(this))
    , m_gaps(new GuiGapWatcher(this))
    , m_firstPaints(new FirstPaintClock(this))
    , m_folders(std::make_shared<platform::RecordingFileManager>())
{
    // Installs the recording file manager as the platform's file manager, which is shared with it,
    // so folders the client asks to show are recorded for shownFolders.
    platform::setFileManager(m_folders);
    m_commands.insert(QStringLiteral("shownFolders"), [this](const QJsonObject&) {
        return QJsonObject { { QStringLiteral("folders"), QJsonArray::fromStringList(m_folders->shownFolders()) } };
    });
    // Hidden top-level windows are left out, so closed dialogs that still exist do not show up.
    m_commands.insert(QStringLiteral("windows"), [](const QJsonObject&) {
        QJsonArray windows;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                windows.append(describe(window));
        }
        return QJsonObject { { QStringLiteral("windows"), windows } };
    });
    m_commands.insert(QStringLiteral("widget"), [](const QJsonObject& request) {
        const QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        if (!widget)
            return failure(QStringLiteral("no such widget"));
        QJsonObject record = describe(widget);
        QJsonObject properties;
        // Each requested name is read as a dynamic or declared Qt property; an unknown name gives
        // an invalid variant, which becomes a JSON null.
        for (const QJsonValue& name : request.value(QStringLiteral("properties")).toArray()) {
            const QString key = name.toString();
            properties.insert(key, QJsonValue::fromVariant(widget->property(key.toUtf8().constData())));
        }
        record.insert(QStringLiteral("properties"), properties);
        return record;
    });
    // A user action on a widget; with `asUser`, only on one a user could reach.
    const auto queued = [](void (*action)(QWidget*), bool asUser) {
        // With asUser false (close, enter), only a missing widget is refused; hidden or disabled
        // widgets are still acted on.
        return [action, asUser](const QJsonObject& request) {
            QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
            const QString why = asUser ? unreachable(widget) : QString();
            if (!why.isEmpty())
                return failure(why);
            if (!widget)
                return failure(QStringLiteral("no such widget"));
            // After the answer is on its way: the action may start a modal loop of its own.
            QTimer::singleShot(0, widget, [widget, action] { action(widget); });
            return QJsonObject();
        };
    };
    m_commands.insert(QStringLiteral("click"), queued(click, true));
    // Closes the top-level window that contains the widget, not the widget itself.
    m_commands.insert(QStringLiteral("close"), queued([](QWidget* widget) { widget->window()->close(); }, false));
    m_commands.insert(QStringLiteral("invoke"), [](const QJsonObject& request) {
        QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        if (!widget)
            return failure(QStringLiteral("no such widget"));
        const QByteArray method = request.value(QStringLiteral("method")).toString().toLatin1();
        // Only a method with the exact signature "name()" passes, so slots or signals with
        // parameters are refused here rather than failing later.
        if (widget->metaObject()->indexOfMethod(method + "()") < 0)
            return failure(QStringLiteral("no such method"));
        // Called by name after the reply, so a method that opens a modal dialog does not block the
        // channel.
        QTimer::singleShot(0, widget, [widget, method] { QMetaObject::invokeMethod(widget, method.constData()); });
        return QJsonObject();
    });
    // A click on an element of a web page, by the element's id.
    m_commands.insert(QStringLiteral("pageClick"), [](const QJsonObject& request) {
        auto* view = qobject_cast<QWebEngineView*>(findWidget(request.value(QStringLiteral("path")).toString()));
        if (!view)
            return failure(QStringLiteral("no such web view"));
        // The id goes in as a compact JSON array, so quotes or backslashes in it reach the script
        // as one string literal, which the script then takes back out with [0].
        const QByteArray id = QJsonDocument(QJsonArray { request.value(QStringLiteral("element")).toString() })
                                  .toJson(QJsonDocument::Compact);
        // Nothing reports whether the element existed: a missing id simply clicks nothing, and the
        // reply is sent without waiting for the script.
        view->page()->runJavaScript(QStringLiteral("(function (id) { var e = document.getElementById(id);"
                                                   " if (e) e.click(); })(%1[0]);")
                                        .arg(QString::fromUtf8(id)));
        return QJsonObject();
    });
    m_commands.insert(QStringLiteral("type"), [](const QJsonObject& request) {
        QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        // unreachable also covers a missing widget, so no separate null check is needed.
        const QString why = unreachable(widget);
        if (!why.isEmpty())
            return failure(why);
        const QString text = request.value(QStringLiteral("text")).toString();
        // Characters go to the widget itself; a widget without focus handling still receives them.
        QTimer::singleShot(0, widget, [widget, text] { type(widget, text); });
        return QJsonObject();
    });
    m_commands.insert(QStringLiteral("model"), [](const QJsonObject& request) {
        const QAbstractItemModel* model = dataModel(request.value(QStringLiteral("name")).toString());
        if (!model)
            return failure(QStringLiteral("no such model"));
        QJsonArray rows;
        // Starts at the invisible root, so top-level rows have depth 0.
        appendRows(*model, QModelIndex(), 0, rows);
        return QJsonObject { { QStringLiteral("rows"), rows } };
    });
    m_commands.insert(QStringLiteral("itemRect"), [](const QJsonObject& request) {
        auto* view = qobject_cast<QAbstractItemView*>(findWidget(request.value(QStringLiteral("path")).toString()));
        if (!view)
            return failure(QStringLiteral("no such item view"));
        // Matching uses rowText, so a row named only by its tool tip is found by that tip.
        const QModelIndex index = findRow(view->model(), request.value(QStringLiteral("text")).toString());
        if (!index.isValid())
            return failure(QStringLiteral("no such row"));
        // Scrolls first, so the rect returned refers to the row where it now appears in the
        // viewport, where doubleClick and clickAt can reach it.
        view->scrollTo(index);
        return QJsonObject { { QStringLiteral("rect"), rectArray(view->visualRect(index)) } };
    });
    m_commands.insert(QStringLiteral("doubleClick"), queuedAt(doubleClick));
    m_commands.insert(QStringLiteral("rightClick"), queuedAt(rightClick));
    m_commands.insert(QStringLiteral("snapshot"), [this](const QJsonObject&) {
        // Queued on the channel, so the screenshot is taken after the reply.
        QTimer::singleShot(0, this, [] { Base::CSingleton<VnCore>::Instance().slotScreenShot(); });
        return QJsonObject();
    });
    m_commands.insert(QStringLiteral("picture"), [](const QJsonObject& request) {
        QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        const QString child = request.value(QStringLiteral("child")).toString();
        // With "child", the target becomes the index-th direct child of that name; a missing
        // "index" means 0, and an index out of range gives null and "no such widget".
        if (widget && !child.isEmpty()) {
            const QList<QWidget*> children = widget->findChildren<QWidget*>(child, Qt::FindDirectChildrenOnly);
            widget = children.value(request.value(QStringLiteral("index")).toInt());
        }
        if (!widget)
            return failure(QStringLiteral("no such widget"));
        return picture(widget, request.value(QStringLiteral("colour")).toString());
    });
    m_commands.insert(QStringLiteral("drag"), [](const QJsonObject& request) {
        QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        const QString why = unreachable(widget);
        if (!why.isEmpty())
            return failure(why);
        // Both points are in the widget's own coordinates; no viewport redirection happens here,
        // unlike queuedAt.
        const QPoint from = pointOf(request.value(QStringLiteral("from")));
        const QPoint to = pointOf(request.value(QStringLiteral("to")));
        QTimer::singleShot(0, widget, [widget, from, to] { drag(widget, from, to); });
        return QJsonObject();
    });
    m_commands.insert(QStringLiteral("enter"),
        queued(
            [](QWidget* widget) {
                // Local, window and screen positions are all set to the widget's centre, as on
                // real entry.
                QEnterEvent event(
                    widget->rect().center(), widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
                QApplication::sendEvent(widget, &event);
            },
            false));
    m_commands.insert(QStringLiteral("selectDate"), [](const QJsonObject& request) {
        auto* calendar = qobject_cast<QCalendarWidget*>(findWidget(request.value(QStringLiteral("path")).toString()));
        if (!calendar)
            return failure(QStringLiteral("no such calendar"));
        // Only ISO dates such as "2024-03-05" parse; anything else, or a date outside the
        // calendar's range, is refused.
        const QDate date = QDate::fromString(request.value(QStringLiteral("date")).toString(), Qt::ISODate);
        if (!date.isValid() || date < calendar->minimumDate() || date > calendar->maximumDate())
            return failure(QStringLiteral("not a date the calendar offers"));
        // As a click on the day's cell.
        calendar->setCurrentPage(date.year(), date.month());
        // The calendar shows the day's month first, then selects it and emits clicked as a click
        // on the cell would; the call is synchronous, not queued.
        calendar->setSelectedDate(date);
        emit calendar->clicked(date);
        return QJsonObject();
    });
    // Like click, but at a chosen point and delivered to the child under it.
    m_commands.insert(QStringLiteral("clickAt"), queuedAt(clickChildAt));
    m_commands.insert(QStringLiteral("children"), [](const QJsonObject& request) {
        const QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        if (!widget)
            return failure(QStringLiteral("no such widget"));
        QJsonArray children;
        // findChildren searches all descendants, not just direct ones; an empty name matches every
        // descendant.
        for (const QWidget* child : widget->findChildren<QWidget*>(request.value(QStringLiteral("name")).toString()))
            children.append(describe(child));
        return QJsonObject { { QStringLiteral("children"), children } };
    });
    m_commands.insert(QStringLiteral("videoStats"), [this](const QJsonObject& request) {
        QWidget* widget = findWidget(request.value(QStringLiteral("path")).toString());
        if (!widget)
            return failure(QStringLiteral("no such widget"));
        // "watch" has three states: true restarts the gap watcher and clears first paints, false
        // stops the watcher after this answer, and absent leaves both as they are.
        const QJsonValue watch = request.value(QStringLiteral("watch"));
        if (watch.toBool())
            m_gaps->restart();
        QJsonArray cells;
        const QString name = request.value(QStringLiteral("cell")).toString();
        for (QWidget* cell : widget->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
            // A grid keeps the cells its layout does not show.
            if (!cell->isVisible())
                continue;
            // Arming here makes later plays in this cell get timed; with clear, earlier
            // first-paint times are reset to 0.
            m_firstPaints->arm(cell, watch.toBool());
            cells.append(cellVideo(cell));
        }
        // The answer is built before the watcher stops, so a stopping call still reports the gap
        // measured so far.
        const QJsonObject answer { { QStringLiteral("cells"), cells },
            { QStringLiteral("longestGapMs"), m_gaps->longestGapMs() } };
        if (watch.isBool() && !watch.toBool())
            m_gaps->stop();
        return answer;
    });

    // Requests are read only when data arrives; replies go out on the same socket.
    connect(m_socket, &QLocalSocket::readyRead, this, &AutomationChannel::readRequests);
    connect(m_socket, &QLocalSocket::connected, this, [this, nonce] {
        const QJsonObject hello { { QStringLiteral("hello"), QString::fromLatin1(nonce) },
            { QStringLiteral("pid"), QCoreApplication::applicationPid() } };
        // The hello is newline-terminated like every reply, so the test can read it as its first
        // line.
        m_socket->write(QJsonDocument(hello).toJson(QJsonDocument::Compact) + '\n');
    });
    // Connecting is the last step, after the handlers and signals are in place, so no request can
    // arrive before the table is complete.
    m_socket->connectToServer(socketPath);
}

QWidget* AutomationChannel::findWidget(const QString& path)
{
    // Empty segments are dropped, so "/Win//child/" names the same widget as "Win/child".
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return nullptr;
    QWidget* widget = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The first match is taken even if hidden, but any later visible match replaces it, so a
        // visible window beats a hidden one with the same name.
        if (window->objectName() == names.first() && (!widget || window->isVisible()))
            widget = window;
    }
    // A pop-up window without a name of its own goes by its named content.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Runs only when no top-level name matched: the first visible unnamed window with a direct
        // child of that name is used.
        if (widget || !window->isVisible() || !window->objectName().isEmpty())
            continue;
        widget = window->findChild<QWidget*>(names.first(), Qt::FindDirectChildrenOnly);
    }
    for (int i = 1; widget && i < names.size(); ++i) {
        // "name#n": the n-th of the widgets with that name, in the order children lists them.
        const int mark = names.at(i).lastIndexOf(QLatin1Char('#'));
        bool numbered = false;
        // A '#' at position 0 or a non-numeric suffix leaves the segment to be matched by its full
        // name; for "Item#2", mark is 4 and n is 2, which picks the third "Item" found.
        const int n = mark > 0 ? names.at(i).mid(mark + 1).toInt(&numbered) : 0;
        // An index past the end gives null, which ends the walk with no widget.
        if (numbered)
            widget = widget->findChildren<QWidget*>(names.at(i).left(mark)).value(n);
        else
            widget = widget->findChild<QWidget*>(names.at(i));
    }
    return widget;
}

void AutomationChannel::readRequests()
{
    // Handles only complete lines; a partial line stays buffered until the next readyRead.
    while (m_socket->canReadLine()) {
        // A line that is not a JSON object becomes an empty object, which has no command and is
        // answered as an unknown command.
        const QJsonObject request = QJsonDocument::fromJson(m_socket->readLine()).object();
        QJsonObject reply = answer(request);
        // The request's id is echoed back whatever its type; a missing id comes back as null.
        reply.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
        // Success is judged by the absence of "error", so handlers report failure only through
        // failure().
        reply.insert(QStringLiteral("ok"), !reply.contains(QStringLiteral("error")));
        m_socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        // Out before a queued action runs, which may end the process at once.
        m_socket->flush();
    }
}

QJsonObject AutomationChannel::answer(const QJsonObject& request)
{
    // An absent or empty command misses the table just like an unknown name.
    const auto command = m_commands.constFind(request.value(QStringLiteral("command")).toString());
    if (command == m_commands.constEnd())
        return failure(QStringLiteral("unknown command"));
    return (*command)(request);
}
