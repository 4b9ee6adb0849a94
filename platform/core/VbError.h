#pragma once
// A raised error with a number and a description, as the programs' handlers expect to catch.
#include <QString>
#include <stdexcept>
#include <cstdint>

namespace platform {

class VbError : public std::runtime_error {
public:
  VbError(int32_t number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int32_t number() const { return number_; }
  const QString& description() const { return description_; }

private:
  int32_t number_;
  QString description_;
};

}  // namespace platform
