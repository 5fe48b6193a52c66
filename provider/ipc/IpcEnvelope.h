#pragma once

#include <QByteArray>
#include <QString>

namespace IPC {

// The longest line either end of the link takes, without its line end: the
// client drops a companion that sends a longer one, so the companion never does.
constexpr int kMaxLineBytes = 1 << 20;

// One message on the link: {"content": text, "module": n, "type": text} as
// compact UTF-8 JSON on one line (the line end is not part of it). Pure text,
// so it survives being copied into a QString and back.
QByteArray BuildEnvelope(int module, const QString& type, const QString& content);

// False for anything but a JSON object; a missing module leaves *module as it was.
bool ParseEnvelope(const QByteArray& text, int* module, QString* type, QString* content);

} // namespace IPC
