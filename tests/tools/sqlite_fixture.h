#pragma once
// A SQLite database file written from a fixture's SQL text, for the tests
// of a database model that reports on the rows of its database.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sqlite_fixture {

// Writes `database` anew from the statements in `sqlFile`; false with the
// reason in `error` when either cannot be done.
inline bool writeDatabase(const std::filesystem::path& database, const std::filesystem::path& sqlFile,
                          std::string* error) {
    std::ifstream in(sqlFile);
    if (!in) {
        *error = "cannot read " + sqlFile.string();
        return false;
    }
    std::stringstream sql;
    sql << in.rdbuf();
    std::filesystem::remove(database);
    sqlite3* db = nullptr;
    bool written = sqlite3_open(database.c_str(), &db) == SQLITE_OK;
    char* message = nullptr;
    if (written) written = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!written) *error = message ? message : (db ? sqlite3_errmsg(db) : "cannot open " + database.string());
    sqlite3_free(message);
    sqlite3_close(db);
    return written;
}

} // namespace sqlite_fixture
