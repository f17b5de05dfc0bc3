/*
 * Writes the test nodes under string keys and reads them back under the same ones, so the two Node
 * methods have to be changed together. Null links are left out, and reading an absent key gives
 * null or zero. Two classes answer a different object after decoding: Operation its one shared
 * instance, ReplacedNode a fresh Node.
 */
#include "KeyedArchiveTestClasses.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

namespace katest {

NS_DEFINE_CLASS_NAMED(Operation, "KATestOperation")
NS_DEFINE_CLASS_NAMED(Node, "KATestNode")
NS_DEFINE_CLASS_NAMED(ReplacedNode, "KATestReplacedNode")
NS_DEFINE_CLASS_NAMED(SelfNode, "KATestSelfNode")

Operation* Operation::shared() {
    // Held by a static pointer, so repeated calls give the same address, which the tests compare.
    static Operation* instance = ns::make<Operation>().detach();
    return instance;
}

void Node::encodeWithCoder(ns::Coder* coder) const {
    // Found again by the structure tests; initWithCoder doesn't read it.
    coder->encodeBool(true, "KATestNode");
    coder->encodeObject(ns::String::with(name), "KA.name");
    if (left) coder->encodeObject(left, "KA.left");
    if (right) coder->encodeObject(right, "KA.right");
    // Conditional, so archiving a subtree doesn't pull in the tree above it.
    if (parent) coder->encodeConditionalObject(parent, "KA.parent");
    if (payload) coder->encodeObject(payload, "KA.payload");
    if (operation) coder->encodeObject(operation, "KA.operation");
    coder->encodeInt(count, "KA.count");
    coder->encodeFloat(ratio, "KA.ratio");
    coder->encodeDouble(weight, "KA.weight");
    coder->encodeBool(flag, "KA.flag");
}

ns::Ref<ns::Object> Node::initWithCoder(ns::Coder* coder) {
    // With no string under the key, the name stays empty.
    if (auto text = ns::dynamicCast<ns::String>(coder->decodeObjectForKey("KA.name"))) name = text->string();
    left = ns::dynamicCast<Node>(coder->decodeObjectForKey("KA.left"));
    right = ns::dynamicCast<Node>(coder->decodeObjectForKey("KA.right"));
    // The pointer doesn't own the parent, so something else has to keep it alive.
    parent = ns::dynamicCast<Node>(coder->decodeObjectForKey("KA.parent")).get();
    payload = coder->decodeObjectForKey("KA.payload");
    operation = ns::dynamicCast<Operation>(coder->decodeObjectForKey("KA.operation"));
    count = coder->decodeIntForKey("KA.count");
    ratio = coder->decodeFloatForKey("KA.ratio");
    weight = coder->decodeDoubleForKey("KA.weight");
    flag = coder->decodeBoolForKey("KA.flag");
    return this;
}

ns::Ref<ns::Object> ReplacedNode::awakeAfterUsingCoder(ns::Coder*) { return ns::make<Node>(); }

} // namespace katest
