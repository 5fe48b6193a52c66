#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// What one scene hands back: the top-level windows to picture, bottom first,
// as the screen would show them. The gallery shows any that are hidden,
// composes them over a plain backdrop and then deletes what `owned` holds.
struct Shot {
    std::vector<std::unique_ptr<QWidget>> owned;
    QList<QWidget*> windows;

    // A picture of one window that the shot owns.
    static Shot of(std::unique_ptr<QWidget> window);
    // Adds a window to picture above the others; the shot owns it unless it has a parent.
    QWidget* add(QWidget* window);
};

namespace vntest {
class DemoCloudFixture;
}

// Turns the event loop until the page shows what it has just been given: at
// least a moment, and until every web page shown in it has loaded and painted
// its document (a busy machine can take long for a web page's first frame), or
// the page itself shows more than one plain colour where it holds no web page.
// A guard ends the wait for a page that never comes.
void letPagePaint(QWidget* page);

// What scenes may fill their windows from.
class GalleryContext {
public:
    GalleryContext();
    ~GalleryContext();

    // The demo cloud's fixture: accounts, devices, members, versions.
    QJsonObject fixture() const;
    // The phone number of the fixture's demo account.
    QString demoPhone() const;
    // A demo cloud on this machine, started at the first call, with the
    // client's settings pointed at it; null when it cannot start.
    vntest::DemoCloudFixture* cloud() const;

private:
    mutable std::unique_ptr<vntest::DemoCloudFixture> m_cloud;
};

// Renders every scene to <outdir>/<folder>/<name>.png and prints one line per
// picture ("<folder>/<name>.png <width>x<height>"). A scene fails when it shows
// nothing, when its picture cannot be written, or when a visible text has a
// character no installed font can draw.
class Gallery {
public:
    using Scene = std::function<Shot(const GalleryContext&)>;

    // Only scenes whose "<folder>/<name>" contains the filter run (all when empty).
    Gallery(const QString& outDir, const QString& filter);

    void add(const QString& folder, const QString& name, Scene scene);
    // The scene's windows as they look where no compositor blends translucent
    // windows; the picture's name ends in "-no-compositor".
    void addUncomposited(const QString& folder, const QString& name, Scene scene);

    // The exit status: 0 when every picture was written.
    int run();
    // Prints the path of every picture the filter picks, without making any.
    void list() const;

private:
    struct Entry {
        QString path;
        Scene scene;
        bool uncomposited = false;
    };
    bool render(const Entry& entry);

    QString m_outDir;
    QString m_filter;
    GalleryContext m_context;
    std::vector<Entry> m_entries;
};

// A message box scene; a notice has neither a cancel nor a close button.
Gallery::Scene messageBoxScene(
    int type, const QString& title, const QString& text, bool showCancel, bool notice = false);
