#pragma once
// The headless application as the program makes it (a KLTApplication, so
// pop-up windows are told of events elsewhere), with the harness's manual
// clock and scripted events, a document-like window and a pop-up to show.
#include "QuiveraUI/Support/KLTApplication.h"
#include "QuiveraUI/styles/controls/KLTPopUpWindow.h"

#include "appkit/Window.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <memory>

class PopUpTest : public testing::Test {
protected:
    PopUpTest()
        : app_((ns::Application::sharedApplicationOfClass(KLTApplication::classObject()),
                ns::dynamicCast<KLTApplication>(ns::Application::sharedApplication()))) {}

    void SetUp() override { ASSERT_NE(app_, nullptr) << "the application is not a KLTApplication"; }
    void TearDown() override {
        if (app_) app_->setPopUpWindow(nullptr);
    }

    // A borderless pop-up of the given content, brought up without animation.
    ns::Ref<KLTPopUpWindow> showPopUp(ns::Rect content = ns::MakeRect(300, 300, 76, 76)) {
        auto popUp = KLTPopUpWindow::withContentRect(content, ns::BorderlessWindowMask);
        popUp->makeFront();
        return popUp;
    }

    KLTApplication* app_;
    AppHarness harness_;
};
