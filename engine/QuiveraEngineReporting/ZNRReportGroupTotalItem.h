#pragma once
// A total of a report group: an operation ("sum", "count", "average",
// "minimum", "maximum") over the values of a merge token (its key path in
// each record); a total made from a token alone is a sum. Missing values take no
// part (they are not counted and do not pull an average down); values that
// are no numbers take part only in count, minimum and maximum. Sums and
// averages are decimal numbers, worked out in decimal arithmetic: a float
// value counts as its shortest text (0.1 as 0.1), so sums of money are exact.
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "foundation/decimal/Decimal.h"
#include "foundation/runtime/Object.h"

#include <string>

namespace ns {
template <class T>
class ClassBuilder;
}

class NS_EXPORT ZNRReportGroupTotalItem : public ns::Object {
    NS_OBJECT(ZNRReportGroupTotalItem, ns::Object)
    static void describeClass(ns::ClassBuilder<ZNRReportGroupTotalItem>& b);

    static const std::vector<std::string>& operations();
    // Raises NSInvalidArgumentException for an operation not in `operations()`.
    // The token's key path is the one totalled; `entityName` names the
    // records' entity in a plain token made for the key path.
    static ns::Ref<ZNRReportGroupTotalItem> totalItem(std::string operation, std::string keyPath,
                                                      std::string entityName = {});
    static ns::Ref<ZNRReportGroupTotalItem> totalItemWithMergeToken(std::string operation, ZNRMergeToken* token);
    // A sum of the token's values (raises NSInvalidArgumentException for nil).
    static ns::Ref<ZNRReportGroupTotalItem> reportGroupTotalItemWithMergeToken(ZNRMergeToken* token);

    const std::string& operation() const { return operation_; }
    ZNRMergeToken* mergeToken() const { return mergeToken_.get(); }
    const std::string& keyPath() const { return mergeToken_->keyPath(); }

    // A total's values over a run's records, each read once: which records
    // have a value, the values themselves only for a minimum or maximum, and
    // for a sum or an average each number's decimal value, so that adding up
    // boxes and converts nothing.
    struct NS_EXPORT Column {
        std::vector<bool> present;
        std::vector<ns::Ref<ns::Object>> values; // empty unless the operation keeps extremes
        std::vector<ns::Decimal> numbers;         // empty unless the operation adds up
        std::vector<bool> isNumber;
    };
    Column columnOfRecords(const std::vector<ns::Ref<ns::Object>>& records) const;

    // A running total: reset, then fed records; `value` is nil for an average
    // or extreme of nothing, 0 for a sum or count of nothing.
    class NS_EXPORT Accumulator {
    public:
        explicit Accumulator(const ZNRReportGroupTotalItem* item) : item_(item) {}
        void reset();
        void add(ns::Object* record);
        // Record `index` of a column of this item's values.
        void add(const Column& column, std::size_t index);
        ns::Ref<ns::Object> value() const;

    private:
        // `value` is needed only for a minimum or maximum.
        void addValue(ns::Object* value, const ns::Decimal* number);

        const ZNRReportGroupTotalItem* item_;
        ns::Decimal sum_;
        std::size_t numbers_ = 0;
        std::size_t count_ = 0;
        ns::Ref<ns::Object> minimum_;
        ns::Ref<ns::Object> maximum_;
    };
    // The total over all of `records`.
    ns::Ref<ns::Object> totalOfRecords(const std::vector<ns::Ref<ns::Object>>& records) const;
    // The total over the column's records [begin, end).
    ns::Ref<ns::Object> totalOfColumn(const Column& column, std::size_t begin, std::size_t end) const;

    bool isEqual(const ns::Object* other) const override;

protected:
    ZNRReportGroupTotalItem() = default;

private:
    enum class Operation { sum, count, average, minimum, maximum };
    bool addsUp() const { return kind_ == Operation::sum || kind_ == Operation::average; }
    bool keepsExtremes() const { return kind_ == Operation::minimum || kind_ == Operation::maximum; }

    std::string operation_;
    Operation kind_ = Operation::sum;
    ns::Ref<ZNRMergeToken> mergeToken_;
};
