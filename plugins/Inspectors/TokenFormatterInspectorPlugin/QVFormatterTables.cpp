/*
 * Reads a plist of named tables from the bundle and hands each new one to a formatter class
 * through the two function pointers it is given. Existing names are gathered first, then the
 * entries are checked and entered in file order.
 */
#include "QVFormatterTables.h"

#include "QVTokenFormatterInspectorPlugin.h"

#include "QVKFoundation/formatters/KLTDictionaryBasedFormatter.h"
#include "foundation/plist/PropertyListFiles.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"
#include "foundation/text/String.h"

#include <set>
#include <string>

using namespace ns;

void QVRegisterBundleFormatterTables(std::string_view name, Ref<Array> (*names)(), void (*enter)(Dictionary*)) {
    const std::string path = QVTokenFormatterResourcePath(name, "plist");
    // No path means nothing to register, and this case is not logged.
    if (path.empty()) return;
    Ref<Array> tables;
    try {
        tables = dynamicCast<Array>(propertyListWithContentsOfFile(path));
    } catch (const Exception& e) {
        Log("Skipping formatter tables %@: %@", path, e.reason());
        return;
    }
    if (!tables) {
        Log("Skipping formatter tables %@: not a list of tables", path);
        return;
    }
    std::set<std::string> known;
    Ref<Array> registered = names();
    for (std::size_t i = 0; registered && i < registered->count(); ++i)
        if (auto* text = dynamicCast<String>(registered->objectAtIndex(i))) known.insert(text->string());
    for (std::size_t i = 0; i < tables->count(); ++i) {
        auto* table = dynamicCast<Dictionary>(tables->objectAtIndex(i));
        // A non-dictionary entry leaves the name null, so the test below stops before it touches
        // the table.
        auto* tableName = table ? dynamicCast<String>(table->objectForKey(KLTDictionaryBasedFormatterNameKey)) : nullptr;
        if (!tableName || tableName->string().empty() ||
            !dynamicCast<Dictionary>(table->objectForKey(KLTDictionaryBasedFormatterValuesKey))) {
            Log("Skipping entry %@ of formatter tables %@: not a named table of values", i, path);
            continue;
        }
        // The insert succeeds only for a new name, so of two entries sharing a name in one file
        // the first is entered.
        if (known.insert(tableName->string()).second) enter(table);
    }
}
