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

// Copies the Rentals model fixture to `model` (a path ending in
// "Rentals.eomodeld") and writes the database its connection names,
// Rentals.sqlite, beside it, as a person's model on disk has it.
inline bool copyRentalsModel(const std::filesystem::path& model, std::string* error) {
    std::filesystem::create_directories(model.parent_path());
    std::error_code copied;
    std::filesystem::copy("fixtures/eomodel/Rentals.eomodeld", model, std::filesystem::copy_options::recursive,
                          copied);
    if (copied) {
        *error = "cannot copy the model: " + copied.message();
        return false;
    }
    return writeDatabase(model.parent_path() / "Rentals.sqlite", "fixtures/eomodel/Rentals.sql", error);
}

} // namespace sqlite_fixture
