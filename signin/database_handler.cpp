#include "signin/database_handler.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "shell/app.h"

namespace signin {

namespace {

// "Read as a number": the leading number of the text, as a string-to-number conversion
// would give it. Text that starts with no number counts as not 0, so its row is listed.
bool telCodeIsZero(const engine::SqlValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i == 0;
  if (const auto* d = std::get_if<double>(&v)) return *d == 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    const char* begin = s->c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end != begin && value == 0;
  }
  return false;  // NULL
}

std::string textOf(const engine::SqlRow& row, const char* column) {
  const engine::SqlValue* v = row.find(column);
  return v ? engine::sqlText(*v) : std::string();
}

}  // namespace

DatabaseHandler::DatabaseHandler(shell::App& app) : folders_(app.folders()) {}

void DatabaseHandler::init() {
  if (isOpen()) return;
  // "Can be opened for reading" decides, so an unreadable copy is replaced.
  if (!folders_.read(kFileName, engine::BaseDir::Documents)) {
    auto data = folders_.read(kFileName, engine::BaseDir::Resource);
    if (!data) {
      engine::logLine("country database: " + data.error());
      return;
    }
    if (auto written = folders_.write(kFileName, engine::BaseDir::Documents, *data); !written) {
      engine::logLine("country database: " + written.error());
      return;
    }
  }
  auto path = folders_.resolve(kFileName, engine::BaseDir::Documents);
  if (!path) {
    engine::logLine("country database: " + path.error());
    return;
  }
  auto opened = engine::Database::open(*path);
  if (!opened) {
    engine::logLine("country database: " + opened.error());
    return;
  }
  countryListDB_.emplace(std::move(*opened));
}

void DatabaseHandler::closeDb() {
  if (!countryListDB_) return;
  countryListDB_->close();
  countryListDB_.reset();
}

std::vector<CountryCode> DatabaseHandler::getCountryCodesList() {
  std::vector<CountryCode> list;
  if (!isOpen()) {
    engine::logLine("country database: the list was asked for while the database is closed");
    return list;
  }
  auto rows = countryListDB_->query("select * from CountriesList");
  if (!rows) {
    engine::logLine("country database: " + rows.error());
    return list;
  }
  for (const engine::SqlRow& row : *rows) {
    const engine::SqlValue* tel = row.find("TelCode");
    if (!tel || telCodeIsZero(*tel)) continue;
    list.push_back({textOf(row, "country"), "+" + engine::sqlText(*tel), textOf(row, "code")});
  }
  return list;
}

}  // namespace signin
