#pragma once
// A blend editor in a key window of the headless application as the program
// makes it (so that its expanded copies pop up), 215 points wide
// so that its sample is 200 points wide from x 27.5 of the window (the
// stop at t lies at 27.5 + 200 t), its sample's middle at y 45 and its chips
// at y 26; a target that records the editor's actions.
#include "PopUpFixture.h"

#include "QuiveraUI/styles/blend-editor/KLTBlendEditor.h"

#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "appkit/Color.h"
#include "appkit/Window.h"
#include "foundation/values/Array.h"
#include "support/ActionRecorder.h"

#include <gtest/gtest.h>

#include <vector>

class BlendEditorTest : public PopUpTest {
protected:
    static constexpr float sampleY = 45, chipY = 26;

    BlendEditorTest() {
        window_ = harness_.showWindow(ns::MakeRect(100, 100, 300, 120));
        editor_ = ns::make<KLTBlendEditor>(ns::MakeRect(20, 20, 215, 40));
        window_->contentView()->addSubview(editor_.get());
        window_->makeFirstResponder(editor_.get());
        target_ = ActionRecorder::answering({"blendChanged:"});
        editor_->setTarget(target_.get());
        editor_->setAction(ns::SEL("blendChanged:"));
    }

    // The window's x of the fractional position t along the sample.
    static float xOf(float t) { return 27.5f + 200 * t; }

    // An angled linear blend (30 degrees) with these colours at these positions.
    static ns::Ref<KLTSimpleBlend> blend(std::vector<float> positions, std::vector<ns::Ref<ns::Color>> colors = {}) {
        const ns::Ref<ns::Color> palette[] = {ns::Color::redColor(), ns::Color::greenColor(), ns::Color::blueColor(),
                                              ns::Color::yellowColor(), ns::Color::cyanColor(), ns::Color::magentaColor()};
        std::vector<ns::Ref<ns::Number>> numbers;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            numbers.push_back(ns::Number::withFloat(positions[i]));
            if (colors.size() <= i) colors.push_back(palette[i % 6]);
        }
        auto made = ns::dynamicCast<KLTSimpleAngledLinearBlend>(KLTSimpleAngledLinearBlend::classObject()->createInstance());
        made->initWithAngleColorsPositions(30, ns::Array::with(colors).get(), ns::Array::with(numbers).get());
        return made;
    }
    void show(std::vector<float> positions) {
        editor_->setBlend(blend(std::move(positions)).get());
        target_->clear();
    }
    std::vector<float> positions() const {
        std::vector<float> result;
        for (const KLTBlendStop& stop : editor_->blend()->stops()) result.push_back(stop.position);
        return result;
    }

    // A press at `from`, dragged events through `steps` (each with `modifiers`), a release at the last.
    void drag(ns::Point from, std::vector<ns::Point> steps, unsigned modifiers = 0) {
        harness_.postMouse(ns::EventType::LeftMouseDown, window_.get(), from, modifiers);
        for (ns::Point step : steps) harness_.postMouse(ns::EventType::LeftMouseDragged, window_.get(), step, modifiers);
        harness_.postMouse(ns::EventType::LeftMouseUp, window_.get(), steps.empty() ? from : steps.back(), modifiers);
        harness_.runUntilIdle();
    }

    ns::Ref<ns::Window> window_;
    ns::Ref<KLTBlendEditor> editor_;
    ns::Ref<ActionRecorder> target_;
};
