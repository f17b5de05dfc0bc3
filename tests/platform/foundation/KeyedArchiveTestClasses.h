#pragma once
// Small archivable classes for the keyed archive tests: a node that writes
// scalars and links the way the system's classes do, and an operation that is
// archived by class name only and replaced by its shared instance on reading.
#include "foundation/archives/Coder.h"
#include "foundation/runtime/Object.h"

#include <string>

namespace katest {

class Operation : public ns::Object {
    NS_OBJECT(Operation, ns::Object)
    static Operation* shared();
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder*) const override {}
    ns::Ref<ns::Object> initWithCoder(ns::Coder*) override { return this; }
    ns::Ref<ns::Object> awakeAfterUsingCoder(ns::Coder*) override { return shared(); }
};

class Node : public ns::Object {
    NS_OBJECT(Node, ns::Object)
    std::string name;
    ns::Ref<Node> left, right;
    // Not retained, like the system's back links: a node may name its parent.
    Node* parent = nullptr;
    ns::Ref<ns::Object> payload;
    ns::Ref<Operation> operation;
    int count = 0;
    float ratio = 0;
    double weight = 0;
    bool flag = false;

    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override;
};

// A node that archives itself as its own class but whose decoding answers
// another object, which is unsafe when the node is referenced from inside itself.
class ReplacedNode : public Node {
    NS_OBJECT(ReplacedNode, Node)
    ns::Ref<ns::Object> awakeAfterUsingCoder(ns::Coder*) override;
};

// A node whose decoding keeps a strong link to whatever "self" refers to.
class SelfNode : public ns::Object {
    NS_OBJECT(SelfNode, ns::Object)
    ns::Ref<ns::Object> itself;
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(ns::Coder* coder) const override { coder->encodeObject(itself, "self"); }
    ns::Ref<ns::Object> initWithCoder(ns::Coder* coder) override {
        itself = coder->decodeObjectForKey("self");
        return this;
    }
};

} // namespace katest
