// Filtering an array by messages its elements answer: every message must
// answer non-zero, the first zero answer rejects without asking further,
// and the order is kept.
#include "QVKFoundation/Array+KLTArrayFilter.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Number.h"
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;

namespace {

// Answers a flag, a count and maybe an object, and remembers what it was asked.
class FilterProbe : public Object {
    // The answers have three different types, bool, int and object, because the filter has to
    // recognise zero in each of them.
    NS_OBJECT(FilterProbe, Object)
public:
    // The filter finds these by selector name, so an answer left out here could not be asked for,
    // however public the method is.
    static void describeClass(ClassBuilder<FilterProbe>& b) { NS_METHODS(b, flag, count, label); }
    // The constructor is protected and takes nothing, so the probe is made first and its fields
    // are filled in afterwards.
    static Ref<FilterProbe> with(std::string name, bool flag, int count, bool labelled) {
        Ref<FilterProbe> probe = make<FilterProbe>();
        probe->name = std::move(name);
        probe->flag_ = flag;
        probe->count_ = count;
        probe->labelled_ = labelled;
        return probe;
    }
    bool flag() {
        // Noted before answering, so a message that answers zero is recorded too.
        asked.emplace_back("flag");
        return flag_;
    }
    int count() {
        asked.emplace_back("count");
        return count_;
    }
    Ref<String> label() {
        asked.emplace_back("label");
        // A null object is the zero answer for a message that returns an object.
        return labelled_ ? String::with(name) : nullptr;
    }
    std::string name;
    std::vector<std::string> asked;

protected:
    FilterProbe() = default;

private:
    bool flag_ = false, labelled_ = false;
    int count_ = 0;
};

NS_DEFINE_CLASS(FilterProbe)

std::vector<std::string> probeNames(const Array* array) {
    std::vector<std::string> result;
    // The cast result is used unchecked, so this helper is for arrays that hold nothing but
    // probes.
    for (std::size_t i = 0; i < array->count(); ++i) result.push_back(dynamicCast<FilterProbe>(array->objectAtIndex(i))->name);
    return result;
}

} // namespace

TEST(KLTArrayFilter, KeepsInOrderTheElementsEveryMessagePasses) {
    // Three probes each fail a single message: b answers false to flag, c has count 0 and d has no
    // label. The -1 of d shows that a negative count still passes, and a and e pass all three.
    std::vector<Ref<FilterProbe>> probes = {FilterProbe::with("a", true, 2, true), FilterProbe::with("b", false, 1, true),
                                            FilterProbe::with("c", true, 0, true), FilterProbe::with("d", true, -1, false),
                                            FilterProbe::with("e", true, 5, true)};
    Ref<Array> array = Array::with(probes);
    // In the first case an empty selector list keeps no elements at all, rather than keeping them
    // all. The last two cases ask the same messages in opposite orders and must keep the same
    // elements.
    struct Case {
        std::vector<SEL> selectors;
        std::vector<std::string> kept;
    } cases[] = {
        {{}, {}},
        {{"flag"}, {"a", "c", "d", "e"}},
        {{"count"}, {"a", "b", "d", "e"}},
        {{"label"}, {"a", "b", "c", "e"}},
        {{"flag", "count", "label"}, {"a", "e"}},
        {{"label", "count", "flag"}, {"a", "e"}},
    };
    for (const Case& c : cases) {
        Ref<Array> kept = KLTArrayByFilteringUsingSelectorsCount(array.get(), c.selectors.data(), c.selectors.size());
        EXPECT_EQ(probeNames(kept.get()), c.kept) << c.selectors.size() << " selectors";
        // The result is a new array, never the one passed in.
        EXPECT_NE(kept.get(), array.get());
    }
    EXPECT_EQ(probeNames(KLTArrayByFilteringUsingSelectors(array.get(), {"flag", "label"}).get()),
              (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(probeNames(KLTArrayByFilteringUsingSelector(array.get(), "flag").get()),
              (std::vector<std::string>{"a", "c", "d", "e"}));
    // A null array gives an empty array and not null, so the caller can use the result directly.
    EXPECT_EQ(KLTArrayByFilteringUsingSelector(nullptr, "flag")->count(), 0u);
    // By selector, as other code reaches it.
    auto bySelector = dynamicCast<Array>(array->performSelector("arrayByFilteringUsingSelector:", String::with("count")));
    ASSERT_TRUE(bySelector);
    EXPECT_EQ(probeNames(bySelector.get()), (std::vector<std::string>{"a", "b", "d", "e"}));
}

TEST(KLTArrayFilter, TheFirstZeroAnswerRejectsWithoutAskingTheRest) {
    // The rejected probe would pass count and label; its flag alone is false, so stopping early is
    // visible in what it was asked.
    Ref<FilterProbe> rejected = FilterProbe::with("r", false, 3, true), kept = FilterProbe::with("k", true, 3, true);
    Ref<Array> kept2 = KLTArrayByFilteringUsingSelectors(Array::with(std::vector<Ref<FilterProbe>>{rejected, kept}).get(),
                                                         {"flag", "count", "label"});
    EXPECT_EQ(probeNames(kept2.get()), std::vector<std::string>{"k"});
    EXPECT_EQ(rejected->asked, std::vector<std::string>{"flag"});
    // A kept element is asked each message once, in the order of the list.
    EXPECT_EQ(kept->asked, (std::vector<std::string>{"flag", "count", "label"}));
}
