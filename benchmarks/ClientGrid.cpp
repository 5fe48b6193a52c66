/*
 * Drives a real client through vntest::ClientSession for the grid benchmark. start adds one camera
 * per cell to the demo fixture, signs in and splits the live page into 16 cells. play
 * double-clicks cameras and notes each click time. read turns the client's videoStats answer into
 * per-cell figures, taking first paint relative to those click times. Both start and play can pin
 * every client thread to the last usable core.
 */
#include "ClientGrid.h"

#include "CoreHog.h"
#include "SteadyWindow.h"
#include "tests/e2e/SignIn.h"
#include "tests/e2e/VideoCells.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

#include <sched.h>

#include <algorithm>

namespace {

const QString kGrid = QStringLiteral("OravinClass/m_pPage0");

QString cameraName(int index)
{
    // Index 0 gives "Bench camera 01"; the same name goes into the fixture and is what play
    // double-clicks.
    return QStringLiteral("Bench camera %1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// The usual demo account with as many more online cameras as the grid has cells.
QJsonObject withGridCameras(QJsonObject fixture)
{
    QJsonObject sdk = fixture.value(QStringLiteral("sdk")).toObject();
    QJsonArray devices = sdk.value(QStringLiteral("devices")).toArray();
    for (int i = 0; i < ClientGrid::kCells; ++i) {
        // Four digits: cell 0 gets device "sdk-bench-0001" and display id "BC0001".
        const QString number = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        devices.append(QJsonObject { { QStringLiteral("deviceId"), QStringLiteral("sdk-bench-") + number },
            { QStringLiteral("name"), cameraName(i) }, { QStringLiteral("online"), true },
            { QStringLiteral("displayId"), QStringLiteral("BC") + number },
            { QStringLiteral("cloudDid"), QStringLiteral("did-b") + number },
            { QStringLiteral("config"), QJsonObject { { QStringLiteral("cameraType"), QStringLiteral("bullet") } } } });
    }
    sdk.insert(QStringLiteral("devices"), devices);
    fixture.insert(QStringLiteral("sdk"), sdk);
    return fixture;
}

// Every thread of the process on the last core this program may use. A thread
// inherits its creator's cores, so passes repeat until no thread that a pass
// missed is left.
bool pinToOneCore(pid_t pid)
{
    const int core = lastUsableCore();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    // Ten passes at most; a client still starting threads elsewhere by then counts as not pinned.
    for (int pass = 0; pass < 10; ++pass) {
        int moved = 0;
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            cpu_set_t now;
            const pid_t id = pid_t(task.toInt());
            // Threads already on that core alone are left as they are, so a pass that moves none
            // ends the loop.
            if (sched_getaffinity(id, sizeof now, &now) == 0 && !CPU_EQUAL(&now, &one)) {
                sched_setaffinity(id, sizeof one, &one);
                ++moved;
            }
        }
        if (moved == 0)
            return true;
    }
    return false;
}

} // namespace

bool ClientGrid::start(bool pinned, const QString& display, QString* error)
{
    // The fixture is changed before the session starts, so the cameras are there when the client
    // signs in.
    m_session.cloud().setFixture(withGridCameras(m_session.cloud().fixtureData()));
    if (!display.isEmpty())
        m_session.useDisplay(display);
    if (!m_session.start(error))
        return false;
    m_pinned = pinned;
    // Pinning comes after start, once the process exists, and before sign-in.
    if (pinned && !pinToOneCore(pid_t(m_session.process().processId()))) {
        *error = QStringLiteral("cannot pin the client to one core");
        return false;
    }
    if (!vntest::signIn(m_session, error))
        return false;
    if (!m_session.click(QStringLiteral("OravinClass/pBtn_Split4"))
        || !m_session.waitFor([&] { return stats(GapWatch::Keep).value(QStringLiteral("cells")).toArray().size() == kCells; })) {
        *error = QStringLiteral("the grid did not split into %1 cells").arg(kCells);
        return false;
    }
    return true;
}

double ClientGrid::warmUp(QString* error)
{
    if (!play(1, error))
        return -1;
    const bool shown = waitForPictures(SteadyWindow::kFirstPictureTimeoutMs);
    // Read before m_playedAt is cleared, because read reports only as many cells as were played;
    // stopping the watch here keeps its timer off.
    const Figures played = figures(GapWatch::Stop);
    m_playedAt.clear();
    if (!shown) {
        *error = QStringLiteral("the first stream showed no picture");
        return -1;
    }
    if (!m_session.click(QStringLiteral("OravinClass/m_btnLive"))) {
        *error = QStringLiteral("the cells did not stop");
        return -1;
    }
    // play(1) leaves exactly one played cell, so front() is that stream.
    return played.cells.front().firstPaintMs;
}

ProcessUsage ClientGrid::usage()
{
    return ProcessUsage::of(pid_t(m_session.process().processId()));
}

QJsonObject ClientGrid::stats(GapWatch watch)
{
    QJsonObject request { { QStringLiteral("path"), kGrid }, { QStringLiteral("cell"), QStringLiteral("WgtVideoItem") } };
    // Keep sends no "watch" key; Restart sends true and Stop sends false.
    if (watch != GapWatch::Keep)
        request.insert(QStringLiteral("watch"), watch == GapWatch::Restart);
    return m_session.request(QStringLiteral("videoStats"), request);
}

bool ClientGrid::play(int n, QString* error)
{
    // Re-pinned before each play, so threads started since the last pinning join the core.
    if (m_pinned && !pinToOneCore(pid_t(m_session.process().processId()))) {
        *error = QStringLiteral("cannot keep the client on one core");
        return false;
    }
    stats(GapWatch::Restart); // arms the first-paint clocks and starts the GUI stall watch
    m_playedAt.clear();
    for (int i = 0; i < n; ++i) {
        // Play is the double click, not the look-up of the row that comes before it.
        qint64 clickedAt = 0;
        if (!vntest::doubleClickCamera(m_session, cameraName(i), error, &clickedAt))
            return false;
        m_playedAt.push_back(clickedAt);
    }
    return true;
}

bool ClientGrid::waitForPictures(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const Figures now = read(stats(GapWatch::Keep));
        // An empty m_playedAt makes all_of true on the first look.
        if (std::all_of(now.cells.begin(), now.cells.end(), [](const CellFigures& c) { return c.firstPaintMs >= 0; }))
            return true;
        QThread::msleep(100); // each look costs the client a request
    }
    return false;
}

