#pragma once
// `DatabaseHandler`: the country database behind the sign-in page's country list. The file
// "country_list.db" ships among the resources and is copied into the documents folder the
// first time; the copy is kept from then on, even when a newer one ships.
//
//   DatabaseHandler& db = app.module<DatabaseHandler>();
//   db.init();                                  // copy once, then open
//   std::vector<CountryCode> list = db.getCountryCodesList();
//   db.closeDb();                               // a second call does nothing

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/database.h"
#include "engine/storage/folders.h"

namespace shell {
class App;
}

namespace signin {

// One entry of the country-code list.
struct CountryCode {
  std::string name;       // "India"
  std::string code;       // "+91"
  std::string shortName;  // "IN"
  bool operator==(const CountryCode&) const = default;
};

class DatabaseHandler {
 public:
  static constexpr const char* kFileName = "country_list.db";

  explicit DatabaseHandler(shell::App& app);
  explicit DatabaseHandler(engine::Folders& folders) : folders_(folders) {}
  DatabaseHandler(const DatabaseHandler&) = delete;
  DatabaseHandler& operator=(const DatabaseHandler&) = delete;

  // Copies the resource file into the documents folder when no copy can be read there, then
  // opens the copy. Failures are logged; the list is then empty.
  void init();
  void closeDb();
  bool isOpen() const { return countryListDB_ && countryListDB_->isOpen(); }

  // Every row of CountriesList in stored order, less those whose TelCode is 0.
  std::vector<CountryCode> getCountryCodesList();

 private:
  engine::Folders& folders_;
  std::optional<engine::Database> countryListDB_;
};

}  // namespace signin
