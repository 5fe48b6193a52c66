#pragma once

namespace vn {

// The interface language word, "chinese" unless the configuration names
// another ("english"). The text stays valid for the life of the process.
const char* GetLanguage();
// Keeps the word in the configuration file for later reads and the next start.
void SetLanguage(const char* language);

} // namespace vn
