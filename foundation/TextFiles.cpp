/*
 * Reads a whole file into a byte string, and writes one back through QSaveFile so a failed or
 * cancelled write leaves the earlier file in place. Paths are converted from the local 8-bit
 * encoding with QFile::decodeName.
 */
#include "TextFiles.h"

#include <QFile>
#include <QSaveFile>

bool ReadFileToString(const std::string& path, std::string& text)
{
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    text = bytes.toStdString();
    return true;
}

bool WriteStringToFile(const std::string& path, const std::string& text)
{
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