ClientGrid::Figures ClientGrid::figures(GapWatch watch)
{
    return read(stats(watch));
}

ClientGrid::Figures ClientGrid::read(const QJsonObject& answer) const
{
    Figures figures;
    figures.longestGapMs = answer.value(QStringLiteral("longestGapMs")).toDouble();
    const QJsonArray cells = answer.value(QStringLiteral("cells")).toArray();
    for (size_t i = 0; i < m_playedAt.size(); ++i) {
        // Cells are taken by position; the played cameras fill the grid from the first cell in
        // turn.
        const QJsonObject record = cells.at(int(i)).toObject();
        CellFigures cell;
        cell.painted = long(record.value(QStringLiteral("painted")).toDouble());
        cell.dropped = long(record.value(QStringLiteral("dropped")).toDouble());
        cell.pendingPeak = record.value(QStringLiteral("pendingPeak")).toInt();
        const double firstPaint = record.value(QStringLiteral("firstPaintMs")).toDouble();
        // The client reports epoch ms, or 0 before the first paint. A cell clicked at 10 000 that
        // paints at 10 350 gets 350, and one not yet painted keeps -1.
        if (firstPaint > 0)
            cell.firstPaintMs = firstPaint - double(m_playedAt[i]);
        figures.cells.push_back(cell);
    }
    return figures;
}
