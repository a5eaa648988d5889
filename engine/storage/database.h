#pragma once
// A small SQLite wrapper. Values reach SQL only as bound parameters: exec() runs fixed SQL
// text, and everything that comes from outside goes through prepare() and bind().
//
//   auto db = Database::open(path);
//   db->exec("CREATE TABLE IF NOT EXISTS t (k, v);");
//   db->query("INSERT INTO t (k, v) VALUES (?, ?)", {std::string("a'b"), std::int64_t{1}});
//   auto rows = db->query("SELECT v FROM t WHERE k = ?", {std::string("a'b")});
//   rows->at(0).find("v")  ->  SqlValue
//
// The database refuses a path that passes through a symbolic link (Folders' paths are
// canonical, so theirs never do), runs in SQLite's defensive mode and loads no extensions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// The value as text: integers in decimal, reals as SQLite prints them, NULL as "".
std::string sqlText(const SqlValue& v);

struct SqlRow {
  std::shared_ptr<const std::vector<std::string>> columns;
  std::vector<SqlValue> values;

  // The value of the first column of that name, or null when there is none.
  const SqlValue* find(std::string_view column) const;
};

class Statement {
 public:
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  ~Statement();

  // Parameters are numbered from 1, as in SQLite.
  Status bind(int index, const SqlValue& value);
  // The next row, or nothing when the statement is done.
  Result<std::optional<SqlRow>> step();
  Result<std::vector<SqlRow>> all();
  void reset();

 private:
  friend class Database;
  Statement(sqlite3_stmt* s, sqlite3* db);
  sqlite3_stmt* stmt_ = nullptr;
  sqlite3* db_ = nullptr;
  std::shared_ptr<const std::vector<std::string>> columns_;
};

class Database {
 public:
  // Opens or creates the file.
  static Result<Database> open(const std::string& path);

  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;
  ~Database();

  bool isOpen() const { return db_ != nullptr; }
  void close();

  // Fixed SQL text only (one or more statements, no parameters).
  Status exec(std::string_view sql);
  // One statement.
  Result<Statement> prepare(std::string_view sql);
  // prepare, bind each value in order, and collect every row.
  Result<std::vector<SqlRow>> query(std::string_view sql, const std::vector<SqlValue>& params = {});

  std::int64_t lastInsertRowId() const;
  int changes() const;

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

}  // namespace engine
