/*
 * Stores records by column and hands out light records that hold only a row number and a shared
 * pointer to the columns. tableOfDictionaries collects the keys in a first pass and fills rows
 * through addRecord in a second; tableWithKeys starts an empty table for callers that add rows
 * themselves. Reads go from a record to its column by key, one value at a time or, through
 * columnOfValues, for a whole list. Rows are only appended, so a record's row number stays valid.
 */
#include "QuiveraEngineReporting/ZNRRecordTable.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"
#include "foundation/values/Null.h"
#include "foundation/values/Number.h"

#include <algorithm>

NS_DEFINE_CLASS(ZNRRecordTable)
NS_DEFINE_CLASS(ZNRTableRecord)

class ZNRRecordTable::Columns {
public:
    // Holds one entry per row, in either doubles or objects but not both. The change from doubles
    // to objects happens once and is not undone.
    struct Column {
        std::string key;
        // Whether every value so far was a plain floating-point number, kept
        // unboxed in `doubles`; else every value is in `objects`.
        bool unboxed = true;
        std::vector<double> doubles;
        std::vector<ns::Ref<ns::Object>> objects;
        // The column's texts, each kept once, by its own characters.
        std::unordered_map<std::string_view, ns::Ref<ns::String>> texts;
    };
    std::vector<Column> columns;

    // A linear scan that answers columns.size() for an unknown key, so callers must test for that
    // before using the result as an index.
    std::size_t columnOfKey(std::string_view key) const {
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].key == key) return c;
        return columns.size();
    }

    // Does no range check: c and row must exist. An unboxed number is boxed on each call, so
    // callers should compare such values by value, not by pointer.
    ns::Ref<ns::Object> value(std::size_t c, std::size_t row) const {
        const Column& column = columns[c];
        if (column.unboxed) return ns::Number::withDouble(column.doubles[row]);
        return column.objects[row];
    }

    void add(std::size_t c, ns::Object* value) {
        Column& column = columns[c];
        // The exact class is tested, so an instance of a subclass is kept as the object it is.
        // Numbers of another kind, such as integers, also go to objects, which preserves their
        // kind.
        auto* number = value && value->isa() == ns::Number::classObject() ? static_cast<ns::Number*>(value) : nullptr;
        if (column.unboxed && number && number->kind() == ns::Number::Kind::Double) {
            column.doubles.push_back(number->doubleValue());
            return;
        }
        // Nil counts as no double too. After 1.5 and 2.5, adding nil boxes both numbers into
        // objects and then appends nil, so rows 0, 1 and 2 still line up.
        if (column.unboxed) {
            // A value no double: the column keeps objects from now on.
            column.unboxed = false;
            column.objects.reserve(column.doubles.capacity());
            for (double kept : column.doubles)
                column.objects.push_back(ns::Number::withDouble(kept));
            column.doubles = {};
        }
        if (value && value->isa() == ns::String::classObject()) {
            auto* text = static_cast<ns::String*>(value);
            // The map's key is a view into the characters of the very string its value holds, so
            // the entry keeps its own key alive. A later equal text is replaced by that first
            // string.
            auto kept = column.texts.find(text->string());
            if (kept == column.texts.end())
                kept = column.texts.emplace(text->string(), ns::Ref<ns::String>(text)).first;
            column.objects.emplace_back(kept->second);
            return;
        }
        column.objects.emplace_back(value);
    }
};

void ZNRRecordTable::describeClass(ns::ClassBuilder<ZNRRecordTable>& b) { NS_METHODS(b, keys, count); }

ns::Ref<ZNRRecordTable> ZNRRecordTable::tableWithKeys(std::vector<std::string> keys) {
    auto table = ns::make<ZNRRecordTable>();
    table->columns_ = std::make_shared<Columns>();
    // The key is copied here because the vector itself is moved into keys_ afterwards.
    for (auto& key : keys)
        table->columns_->columns.emplace_back().key = key;
    table->keys_ = std::move(keys);
    return table;
}

