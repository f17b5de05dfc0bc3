#include "VirtualTime.h"

#include "foundation/runtime/Exception.h"

NS_DEFINE_CLASS(Recorder)

void Recorder::describeClass(ns::ClassBuilder<Recorder>& b) {
    NS_METHODS(b, ping, take, fail);
}

Recorder::~Recorder() {
    if (deaths) deaths->push_back(name_);
}

void Recorder::ping() { journal_->push_back(name_ + ".ping"); }

void Recorder::take(ns::Object* argument) {
    journal_->push_back(name_ + ".take:" + (argument ? argument->description() : std::string("nil")));
}

void Recorder::fail() { ns::raise(ns::NSGenericException, "%@ fails on purpose", name_); }
