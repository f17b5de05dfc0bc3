/*
 * Turns a blend into a list of nodes, one per stop, and builds a new blend of a chosen class from
 * such a list. The class makes an empty instance, and an initialiser picked by that instance's own
 * kind fills it, borrowing geometry from the source blend if the kinds agree. The category at the
 * end makes the same functions callable by selector.
 */
#include "QuiveraUI/styles/blend-editor/KLTSimpleBlend+Variants.h"

#include "QVKBasicApplication/KLTSimpleAngledLinearBlend.h"
#include "QVKBasicApplication/KLTSimpleCenteredRadialBlend.h"
#include "foundation/runtime/Category.h"
#include "foundation/runtime/Exception.h"
#include "foundation/values/Array.h"

using namespace ns;

namespace {

// `-initWithBlend:blendNodes:` of every kind: the kind's own designated
// initialiser, with the given blend's geometry when it has that geometry.
KLTSimpleBlend* initBlendWithBlendNodes(KLTSimpleBlend* receiver, const KLTSimpleBlend* blend,
                                        const std::vector<Ref<KLTBlendNode>>& nodes) {
    // The two arrays run in parallel: entry i of both comes from node i, so they must be filled in
    // the same pass and keep node order.
    std::vector<Ref<Color>> colors;
    std::vector<Ref<Number>> positions;
    for (const Ref<KLTBlendNode>& node : nodes) {
        colors.push_back(Ref<Color>(node->color()));
        positions.push_back(Ref<Number>(node->position()));
    }
    Ref<Array> colorArray = Array::with(colors), positionArray = Array::with(positions);
    // The receiver's kind picks the initialiser, while the source blend only lends geometry. An
    // angled blend built from a radial one therefore starts at angle 0, and a radial one built
    // from an angled one starts at the centre, 0.5 by 0.5.
    if (auto* angled = dynamicCast<KLTSimpleAngledLinearBlend>(receiver)) {
        auto* from = dynamicCast<KLTSimpleAngledLinearBlend>(blend);
        return angled->initWithAngleColorsPositions(from ? from->angle() : 0.0f, colorArray.get(), positionArray.get());
    }
    if (auto* radial = dynamicCast<KLTSimpleCenteredRadialBlend>(receiver)) {
        auto* from = dynamicCast<KLTSimpleCenteredRadialBlend>(blend);
        return radial->initWithCenterColorsPositions(from ? from->blendCenter() : Point{0.5f, 0.5f}, colorArray.get(),
                                                     positionArray.get());
    }
    return receiver->initWithColorsAndPositions(colorArray.get(), positionArray.get());
}

Ref<Object> blendWithBlendNodesOfClass(Class* cls, KLTSimpleBlend* blend, const std::vector<Ref<KLTBlendNode>>& nodes) {
    return KLTBlendWithBlendNodes(cls, blend, nodes);
}

Ref<Object> blendNodesArray(const KLTSimpleBlend* blend) {
    Ref<MutableArray> array = make<MutableArray>();
    KLTGetBlendNodesIntoArray(blend, array.get());
    return array;
}

} // namespace

Ref<KLTSimpleBlend> KLTBlendWithBlendNodes(Class* cls, const KLTSimpleBlend* blend,
                                          const std::vector<Ref<KLTBlendNode>>& nodes) {
    // Checked before anything is created, because the initialiser below needs a blend to work on.
    if (!cls || !cls->isSubclassOfClass(KLTSimpleBlend::classObject()))
        raise(NSInvalidArgumentException, "blendWithBlend:blendNodes: asked of a class that makes no blends");
    Ref<KLTSimpleBlend> made = dynamicCast<KLTSimpleBlend>(cls->createInstance());
    if (!made) raise(NSInvalidArgumentException, "%@ made no blend", cls->name());
    // The initialiser's result is not used: it must fill the instance in place, since that
    // instance is what the caller gets.
    initBlendWithBlendNodes(made.get(), blend, nodes);
    return made;
}

std::vector<Ref<KLTBlendNode>> KLTBlendNodesOfBlend(const KLTSimpleBlend* blend) {
    std::vector<Ref<KLTBlendNode>> nodes;
    if (!blend) return nodes;
    for (const KLTBlendStop& stop : blend->stops())
        nodes.push_back(KLTBlendNode::blendNodeWithColor(stop.color.get(), stop.position));
    return nodes;
}

void KLTGetBlendNodesIntoArray(const KLTSimpleBlend* blend, MutableArray* array) {
    // A null array is ignored. Otherwise the nodes go after what the array already holds.
    if (!array) return;
    for (const Ref<KLTBlendNode>& node : KLTBlendNodesOfBlend(blend)) array->addObject(node.get());
}

NS_DEFINE_CATEGORY(KLTRegisterSimpleBlendVariants) {
    Category<KLTSimpleBlend>()
        .classMethod("blendWithBlend:blendNodes:", &blendWithBlendNodesOfClass)
        .method("initWithBlend:blendNodes:", &initBlendWithBlendNodes)
        .method("getBlendNodesIntoArray:", &KLTGetBlendNodesIntoArray)
        .method("blendNodes", &blendNodesArray);
}
