/*
 * Exercises calls made by selector or key on a class whose members take and return plain C++
 * types, so that arguments and results must pass through objects both ways. The tests box their
 * inputs, send them to a canvas by name, and turn the object that comes back into text to compare
 * with the expected string. The canvas keeps its selection and names between calls, so the order
 * of calls matters wherever one reads what another stored.
 */
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/values/Array.h"
#include "foundation/values/Value.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

class BoxItem : public ns::Object {
    NS_OBJECT(BoxItem, ns::Object)
    explicit BoxItem(std::string name = {}) : name_(std::move(name)) {}
    std::string description() const override { return name_; }

private:
    std::string name_;
};

using ItemList = std::vector<ns::Ref<BoxItem>>;

// The comma goes in once the text is non-empty, so items named a and b give "a,b" and an empty
// list gives "".
std::string joined(const ItemList& items) {
    std::string boxedText;
    for (const auto& item : items)
        boxedText += (boxedText.empty() ? "" : ",") + item->description();
    return boxedText;
}

// Members bound by name alone, each with a parameter or result that needs a
// conversion: a selection, strings and geometry by reference, a string view.
class BoxCanvas : public ns::Object {
    NS_OBJECT(BoxCanvas, ns::Object)
    static void describeClass(ns::ClassBuilder<BoxCanvas>& b) {
        // The members listed here are bound under their own names; those taking two arguments need
        // a selector with two colons, spelled out below. The "items" key shares its getter and
        // setter with the selection.
        NS_METHODS(b, selection, setSelection, describeSelection, labelled, startsWithA, widthOf, names,
                   setNames)
            .method("inset:by:", &BoxCanvas::inset)
            .method("select:also:", &BoxCanvas::select)
            .method("width:fromText:", &BoxCanvas::widthFromText)
            .property("items", &BoxCanvas::selection, &BoxCanvas::setSelection);
    }

    const ItemList& selection() const { return selection_; }
    void setSelection(const ItemList& items) { selection_ = items; }
    std::string describeSelection(const ItemList& items) const { return joined(items); }
    std::string labelled(const std::string& label) const { return label + ":" + joined(selection_); }
    bool startsWithA(std::string_view boxedText) const { return boxedText.starts_with("A"); }
    float widthOf(const ns::Rect& rect) const { return rect.size.width; }
    ns::Rect inset(ns::Rect rect, float by) const { return ns::InsetRect(rect, by, by); }
    std::vector<std::string> names() const { return names_; }
    void setNames(const std::vector<std::string>& names) { names_ = names; }
    // A result through an out-parameter, as Objective-C-style parsers give it.
    bool widthFromText(float* width, const std::string& text) const {
        // Empty text returns before std::stof, which throws when it finds no number, and leaves
        // the target untouched.
        if (!width || text.empty()) return false;
        *width = std::stof(text);
        return true;
    }
    ItemList select(const ItemList& items, BoxItem* also) {
        selection_ = items;
        // A null extra item is skipped, so the stored list never gains an empty reference here.
        if (also) selection_.emplace_back(also);
        return selection_;
    }

private:
    ItemList selection_;
    std::vector<std::string> names_;
};

NS_DEFINE_CLASS(BoxItem)
NS_DEFINE_CLASS(BoxCanvas)

ns::Ref<ns::Object> item(const char* name) {
    return ns::make<BoxItem>(name);
}
ns::Ref<ns::Object> array(std::vector<ns::Ref<ns::Object>> objects) {
    return ns::Array::with(objects);
}

// Flattens a result to one comparable string: null gives "nil", a list gives its elements in
// parentheses, and anything else its description. A Value is read as a rectangle, so a case
// returning another kind of Value would need its own branch.
std::string boxedText(ns::Object* result) {
    if (!result) return "nil";
    if (auto* list = ns::dynamicCast<ns::Array>(result)) {
        std::string out = "(";
        for (const auto& element : *list)
            out += (out.size() > 1 ? "," : "") + element->description();
        return out + ")";
    }
    if (auto* value = ns::dynamicCast<ns::Value>(result)) return ns::StringFromRect(value->rectValue());
    return result->description();
}

