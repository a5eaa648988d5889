#pragma once
// `DatabaseHandler`: the country database the sign-in page's country list reads. Until the
// sign-in issue brings the real one, a stand-in with its interface: init copies
// "country_list.db" from the resource folder into the documents folder (once) and opens
// it; closeDb closes it. Calls are noted.

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/database.h"

namespace shell {

class App;

class DatabaseHandler {
 public:
  static constexpr const char* kFileName = "country_list.db";

  explicit DatabaseHandler(App& app) : app_(app) {}

  void init();
  void closeDb();
  bool isOpen() const { return db_ && db_->isOpen(); }
  engine::Database* db() { return isOpen() ? &*db_ : nullptr; }
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  App& app_;
  std::optional<engine::Database> db_;
  std::vector<std::string> calls_;
};

}  // namespace shell
