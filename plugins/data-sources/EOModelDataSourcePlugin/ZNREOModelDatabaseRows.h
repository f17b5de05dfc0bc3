#pragma once
// The rows of a database model's entity, read from the database its
// connection dictionary names. A model describes tables; the rows live in
// the database, so a report on a model from disk prints what that database
// holds now. Only a SQLite database file can be reached from here
// ("jdbc:sqlite:<file>", a relative file found beside the model folder);
// other databases give no rows and a reason.
#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/Object.h"

#include <string>
#include <vector>

struct ZNREOModelDatabaseRows {
    std::vector<ns::Ref<ns::Object>> rows;
    // Why no rows could be read; empty when the table was read (even empty).
    std::string reason;
};

// The database file the model's connection dictionary names, resolved
// against the folder holding the model folder; empty when it names none
// this system can read.
NS_EXPORT std::string ZNREOModelDatabasePath(KLTModel* model, const std::string& modelFolderPath);

// One dictionary per row of the entity's table, keyed by attribute name,
// with the stored attributes of the entity and of the entities it inherits
// from that name a column, and the flattened ones a to-one relationship
// away (read through a join); in primary-key order.
NS_EXPORT ZNREOModelDatabaseRows ZNREOModelReadDatabaseRows(KLTModel* model, const std::string& modelFolderPath,
                                                            const std::string& entityName);
