/*
 * Renders each registered scene into a PNG under the output directory. A scene builds a Shot,
 * which lists the windows to picture and owns those without a parent; Gallery::render shows those
 * windows and lets events run, then fails the scene if any label or button text has a character
 * its font cannot draw. It then paints every window at its screen position, with its opacity and
 * mask, onto a backdrop with a margin, and saves the result. Afterwards it hides the windows,
 * deletes the owned ones and flushes deferred deletions so the next scene starts clean.
 * GalleryContext starts the demo cloud on first use and rereads the fixture JSON on every call.
 */
#include "Gallery.h"

#include "tests/support/DemoCloudFixture.h"
#include "uikit/WindowCompositing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QWebEngineView>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMargin = 24;
constexpr int kSettleMs = 100;
const QColor kBackdrop(0xD5, 0xDB, 0xE3);

// Lets layouts, style sheets and first animation frames take effect.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSettleMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Samples every 7th pixel in both directions and stops once three colours are seen; a blank or
// two-tone widget therefore counts as not yet painted.
bool showsSeveralColours(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 3; y += 7) {
        for (int x = 0; x < image.width() && colours.size() < 3; x += 7)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() >= 3;
}

} // namespace

// Waits at least 500 ms and then until the page shows something: either the page itself has three
// colours, or every visible web view has finished loading and has three colours. It gives up after
// 120 s.
void letPagePaint(QWidget* page)
{
    constexpr int kLeastMs = 500;
    constexpr int kAskEveryMs = 200;
    // Only a guard against a page that never comes: a busy machine may take long for a web
    // page's first frame, and the picture waits for it rather than for a time.
    constexpr int kMostMs = 120000;
    QList<QWebEngineView*> views;
    for (QWebEngineView* view : page->findChildren<QWebEngineView*>()) {
        if (view->isVisible())
            views << view;
    }
    if (auto* view = qobject_cast<QWebEngineView*>(page))
        views << view;
    // Views whose document and every resource it named have loaded; the pages answer later.
    const auto loaded = std::make_shared<QSet<QWebEngineView*>>();
    const auto shown = [&] {
        if (views.isEmpty())
            return showsSeveralColours(page);
        for (QWebEngineView* view : views) {
            if (!loaded->contains(view) || !showsSeveralColours(view))
                return false;
        }
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    // Starting at -200 ms makes the first pass of the loop ask at once instead of after a 200 ms
    // delay.
    qint64 asked = -kAskEveryMs;
    while (clock.elapsed() < kMostMs && (clock.elapsed() < kLeastMs || !shown())) {
        if (clock.elapsed() - asked >= kAskEveryMs) {
            asked = clock.elapsed();
            for (QWebEngineView* view : views) {
                // The answers come back asynchronously; the shared set survives a callback that
                // arrives after this function returns, and the QPointer ignores a view that has
                // been deleted in the meantime.
                view->page()->runJavaScript(QStringLiteral("document.readyState"),
                    [loaded, view = QPointer<QWebEngineView>(view)](const QVariant& state) {
                        if (view && state.toString() == QLatin1String("complete"))
                            loaded->insert(view);
                    });
            }
        }
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!shown())
        std::fprintf(stderr, "a page of the gallery did not show within %d s\n", kMostMs / 1000);
}

namespace {

QRect screenRect(const QWidget* window)
{
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

// Texts on screen whose characters no font can draw (they would show as boxes).
QStringList undrawableTexts(const QWidget* window)
{
    // Only labels and buttons are checked, and other widgets contribute no text; each widget is
    // reported at most once, as its object name followed by its quoted text, and spaces and
    // unprintable characters are skipped.
    QStringList faults;
    QList<const QWidget*> widgets { window };
    for (const QWidget* child : window->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        const QFontMetrics metrics(widget->font());
        for (const uint code : text.toUcs4()) {
            if (!QChar::isSpace(code) && QChar::isPrint(code) && !metrics.inFontUcs4(code)) {
                faults << QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
                break;
            }
        }
    }
    return faults;
}

// Windows built and pictured meanwhile look as where no compositor blends them.
class WithoutCompositor {
public:
    // Compositing is forced off for this object's lifetime and forced back on when it is
    // destroyed, which restores it on every return path of render.
    explicit WithoutCompositor(bool active)
        : m_active(active)
    {
        if (m_active)
            WindowCompositing::force(false);
    }
    ~WithoutCompositor()
    {
        if (m_active)
            WindowCompositing::force(true);
    }
    WithoutCompositor(const WithoutCompositor&) = delete;
    WithoutCompositor& operator=(const WithoutCompositor&) = delete;

private:
    bool m_active;
};

} // namespace

Shot Shot::of(std::unique_ptr<QWidget> window)
{
    Shot shot;
    shot.add(window.release());
    return shot;
}

QWidget* Shot::add(QWidget* window)
{
    // Windows that have a parent are listed but not owned, because they die with their parent;
    // every window is listed, so it gets pictured either way.
    if (!window->parent())
        owned.emplace_back(window);
    windows << window;
    return window;
}

GalleryContext::GalleryContext() = default;

GalleryContext::~GalleryContext() = default;

vntest::DemoCloudFixture* GalleryContext::cloud() const
{
    // The cloud is started only once; if it fails, the error is printed, it is not retried, and
    // every call returns null because its port is not above zero.
    if (!m_cloud) {
        m_cloud = std::make_unique<vntest::DemoCloudFixture>();
        QString error;
        if (!m_cloud->start(&error))
            std::fprintf(stderr, "the demo cloud did not start: %s\n", qPrintable(error));
    }
    return m_cloud->port() > 0 ? m_cloud.get() : nullptr;
}

QJsonObject GalleryContext::fixture() const
{
    // The file is read again on each call; a missing file, or one that cannot be read, gives an
    // empty object.
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_fixture.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString GalleryContext::demoPhone() const
{
    return vntest::DemoCloudFixture::demoPhoneIn(fixture());
}

Gallery::Gallery(const QString& outDir, const QString& filter)
    : m_outDir(outDir)
    , m_filter(filter)
{
}

void Gallery::add(const QString& folder, const QString& name, Scene scene)
{
    m_entries.push_back({ folder + QLatin1Char('/') + name + QStringLiteral(".png"), std::move(scene) });
}

void Gallery::addUncomposited(const QString& folder, const QString& name, Scene scene)
{
    // Gives a separate file name ending in -no-compositor.png, so this picture does not overwrite
    // the composited picture of the same scene.
    m_entries.push_back(
        { folder + QLatin1Char('/') + name + QStringLiteral("-no-compositor.png"), std::move(scene), true });
}

int Gallery::run()
{
    int failures = 0;
    for (const Entry& entry : m_entries) {
        // Only entries whose path contains the filter are rendered; the return value is 1 when any
        // of them failed and 0 otherwise.
        if (entry.path.contains(m_filter) && !render(entry))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

void Gallery::list() const
{
    for (const Entry& entry : m_entries) {
        if (entry.path.contains(m_filter))
            std::printf("%s\n", qPrintable(entry.path));
    }
    std::fflush(stdout);
}

bool Gallery::render(const Entry& entry)
{
    const WithoutCompositor compositing(entry.uncomposited);
    Shot shot = entry.scene(m_context);
    const auto fail = [&](const QString& why) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(entry.path), qPrintable(why));
        return false;
    };
    if (shot.windows.isEmpty())
        return fail(QStringLiteral("the scene shows no window"));
    for (QWidget* window : shot.windows) {
        // Scenes may leave their windows hidden; showing them here, before settle, lets layouts
        // and painting run before the grab.
        if (!window->isVisible())
            window->show();
    }
    settle();

    QRect area;
    QStringList faults;
    for (const QWidget* window : shot.windows) {
        // The picture covers the union of all the windows' screen rectangles, so windows stacked
        // over each other keep their relative places.
        area |= screenRect(window);
        faults << undrawableTexts(window);
    }
    if (!faults.isEmpty())
        return fail(QStringLiteral("text no font can draw: ") + faults.join(QStringLiteral(", ")));
    // A margin of 24 pixels is added on every side: a single 812 x 518 window gives an 860 x 566
    // picture.
    area.adjust(-kMargin, -kMargin, kMargin, kMargin);
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(kBackdrop);
    {
        QPainter painter(&picture);
        for (QWidget* window : shot.windows) {
            // Windows are painted in list order, each with its own opacity, so a later window is
            // drawn over an earlier one.
            painter.setOpacity(window->windowOpacity());
            const QPoint place = screenRect(window).topLeft() - area.topLeft();
            // A window cut to a shape shows nothing outside it.
            if (window->mask().isEmpty())
                painter.setClipping(false);
            else
                painter.setClipRegion(window->mask().translated(place));
            painter.drawPixmap(place, window->grab());
        }
    }

    const QString file = QDir(m_outDir).filePath(entry.path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !picture.save(file, "PNG"))
        return fail(QStringLiteral("cannot write ") + file);
    std::printf("%s %dx%d\n", qPrintable(entry.path), picture.width(), picture.height());
    std::fflush(stdout);

    // Hiding the windows and clearing owned deletes the scene's windows; flushing the deferred
    // deletions then removes objects queued for deletion before the next scene is built.
    for (QWidget* window : shot.windows)
        window->hide();
    shot.owned.clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}
