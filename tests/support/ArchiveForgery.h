#pragma once
// Writes the keys a test gives it under another class's name: archives as
// earlier versions wrote them, or as a damaged or hostile file holds them.
#include "foundation/runtime/Object.h"

#include <functional>

namespace ns {
class Coder;
}

class ArchiveForgery : public ns::Object {
    NS_OBJECT(ArchiveForgery, ns::Object)
public:
    std::function<void(ns::Coder*)> write;
    ns::Class* as = nullptr;
    bool supportsCoding() const override { return true; }
    ns::Class* classForCoder() const override { return as; }
    void encodeWithCoder(ns::Coder* coder) const override { write(coder); }
};
