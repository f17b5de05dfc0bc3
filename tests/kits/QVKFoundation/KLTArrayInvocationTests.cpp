// One message sent to every element of an array through its invocation
// processor: the elements' own operations, in order, with their arguments;
// nothing for an empty array; a message the elements do not answer raises.
#include "QVKFoundation/Array+KLTInvocation.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Invocation.h"
#include "foundation/text/String.h"
#include "foundation/values/Number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;

namespace {

// Shared by all probes, which is how the order across elements can be checked. It lives for the
// whole process, so a test that reads it has to clear it first.
std::vector<std::string>& invocationLog() {
    static std::vector<std::string> log;
    return log;
}

// A flag and a label set by messages, each noting its receiver as it runs.
class InvocationProbe : public Object {
    NS_OBJECT(InvocationProbe, Object)
public:
    static void describeClass(ClassBuilder<InvocationProbe>& b) {
        // The two-part selector cannot be taken from the C++ method name, so it is registered by
        // hand.
        NS_METHODS(b, setPrintable, clear).method("setLabel:suffix:", &InvocationProbe::setLabelSuffix);
    }
    static Ref<InvocationProbe> named(std::string name) {
        Ref<InvocationProbe> probe = make<InvocationProbe>();
        probe->name = std::move(name);
        return probe;
    }
    void setPrintable(bool flag) {
        // Only this message is logged; clear and setLabel:suffix: leave the log as it is.
        invocationLog().push_back(name);
        printable = flag;
    }
    void clear() { label.clear(); }
    void setLabelSuffix(const std::string& text, const std::string& suffix) { label = text + suffix; }
    // The label starts as "x" so that a clear that never arrived can be told from one that did.
    std::string name, label = "x";
    bool printable = false;

protected:
    InvocationProbe() = default;
};

NS_DEFINE_CLASS(InvocationProbe)

} // namespace

TEST(KLTArrayInvocation, AMessageTheProcessorDoesNotAnswerGoesToEveryElementInOrder) {
    invocationLog().clear();
    std::vector<Ref<InvocationProbe>> probes = {InvocationProbe::named("a"), InvocationProbe::named("b"),
                                                InvocationProbe::named("c")};
    Ref<Array> array = Array::with(probes);
    auto processor = dynamicCast<KLTArrayInvocationProcessor>(array->performSelector("makeObjectsInvoke"));
    ASSERT_TRUE(processor) << "every array answers makeObjectsInvoke by name";
    // The processor works on the very array it was asked from, not on a copy.
    EXPECT_EQ(processor->array(), array.get());

    // The boxed number is turned into the bool that setPrintable takes.
    processor->performSelector("setPrintable:", Number::withBool(true).get());
    EXPECT_EQ(invocationLog(), (std::vector<std::string>{"a", "b", "c"}));
    for (const auto& probe : probes) EXPECT_TRUE(probe->printable) << probe->name;
    // All three labels become "L!", then clear empties them, and then the one-element array sets b
    // alone to "only" plus an empty suffix. Joined with bars that reads "|only|"; had clear been
    // lost, a and c would still show "L!".
    processor->performSelector("setLabel:suffix:", String::with("L").get(), String::with("!").get());
    processor->performSelector("clear");
    KLTArrayMakeObjectsInvoke(Array::with(std::vector<Ref<InvocationProbe>>{probes[1]}).get())
        ->performSelector("setLabel:suffix:", String::with("only").get(), String::with("").get());
    EXPECT_EQ(probes[0]->label + "|" + probes[1]->label + "|" + probes[2]->label, "|only|")
        << "two arguments, then none, to all; then to the one element of another array";

    // Its own operations stay its own; the signature is the last element's.
    EXPECT_EQ(processor->performSelector("initWithArray:", array.get()).get(), processor.get());
    auto signature = dynamicCast<MethodSignature>(processor->performSelector("methodSignatureForSelector:",
                                                                             String::with("setLabel:suffix:").get()));
    ASSERT_TRUE(signature);
    // The receiver and the selector count as arguments too: 2 + 2 = 4.
    EXPECT_EQ(signature->numberOfArguments(), 4);
    // No element answers this name, so there is no signature, and asking for one does not raise.
    EXPECT_EQ(processor->methodSignatureForSelector("nothingAnswersThis"), nullptr);
}

TEST(KLTArrayInvocation, AnEmptyArrayTakesAnyMessageAndAMessageTheElementsLackRaises) {
    auto empty = KLTArrayMakeObjectsInvoke(Array::with(std::vector<Ref<Object>>{}).get());
    EXPECT_EQ(empty->methodSignatureForSelector("setPrintable:")->numberOfArguments(), 2)
        << "a message of no arguments answering an object";
    EXPECT_NO_THROW(empty->performSelector("setPrintable:", Number::withBool(true).get()));
    // There is no element to give a result, so the answer is null.
    EXPECT_EQ(empty->performSelector("anything"), nullptr);

    auto probes = KLTArrayMakeObjectsInvoke(Array::with(std::vector<Ref<InvocationProbe>>{InvocationProbe::named("a")}).get());
    try {
        // Raises because the probe has no setShouldFly:. If it returned, the next line would
        // record a failure, which is no exception and so passes the catch by.
        probes->performSelector("setShouldFly:", Number::withBool(true).get());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), NSInvalidArgumentException);
    }
}