TEST(MethodBoxing, MembersBoundByNameBoxAndUnboxTheirParametersAndResults) {
    struct Case {
        const char* selector;
        std::vector<ns::Ref<ns::Object>> arguments;
        const char* expected;
    };
    ns::Ref<ns::Object> rect = ns::Value::with(ns::MakeRect(0, 0, 30, 20));
    // The cases run in order against one canvas: "selection" and "labelled:" expect the x and y
    // stored by "setSelection:", and "names" expects what "setNames:" kept. Insetting the 30 by 20
    // rectangle by 5 takes 5 from every side, giving origin 5, 5 and size 20 by 10.
    const Case cases[] = {
        {"describeSelection:", {array({item("a"), item("b")})}, "a,b"},
        {"describeSelection:",
         {array({item("a"), ns::String::with("stray"), item("c")})},
         "a,c"}, // others skipped
        {"describeSelection:", {ns::String::with("not a list")}, ""},
        {"describeSelection:", {nullptr}, ""},
        {"setSelection:", {array({item("x"), item("y")})}, "nil"},
        {"selection", {}, "(x,y)"},
        {"labelled:", {ns::String::with("sel")}, "sel:x,y"},
        {"startsWithA:", {ns::String::with("Apple")}, "1"},
        {"startsWithA:", {ns::String::with("pear")}, "0"},
        {"widthOf:", {rect}, "30"},
        {"widthOf:", {ns::String::with("{{0, 0}, {12, 5}}")}, "12"},
        {"inset:by:", {rect, ns::Number::withFloat(5)}, "{{5, 5}, {20, 10}}"},
        {"select:also:", {array({item("p")}), item("q")}, "(p,q)"},
        {"setNames:", {array({ns::String::with("one"), item("skipped"), ns::String::with("two")})}, "nil"},
        {"names", {}, "(one,two)"},
    };
    auto canvas = ns::make<BoxCanvas>();
    for (const Case& c : cases) {
        ns::Ref<ns::Object> result;
        switch (c.arguments.size()) {
        case 0:
            result = canvas->performSelector(c.selector);
            break;
        case 1:
            result = canvas->performSelector(c.selector, c.arguments[0].get());
            break;
        // Reads exactly two arguments; a case with three would lose its last one.
        default:
            result = canvas->performSelector(c.selector, c.arguments[0].get(), c.arguments[1].get());
            break;
        }
        EXPECT_EQ(boxedText(result.get()), c.expected) << c.selector;
    }
}

TEST(MethodBoxing, AFloatOutParameterIsWrittenThroughByNameAndANullOneTravelsAsNil) {
    auto canvas = ns::make<BoxCanvas>();
    float width = 1;
    // The boxed temporaries live until the end of the full expression, so the raw pointers passed
    // on stay valid throughout the call.
    auto send = [&](float* target, const char* text) {
        return ns::fromObject<bool>(
            canvas->performSelector("width:fromText:", ns::toObject(target).get(), ns::toObject(text).get()).get());
    };
    EXPECT_TRUE(send(&width, "2.5"));
    EXPECT_EQ(width, 2.5f);
    EXPECT_FALSE(send(&width, ""));
    // Still the value from the first call, since the failed one wrote nothing.
    EXPECT_EQ(width, 2.5f);
    EXPECT_FALSE(send(nullptr, "3")) << "the callee sees the null pointer";
    EXPECT_EQ(ns::toObject(static_cast<float*>(nullptr)).get(), nullptr);
}

TEST(MethodBoxing, AListKeyIsReadAndWrittenThroughKeyValueCoding) {
    auto canvas = ns::make<BoxCanvas>();
    // Writes through the key and reads through the member, then reads through the key, so each
    // direction is checked apart.
    canvas->setValueForKey(array({item("k"), item("l")}), "items");
    EXPECT_EQ(joined(canvas->selection()), "k,l");
    EXPECT_EQ(boxedText(canvas->valueForKey("items").get()), "(k,l)");
}

} // namespace
