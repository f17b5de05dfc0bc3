/*
 * Turns an entity of a model into one SELECT on the SQLite file named by the model's connection,
 * and returns the rows as dictionaries. ZNREOModelReadDatabaseRows resolves the file, has readPlan
 * choose the columns and joins, then opens the file, runs the query and converts each value. A
 * column's index in the plan is also its index in the result set, which is how a value finds its
 * attribute name again. A check that fails ends the read with no rows and a reason.
 */
#include "ZNREOModelDatabaseRows.h"

#include "QVKDataModeling/KLTEntity.h"
#include "QVKDataModeling/KLTJoin.h"

#include "foundation/runtime/Format.h"
#include "foundation/text/String.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr std::string_view sqliteURLPrefix = "jdbc:sqlite:";

// A name as SQL quotes it, so a column or table name is never read as SQL.
std::string quotedIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        // SQL escapes a quote inside a quoted name by doubling it, so a"b comes out as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A column read into a row: the attribute's name, the table's alias and the column.
struct ReadColumn {
    std::string attribute, table, column;
};

// What the query reads: the entity's table ("t0") and the tables of the
// to-one relationships its flattened attributes follow, joined on the
// relationships' joins (left joins: a row without a match keeps its place).
struct ReadPlan {
    std::vector<ReadColumn> columns;
    std::string joins;
};

// The table is an alias made in this code (t0, t1 and so on) and goes in unquoted; the column
// comes from the model and is quoted.
std::string qualified(const std::string& table, const std::string& column) {
    return table + "." + quotedIdentifier(column);
}

// The alias of the table `relationship` leads to, joined on first use; empty
// when the relationship is not one whose rows one join can reach.
std::string joinedTable(KLTEntity* entity, KLTRelationship* relationship, std::map<std::string, std::string>& aliases,
                        std::string& joins) {
    if (!relationship || relationship->isToMany() || relationship->isFlattened() || relationship->joins().empty())
        return {};
    // Keyed by relationship name, so studio.name and studio.city share one join and one alias.
    if (auto known = aliases.find(relationship->name()); known != aliases.end()) return known->second;
    KLTEntity* destination = relationship->destinationEntity();
    if (!destination || destination->externalName().empty()) return {};
    // t0 is the entity's own table, so the first joined table becomes t1 and the second t2.
    const std::string alias = "t" + std::to_string(aliases.size() + 1);
    std::string on;
    for (const auto& join : relationship->joins()) {
        KLTAttribute* source = entity->attributeNamed(join->sourceAttributeName());
        KLTAttribute* target = destination->attributeNamed(join->destinationAttributeName());
        // Giving up here leaves joins and aliases untouched, since both change only after every
        // column pair has resolved. The query therefore never holds half a join.
        if (!source || !target || source->columnName().empty() || target->columnName().empty()) return {};
        on += (on.empty() ? "" : " AND ") + qualified("t0", source->columnName()) + " = " +
              qualified(alias, target->columnName());
    }
    joins += " LEFT JOIN " + quotedIdentifier(destination->externalName()) + " AS " + alias + " ON " + on;
    aliases.emplace(relationship->name(), alias);
    return alias;
}

// The entity's stored attributes, then its parents' not already named; a
// flattened attribute one to-one relationship away ("studio.name") reads
// the column of the table joined for it. Longer paths are left out.
ReadPlan readPlan(KLTEntity* entity) {
    ReadPlan plan;
    std::set<std::string> named;
    std::map<std::string, std::string> aliases;
    // Bounded as the entity's own lookups are, should a parent chain loop.
    KLTEntity* each = entity;
    for (int steps = 0; each && steps < 256; ++steps, each = each->parentEntity()) {
        for (const auto& attribute : each->attributes()) {
            // The walk goes from the entity up through its parents, so the entity's own attribute
            // wins over a parent's of the same name. A name is recorded once a column is found for
            // it, so a skipped attribute leaves room for a parent's.
            if (named.count(attribute->name())) continue;
            if (attribute->isFlattened()) {
                const std::string path = attribute->definition();
                const std::size_t dot = path.find('.');
                // Exactly one dot passes: studio.name is followed, while name and
                // studio.owner.name are skipped.
                if (dot == std::string::npos || path.find('.', dot + 1) != std::string::npos) continue;
                // Looked up on the entity itself even for a parent's attribute, because the join
                // starts from t0.
                KLTRelationship* relationship = entity->relationshipNamed(path.substr(0, dot));
                const std::string table = joinedTable(entity, relationship, aliases, plan.joins);
                // A non-empty alias means joinedTable found both the relationship and its
                // destination, so neither is checked for null again.
                KLTAttribute* target =
                    table.empty() ? nullptr : relationship->destinationEntity()->attributeNamed(path.substr(dot + 1));
                if (!target || target->columnName().empty()) continue;
                named.insert(attribute->name());
                plan.columns.push_back({attribute->name(), table, target->columnName()});
                continue;
            }
            const std::string column = attribute->columnName();
            if (column.empty()) continue;
            named.insert(attribute->name());
            // Inherited attributes are read from t0 too, so the entity's own table has to hold its
            // parents' columns or preparing the query fails.
            plan.columns.push_back({attribute->name(), "t0", column});
        }
    }
    return plan;
}

