#pragma once
// Many records of one shape held compactly: the keys once for all of them,
// each key's values in a column. A column of floating-point numbers keeps
// them unboxed; a text that repeats in a column is kept once. A record read
// from the table (`ZNRTableRecord`) answers its keys as a dictionary of its
// values would (nil for a key it lacks), so report groups, tokens and
// sorting read it as they read any record; a million records cost a few
// dozen bytes each instead of a dictionary and its boxed values.
#include "foundation/runtime/Object.h"
#include "foundation/values/Dictionary.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ns {
template <class T>
class ClassBuilder;
class String;
}

class ZNRTableRecord;

class NS_EXPORT ZNRRecordTable : public ns::Object {
    NS_OBJECT(ZNRRecordTable, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRRecordTable>& b);

    static ns::Ref<ZNRRecordTable> tableWithKeys(std::vector<std::string> keys);
    // The given records as a table, when every one is a plain dictionary
    // whose keys are texts: the keys in the order they first appear, nil
    // where a record lacks one. Nil when any record is something else (or
    // there are none).
    static ns::Ref<ZNRRecordTable> tableOfDictionaries(const std::vector<ns::Ref<ns::Object>>& records);

    const std::vector<std::string>& keys() const { return keys_; }
    std::size_t count() const { return records_.size(); }
    // Adds a record: values[k] is keys()[k]'s value, nil (or a missing
    // trailing value) for none. Answers the record.
    ZNRTableRecord* addRecord(const std::vector<ns::Object*>& values);
    const std::vector<ns::Ref<ns::Object>>& records() const { return records_; }

    // The values of the table's records, shared by the records (which may outlive the table).
    class Columns;

protected:
    ZNRRecordTable() = default;

private:
    std::vector<std::string> keys_;
    std::shared_ptr<Columns> columns_;
    std::vector<ns::Ref<ns::Object>> records_;
};

class NS_EXPORT ZNRTableRecord : public ns::Object {
    NS_OBJECT(ZNRTableRecord, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRTableRecord>& b);

    // The value under `key`; nil when the table has no such key or the record
    // no value. A key starting with "@" answers as the record's dictionary does.
    ns::Ref<ns::Object> valueForKey(std::string_view key) override;
    // Each record's value under `key`, read straight from the table's
    // column, when every record is one of the same table's and `key` one of
    // its keys (a plain key, no path); else false and `values` untouched.
    static bool columnOfValues(const std::vector<ns::Ref<ns::Object>>& records, std::string_view key,
                               std::vector<ns::Ref<ns::Object>>& values);
    // The record as a dictionary of its values (what a document saves).
    ns::Ref<ns::Dictionary> dictionary() const;
    std::string description() const override;

protected:
    ZNRTableRecord() = default;

private:
    friend class ZNRRecordTable;
    std::shared_ptr<const ZNRRecordTable::Columns> columns_;
    std::size_t row_ = 0;
};
