#pragma once
// Settings module: string settings addressed by application, section and key, kept in the
// settings store under "SOFTWARE\<application>\<section>". Failures raise platform::VbError.
#include <QString>
#include <cstdint>

namespace MRegistry {

constexpr int32_t kErrorBase = static_cast<int32_t>(0x80040000u);
constexpr int32_t kErrAppNameEmpty = kErrorBase + 1000;
constexpr int32_t kErrSectionEmpty = kErrorBase + 1001;
constexpr int32_t kErrKeyEmpty = kErrorBase + 1002;
constexpr int32_t kErrSystem = kErrorBase + 2000;  // + the store's code or the value's type

// Creates the key path when missing and writes Setting as the value Key.
void SaveRegString(const QString& AppName, const QString& Section, const QString& Key, const QString& Setting);
// The stored text, or Default when the key path or the value does not exist.
QString GetRegString(const QString& AppName, const QString& Section, const QString& Key, const QString& Default);

}  // namespace MRegistry
