/*
 * Turns SQLite's C handles into values that release themselves and report failure through Result
 * and Status. Database::query takes the full path: prepare one statement, bind the parameters in
 * order, step to the end, and copy each row out of SQLite's memory. Rows share their statement's
 * list of column names, so they stay readable after the statement is gone. Moving a Database or
 * Statement leaves a null handle behind, so one handle is not released twice.
 */
#include "engine/storage/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <utility>

namespace engine {

namespace {

// SQLite keeps the message of the latest call on the connection, so build the error before making
// another call on it.
Error dbError(sqlite3* db, std::string_view what) {
  return Error{std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database")};
}

SqlValue columnValue(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(s, i);
    case SQLITE_NULL:
      return nullptr;
    default: {
      // Text, and blobs read as their bytes.
      const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
      // Asked for after the pointer, so that the count matches the bytes at p. An empty blob gives
      // a null pointer and a count of 0; passing the length keeps embedded NULs.
      int n = sqlite3_column_bytes(s, i);
      return std::string(p ? p : "", static_cast<std::size_t>(n));
    }
  }
}

}  // namespace

std::string sqlText(const SqlValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    // SQLite's own rendering, so 91.0 reads as "91.0" just as a query would show it.
    char* s = sqlite3_mprintf("%!.15g", *d);
    // The formatter returns null when memory runs out, which reads as "" here; sqlite3_free
    // accepts null.
    std::string out = s ? s : "";
    sqlite3_free(s);
    return out;
  }
  if (auto* t = std::get_if<std::string>(&v)) return *t;
  return "";
}

// The pointer leads into this row's `values`, so it lasts only while the row lives and that vector
// is unchanged.
const SqlValue* SqlRow::find(std::string_view column) const {
  if (!columns) return nullptr;
  for (std::size_t i = 0; i < columns->size() && i < values.size(); ++i)
    if ((*columns)[i] == column) return &values[i];
  return nullptr;
}

// Takes ownership of `s`. The names are copied once and shared by every row; a statement without
// result columns gets an empty list.
Statement::Statement(sqlite3_stmt* s, sqlite3* db) : stmt_(s), db_(db) {
  auto cols = std::make_shared<std::vector<std::string>>();
  int n = sqlite3_column_count(s);
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(s, i);
    cols->push_back(name ? name : "");
  }
  columns_ = std::move(cols);
}

Statement::Statement(Statement&& o) noexcept
    : stmt_(std::exchange(o.stmt_, nullptr)), db_(o.db_), columns_(std::move(o.columns_)) {}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    // The statement held so far is finalised first; on a null handle this does nothing.
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(o.stmt_, nullptr);
    db_ = o.db_;
    columns_ = std::move(o.columns_);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Status Statement::bind(int index, const SqlValue& value) {
  if (!stmt_) return Error{"statement is finished"};
  // Stays an error if no branch below matches. SQLITE_TRANSIENT makes SQLite copy the text, so
  // `value` need not outlive the call.
  int rc = SQLITE_MISUSE;
  if (std::holds_alternative<std::nullptr_t>(value))
    rc = sqlite3_bind_null(stmt_, index);
  else if (auto* i = std::get_if<std::int64_t>(&value))
    rc = sqlite3_bind_int64(stmt_, index, *i);
  else if (auto* d = std::get_if<double>(&value))
    rc = sqlite3_bind_double(stmt_, index, *d);
  else if (auto* t = std::get_if<std::string>(&value))
    rc = sqlite3_bind_text64(stmt_, index, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) return dbError(db_, "bind parameter " + std::to_string(index));
  return {};
}

// An INSERT does its work in the first call and gives the empty optional at once. Each value is
// copied, because SQLite may reuse its column memory on the next step.
Result<std::optional<SqlRow>> Statement::step() {
  if (!stmt_) return Error{"statement is finished"};
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_DONE) return std::optional<SqlRow>();
  if (rc != SQLITE_ROW) return dbError(db_, "step");
  SqlRow row{columns_, {}};
  int n = sqlite3_column_count(stmt_);
  row.values.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) row.values.push_back(columnValue(stmt_, i));
  return std::optional<SqlRow>(std::move(row));
}

// Collects from the current position onwards; an error on the way drops the rows already gathered.
Result<std::vector<SqlRow>> Statement::all() {
  std::vector<SqlRow> rows;
  for (;;) {
    auto r = step();
    if (!r) return Error{r.error()};
    if (!*r) return rows;
    rows.push_back(std::move(**r));
  }
}

void Statement::reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
  // again then reads as NULL.
  sqlite3_clear_bindings(stmt_);
}

Result<Database> Database::open(const std::string& path) {
  // SQLite would make a new file with the umask's mode (0644); ours are private. An empty
  // file is an empty database, and its journals take its mode.
  int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A failure is not reported here: an existing file fails with EEXIST and keeps its mode, and
  // sqlite3_open_v2 then opens it.
  if (made >= 0) ::close(made);
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still hands back a connection, which holds the message and must be
    // closed, in that order.
    Error e = dbError(db, "cannot open database " + path);
    sqlite3_close(db);
    return e;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  return Database(db);
}

Database::Database(Database&& o) noexcept : db_(std::exchange(o.db_, nullptr)) {}

Database& Database::operator=(Database&& o) noexcept {
  if (this != &o) {
    close();
    db_ = std::exchange(o.db_, nullptr);
  }
  return *this;
}

Database::~Database() {
  close();
}

void Database::close() {
  // close_v2 defers the close until statements still alive are finalised.
  if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
}

Status Database::exec(std::string_view sql) {
  if (!db_) return Error{"database is closed"};
  // sqlite3_exec needs a terminating NUL, which a string_view does not promise. If a later
  // statement fails, earlier ones keep their effect unless the text opened a transaction.
  std::string text(sql);
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    std::string m = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    return Error{"sql: " + m};
  }
  return {};
}

Result<Statement> Database::prepare(std::string_view sql) {
  if (!db_) return Error{"database is closed"};
  sqlite3_stmt* s = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s, &tail);
  if (rc != SQLITE_OK) return dbError(db_, "prepare");
  // Blank text or a lone comment prepares without error but yields a null statement.
  if (!s) return Error{"prepare: no statement in the SQL text"};
  // Wrapped before the tail is checked, so that the refusal below finalises it. "SELECT 1;\n"
  // passes; "SELECT 1; SELECT 2" stops at the second S, and a trailing comment is refused too.
  Statement st(s, db_);
  // One statement only: trailing text other than blanks and a ';' is refused.
  for (const char* p = tail; p && p < sql.data() + sql.size(); ++p)
    if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';')
      return Error{"prepare: more than one statement"};
  return st;
}

Result<std::vector<SqlRow>> Database::query(std::string_view sql,
                                            const std::vector<SqlValue>& params) {
  auto st = prepare(sql);
  if (!st) return Error{st.error()};
  // Counts must agree, since SQLite would silently read an unbound parameter as NULL.
  int expected = sqlite3_bind_parameter_count(st->stmt_);
  if (expected != static_cast<int>(params.size()))
    return Error{"query: " + std::to_string(expected) + " parameters, " +
                 std::to_string(params.size()) + " values"};
  for (std::size_t i = 0; i < params.size(); ++i)
    if (auto s = st->bind(static_cast<int>(i) + 1, params[i]); !s) return Error{s.error()};
  return st->all();
}

std::int64_t Database::lastInsertRowId() const {
  return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

// Counts the rows of the latest INSERT, UPDATE or DELETE on this connection; a closed database
// gives 0.
int Database::changes() const {
  return db_ ? sqlite3_changes(db_) : 0;
}

}  // namespace engine