ns::Ref<ZNRRecordTable> ZNRRecordTable::tableOfDictionaries(const std::vector<ns::Ref<ns::Object>>& records) {
    if (records.empty()) return nullptr;
    std::vector<std::string> keys;
    std::unordered_map<std::string_view, std::size_t> columnOfKey;
    for (const auto& record : records) {
        // A nil record gets a nil class, matches neither dictionary class and so rejects the whole
        // list.
        ns::Class* cls = record ? record->isa() : nullptr;
        // A subclass may answer its keys otherwise than by its entries.
        if (cls != ns::Dictionary::classObject() && cls != ns::MutableDictionary::classObject()) return nullptr;
        for (const auto& entry : *static_cast<ns::Dictionary*>(record.get())) {
            auto* text = ns::dynamicCast<ns::String>(entry.first.get());
            if (!text) return nullptr;
            const std::string& key = text->string();
            // The number of keys so far becomes a new key's column, and push_back then makes that
            // true. The views point into the records' own key strings, which the caller's list
            // keeps alive during the call.
            if (columnOfKey.try_emplace(key, keys.size()).second) keys.push_back(key);
        }
    }
    auto table = tableWithKeys(keys);
    table->records_.reserve(records.size());
    std::vector<ns::Object*> values(keys.size());
    for (const auto& record : records) {
        // Without this reset, a key missing from this record would take the previous record's
        // value.
        std::fill(values.begin(), values.end(), nullptr);
        // Guesses the column of the next key to avoid a hash lookup. With keys a, b, c and a
        // record listing b then c, b misses at place 0 and is looked up as column 1; place becomes
        // 2, where c matches directly.
        std::size_t place = 0;
        for (const auto& [key, value] : *static_cast<ns::Dictionary*>(record.get())) {
            const std::string& text = static_cast<ns::String*>(key.get())->string();
            // Records of one shape list their keys in the same order: the
            // next column is most often the key's.
            std::size_t c = place < keys.size() && keys[place] == text ? place : columnOfKey.find(text)->second;
            values[c] = value.get();
            place = c + 1;
        }
        table->addRecord(values);
    }
    return table;
}

ZNRTableRecord* ZNRRecordTable::addRecord(const std::vector<ns::Object*>& values) {
    // Every column receives exactly one entry, nil where values is too short, so that one row
    // number fits all columns. Values beyond the last column are ignored.
    for (std::size_t c = 0; c < columns_->columns.size(); ++c)
        columns_->add(c, c < values.size() ? values[c] : nullptr);
    auto record = ns::make<ZNRTableRecord>();
    record->columns_ = columns_;
    // Taken before the push, so the first record gets row 0, the index its values just received.
    record->row_ = records_.size();
    records_.push_back(record);
    return record.get();
}

void ZNRTableRecord::describeClass(ns::ClassBuilder<ZNRTableRecord>& b) { NS_METHODS(b, dictionary); }

ns::Ref<ns::Object> ZNRTableRecord::valueForKey(std::string_view key) {
    if (key.starts_with("@")) return dictionary()->valueForKey(key);
    std::size_t c = columns_->columnOfKey(key);
    return c < columns_->columns.size() ? columns_->value(c, row_) : nullptr;
}

bool ZNRTableRecord::columnOfValues(const std::vector<ns::Ref<ns::Object>>& records, std::string_view key,
                                    std::vector<ns::Ref<ns::Object>>& values) {
    if (records.empty() || records.front()->isa() != classObject()) return false;
    // Sharing the same column set is what marks records as belonging to one table; the first
    // record sets the one to match.
    const auto& columns = static_cast<const ZNRTableRecord*>(records.front().get())->columns_;
    std::size_t c = columns->columnOfKey(key);
    if (c == columns->columns.size()) return false;
    // One pass: sorted records lie all over memory, and each is visited once
    // both to check it is the table's and to read its row.
    std::vector<ns::Ref<ns::Object>> read(records.size());
    // Results gather in a local vector, so a foreign record found halfway leaves the caller's
    // values as they were.
    for (std::size_t i = 0; i < records.size(); ++i) {
        ns::Object* record = records[i].get();
        if (record->isa() != classObject() || static_cast<const ZNRTableRecord*>(record)->columns_ != columns)
            return false;
        read[i] = columns->value(c, static_cast<const ZNRTableRecord*>(record)->row_);
        // A report reads null as no value.
        if (read[i] && read[i]->isa() == ns::Null::classObject()) read[i] = nullptr;
    }
    values = std::move(read);
    return true;
}

ns::Ref<ns::Dictionary> ZNRTableRecord::dictionary() const {
    auto values = ns::make<ns::MutableDictionary>();
    // Keys without a value are left out, while a Null object stays in, unlike in columnOfValues.
    for (std::size_t c = 0; c < columns_->columns.size(); ++c)
        if (auto value = columns_->value(c, row_))
            values->setObjectForKey(value.get(), columns_->columns[c].key);
    return values;
}

std::string ZNRTableRecord::description() const { return dictionary()->description(); }
