#pragma once
// Draws one node of an expression tree as a small rounded token with the
// node's display name and, when the node offers more than one operation, a
// pop-up arrow at its right end whose hit test opens the operation menu.
// The cell's value is its node.
#include "appkit/ActionCell.h"
#include "appkit/Color.h"

class KLTExpression;
class KLTSimpleBlend;
namespace ns {
class BezierPath;
class Dictionary;
} // namespace ns

class NS_EXPORT KLTExpressionCell : public ns::ActionCell {
    NS_OBJECT(KLTExpressionCell, ns::ActionCell)
    static void describeClass(ns::ClassBuilder<KLTExpressionCell>& b);

    static ns::Ref<KLTExpressionCell> textCell(const std::string& text) {
        return ns::make<KLTExpressionCell>(text);
    }
    ~KLTExpressionCell() override;

    // The copy holds a deep copy of the tree and makes its own text attributes.
    ns::Ref<ns::Object> copy() const override;
    // Anything but an expression leaves the cell without a node.
    void setObjectValue(ns::Object* value) override;
    KLTExpression* expression() const { return expression_.get(); }
    void setExpression(KLTExpression* expression);
    // The node's display name, "<None>" without a node.
    std::string expressionDisplayName() const;
    bool drawsOptionPopUp() const;
    // The width kept free left of the token; non-zero also casts the token's shadow.
    virtual float ovalInset() const { return 8.0f; }
    float optionPopUpWidth() const { return 10.0f; }

    // The three colours (at 0, 0.45 and 1) of the token's fills; the grey ones
    // are derived from the key colours each time.
    static ns::Ref<ns::Array> keyColours();
    static ns::Ref<ns::Array> graphiteKeyColours();
    static ns::Ref<ns::Array> nonKeyColours();
    // The blends made from them, made once.
    static KLTSimpleBlend* sharedKeyBlend();
    static KLTSimpleBlend* sharedKeyGraphiteBlend();
    static KLTSimpleBlend* sharedBlend();
    // The blend a token fills with: key or not, and any tint above blue is graphite.
    static KLTSimpleBlend* blendForKeyState(bool key, ns::ControlTint tint);

    void drawFillInPath(ns::BezierPath* path, bool key) const;
    ns::Rect ovalRectForCellFrame(ns::Rect frame) const;
    ns::Rect interiorRectForOvalRect(ns::Rect oval) const { return ns::InsetRect(oval, 5.0f, 1.0f); }
    // Whether `event` falls on the pop-up arrow of the token drawn in `frame` of `view`.
    bool isHit(ns::Event* event, ns::Rect frame, ns::View* view) const;
    void drawWithFrame(ns::Rect frame, ns::View* view) override;
    // Whether a token drawn in `view` looks key: its window is key, or cannot become main (a panel).
    static bool drawsAsKeyInView(const ns::View* view);

protected:
    KLTExpressionCell() : KLTExpressionCell(std::string()) {}
    explicit KLTExpressionCell(const std::string& text);
    KLTExpressionCell(const KLTExpressionCell& other);

private:
    const ns::Dictionary* textAttributes() const;

    ns::Ref<KLTExpression> expression_;
    mutable ns::Ref<ns::Dictionary> textAttributes_;
};
