#pragma once
// Trees, a drawing context and a cell drawn into it, shared by the expression
// interface's tests.
#include "expression/QVKExpression/ExpressionTestSupport.h"

#include "appkit/GraphicsContext.h"
#include "appkit/View.h"

namespace expressionuitest {

using namespace expressiontest;

// A pixel context made current for the life of the object.
struct Canvas {
    ns::Ref<ns::GraphicsContext> context;
    Canvas(int width, int height, bool flipped = true)
        : context(ns::GraphicsContext::contextWithPixelSize(width, height, flipped)) {
        ns::GraphicsContext::saveGraphicsState();
        ns::GraphicsContext::setCurrentContext(context.get());
    }
    ~Canvas() { ns::GraphicsContext::restoreGraphicsState(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The names of the logged operations.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const auto& op : context->operationLog())
            list.push_back(op.name);
        return list;
    }
    // Each logged operation as "name arg, arg".
    std::vector<std::string> entries(const std::string& name) const {
        std::vector<std::string> list;
        for (const auto& op : context->operationLog()) {
            if (op.name != name) continue;
            std::string text;
            for (const auto& arg : op.arguments)
                text += (text.empty() ? "" : "; ") + arg;
            list.push_back(text);
        }
        return list;
    }
};

} // namespace expressionuitest
