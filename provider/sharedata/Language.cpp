/*
 * Reads and writes the interface language word in the local configuration. Each read is interned
 * in a process-wide set, so the returned pointer stays valid and each distinct word is stored
 * once.
 */
#include "Language.h"

#include "VnLocalConfig.h"

#include <mutex>
#include <set>
#include <string>

namespace vn {

namespace {

const QString kKey = QStringLiteral("language");

// Callers may keep the pointer, so every word handed out stays put.
const char* interned(const std::string& word)
{
    static std::mutex mutex;
    static std::set<std::string> words;
    std::lock_guard<std::mutex> lock(mutex);
    // std::set nodes never move, and inserting a word already present returns the existing
    // element, so repeated reads hand out the same pointer.
    return words.insert(word).first->c_str();
}

} // namespace

const char* GetLanguage()
{
    return interned(
        Base::CSingleton<VnLocalConfig>::Instance().GetString(kKey, QStringLiteral("chinese")).toStdString());
}

void SetLanguage(const char* language)
{
    VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
    // A null argument is stored as an empty string; the file is saved at once, not at the next
    // SaveJsonFile.
    config.SetValue(kKey, QString::fromUtf8(language ? language : ""));
    config.SaveJsonFile();
}

} // namespace vn
