#pragma once
// Operation group "Variants" of the drawing kit's blends: a blend taken apart
// into blend nodes, and a new blend of a chosen kind built from nodes. A
// blend built from another keeps that blend's geometry when it is of the same
// kind (an angled blend its angle, a centred radial one its centre).
#include "QuiveraUI/styles/blend-editor/KLTBlendNode.h"

#include "QVKBasicApplication/KLTSimpleBlend.h"

#include <vector>

namespace ns {
class Class;
class MutableArray;
} // namespace ns

// `+blendWithBlend:blendNodes:` asked of `cls` (a blend class): a new blend of
// that class from the nodes' colours and positions in node order, with
// `blend`'s geometry. Raises NSInvalidArgumentException as the blends'
// initialisers do (no nodes, a node without a colour or with a position that
// is no number).
NS_EXPORT ns::Ref<KLTSimpleBlend> KLTBlendWithBlendNodes(ns::Class* cls, const KLTSimpleBlend* blend,
                                                        const std::vector<ns::Ref<KLTBlendNode>>& nodes);
// `-blendNodes`: one new node per stop, in stop order.
NS_EXPORT std::vector<ns::Ref<KLTBlendNode>> KLTBlendNodesOfBlend(const KLTSimpleBlend* blend);
// `-getBlendNodesIntoArray:`: appends them.
NS_EXPORT void KLTGetBlendNodesIntoArray(const KLTSimpleBlend* blend, ns::MutableArray* array);
