#pragma once
// Fixture for timed work: a manual clock that the run loop advances instead
// of sleeping, and an object that notes the messages sent to it by selector.
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/time/Clock.h"
#include "foundation/runloop/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class VirtualTimeTest : public ::testing::Test {
protected:
    VirtualTimeTest() : previous_(ns::Clock::setCurrent(clock)) {}
    ~VirtualTimeTest() override { ns::Clock::setCurrent(previous_); }

    double now() const { return clock->now(); }

    std::shared_ptr<ns::ManualClock> clock = std::make_shared<ns::ManualClock>(1000);
    ns::RunLoop* loop = ns::RunLoop::mainRunLoop();

private:
    std::shared_ptr<ns::Clock> previous_;
};

// Notes "name.ping" and "name.take:<argument>" in a journal shared by several recorders.
class Recorder : public ns::Object {
    NS_OBJECT(Recorder, ns::Object)

    static void describeClass(ns::ClassBuilder<Recorder>& b);

    Recorder(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(&journal) {}
    ~Recorder() override;

    void ping();
    void take(ns::Object* argument);
    void fail();

    // Set to note each destruction too.
    inline static std::vector<std::string>* deaths = nullptr;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};