ns::Ref<ns::Object> columnValue(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER: return ns::Number::withInt(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT: return ns::Number::withDouble(sqlite3_column_double(statement, index));
    case SQLITE_TEXT:
        // The explicit length keeps text whole even when it contains a zero byte.
        return ns::String::with(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                                            static_cast<std::size_t>(sqlite3_column_bytes(statement, index))));
    default: return nullptr; // null, and bytes no token prints
    }
}

struct CloseDatabase {
    void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

} // namespace

std::string ZNREOModelDatabasePath(KLTModel* model, const std::string& modelFolderPath) {
    ns::Dictionary* connection = model ? model->connectionDictionary().get() : nullptr;
    auto* url = connection ? ns::dynamicCast<ns::String>(connection->objectForKey("URL")) : nullptr;
    if (!url || !url->string().starts_with(sqliteURLPrefix)) return {};
    std::filesystem::path file(url->string().substr(sqliteURLPrefix.size()));
    if (file.empty() || file.string().starts_with(":")) return {}; // ":memory:" holds nothing to report on
    // For the model /work/Shop.eomodeld, jdbc:sqlite:data/shop.db gives /work/data/shop.db; an
    // absolute path skips this step.
    if (file.is_relative()) file = std::filesystem::path(modelFolderPath).parent_path() / file;
    return file.lexically_normal().string();
}

ZNREOModelDatabaseRows ZNREOModelReadDatabaseRows(KLTModel* model, const std::string& modelFolderPath,
                                                  const std::string& entityName) {
    KLTEntity* entity = model ? model->entityNamed(entityName) : nullptr;
    if (!entity) return {{}, ns::format("the model has no entity %@", entityName)};
    const std::string path = ZNREOModelDatabasePath(model, modelFolderPath);
    if (path.empty()) return {{}, "the model names no database file that can be read"};
    const ReadPlan plan = readPlan(entity);
    const std::vector<ReadColumn>& columns = plan.columns;
    if (columns.empty() || entity->externalName().empty())
        return {{}, ns::format("the entity %@ names no table and columns", entityName)};

    sqlite3* opened = nullptr;
    // In read-only mode a missing file is an error; SQLite does not create an empty database in
    // its place.
    const int openResult = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because SQLite can hand back a handle even when opening
    // fails, and that handle must be closed too.
    std::unique_ptr<sqlite3, CloseDatabase> database(opened);
    if (openResult != SQLITE_OK)
        return {{}, ns::format("cannot open the database %@: %@", path, opened ? sqlite3_errmsg(opened) : "no memory")};

    std::string query = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i)
        query += (i ? ", " : "") + qualified(columns[i].table, columns[i].column);
    // A finished query looks like SELECT t0."TITLE", t1."NAME" FROM "MOVIE" AS t0 LEFT JOIN
    // "STUDIO" AS t1 ON t0."STUDIO_ID" = t1."ID" ORDER BY t0."ID".
    query += " FROM " + quotedIdentifier(entity->externalName()) + " AS t0" + plan.joins;
    std::string order;
    for (const auto& key : entity->primaryKeyAttributes())
        if (!key->columnName().empty()) order += (order.empty() ? "" : ", ") + qualified("t0", key->columnName());
    // Without a primary-key column there is no ORDER BY, and the rows come in whatever order
    // SQLite yields.
    if (!order.empty()) query += " ORDER BY " + order;

    sqlite3_stmt* prepared = nullptr;
    const int prepareResult = sqlite3_prepare_v2(database.get(), query.c_str(), -1, &prepared, nullptr);
    // Declared after database and so destroyed before it: sqlite3_close refuses a connection that
    // still has unfinalized statements.
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(prepared);
    if (prepareResult != SQLITE_OK)
        return {{}, ns::format("cannot read the table %@ of %@: %@", entity->externalName(), path,
                               sqlite3_errmsg(database.get()))};

    ZNREOModelDatabaseRows result;
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        auto row = ns::make<ns::MutableDictionary>();
        // A NULL or a blob leaves its key out of the row, so readers must expect missing keys.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (ns::Ref<ns::Object> value = columnValue(statement.get(), static_cast<int>(i)))
                row->setObjectForKey(value.get(), columns[i].attribute);
        result.rows.push_back(row);
    }
    // An end other than SQLITE_DONE, such as a lock or a damaged file, drops the rows already
    // read, so part of a table is not taken for the whole.
    if (step != SQLITE_DONE) {
        result.rows.clear();
        result.reason = ns::format("reading the table %@ of %@ stopped: %@", entity->externalName(), path,
                                   sqlite3_errmsg(database.get()));
    }
    return result;
}
