#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>

class FirstPaintClock;
class GuiGapWatcher;
class QLocalSocket;
class QWidget;

namespace platform {
class RecordingFileManager;
}

// A test's hold on the running client, off unless the environment names a
// local socket (VORNVMS_AUTOMATION) and a nonce (VORNVMS_AUTOMATION_NONCE).
// The client then connects to that socket (it never listens), introduces
// itself with {"hello": nonce, "pid": n}, and answers each request line
// {"id", "command", ...} with one line {"id", "ok", ...} or {"id", "ok": false,
// "error"}. Reads answer at once; actions are queued and answered before they
// run, so a click that opens a modal window cannot stall the channel. A
// widget is named by a path of object names from a visible top-level window
// ("WgtLogin/pBtn_close"); an unnamed pop-up window goes by its named content
// ("PopupDeviceFeature/pBtn_Setting"); "name#n" below the window is the n-th
// widget of that name, counted as children lists them
// ("OravinClass/alarmListContent/AlarmVideoItemWidget#2/lbTime"). The
// commands that press or type (click, clickAt, doubleClick, rightClick, drag,
// type) refuse a widget a user could not reach: one hidden or disabled
// ("widget is hidden: <name>", "widget is disabled: <name>"). Commands:
//   windows                       the visible top-level windows
//   widget {path, properties[]}   one widget, with the named Qt properties
//   click {path}                  a left click at its centre (queued)
//   close {path}                  closes its window (queued)
//   invoke {path, method}         calls a slot or raises a signal of the widget
//                                 that takes no arguments (queued), for an
//                                 entry whose own widget is still a placeholder
//   type {path, text}             the text typed into the widget key by key,
//                                 as a keyboard would (queued)
//   model {name}                  the rows of one of the data core's models
//                                 ("store", "follow", "history", "inspection"),
//                                 depth first: {"rows": [{"depth", "text"}]},
//                                 text being the display text, else the tool tip
//   itemRect {path, text}         the first row of an item view, depth first, whose
//                                 text (as in model) is the text: {"rect"} in the
//                                 view's viewport
//   doubleClick {path, at}        a left double click at [x, y] of the widget
//                                 (an item view's viewport), centre by default (queued)
//   rightClick {path, at}         a right press and release there, as doubleClick (queued)
//   snapshot                      the selected window's snapshot into the snapshot
//                                 folder, as the live page's button takes it (queued)
//   picture {path, child, index, colour}
//                                 what the widget shows: {"colours"} on a 12 x 12
//                                 grid of points and a "digest" of the picture; with
//                                 child, the index-th direct child of that object name;
//                                 with colour ("#RRGGBB"), the "pixels" of that colour
//   drag {path, from, to}         a left press at [x, y], moves to [x, y] and the
//                                 release there (queued)
//   enter {path}                  the pointer comes over the widget (queued)
//   selectDate {path, date}       a calendar's day ("yyyy-MM-dd") chosen as a click would
//   clickAt {path, at}            a left click at [x, y] of the widget (an item view's
//                                 viewport), taken by the child under that point (queued)
//   children {path, name}         the widget's descendants with the object name, depth
//                                 first: {"children": [record as in windows]}
//   videoStats {path, cell, watch}
//                                 per visible direct child of that name (a grid's cells), the
//                                 video it shows: {"cells": [{"painted", "dropped",
//                                 "pendingPeak", "firstPaintMs"}], {} for a cell without
//                                 video}, firstPaintMs being the
//                                 wall clock (ms since the epoch) of the first painted
//                                 frame of the cell's latest play, 0 before it or when the
//                                 surface was not armed; and "longestGapMs", the GUI
//                                 thread's longest stall since watch: true (re)started the
//                                 watcher and cleared the first paints; watch: false stops
//                                 it once it answered (the watcher's 5 ms timer costs the
//                                 GUI thread what a measurement should not see). The first-paint
//                                 clock runs for cells a call has seen, from the next play
//                                 on for a surface that was playing by then
//   shownFolders                  the folders the client asked the file manager to show,
//                                 oldest first: {"folders": []}; under automation the
//                                 client notes them and starts no file manager
// New commands join the table in the constructor. GUI thread only.
class AutomationChannel : public QObject {
    Q_OBJECT
public:
    // The channel the environment asks for, or null. The variables are
    // cleared, so no program the client starts inherits them.
    static AutomationChannel* startFromEnvironment(QObject* parent);

    // The widget a path names, or null.
    static QWidget* findWidget(const QString& path);

private:
    // A command's answer; an "error" member makes it a failure.
    using Handler = std::function<QJsonObject(const QJsonObject& request)>;

    AutomationChannel(const QString& socketPath, const QByteArray& nonce, QObject* parent);
    void readRequests();
    QJsonObject answer(const QJsonObject& request);

    QLocalSocket* m_socket;
    GuiGapWatcher* m_gaps;
    FirstPaintClock* m_firstPaints;
    std::shared_ptr<platform::RecordingFileManager> m_folders;
    QHash<QString, Handler> m_commands;
};
