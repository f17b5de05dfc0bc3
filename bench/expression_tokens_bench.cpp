// The expression token page (the built plug-in, with the engine's
// expression-token plug-in), headless, building a tree of 50 nodes: a leaf's
// text edited in the builder until the palette's token is renamed, beside
// describing the tree alone; a node dropped on a leaf until the builder has
// reloaded (and the token is renamed), beside the outline view's own reload
// of the same tree.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenBrowserCell.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QVKExpression/KLTBinaryOperation.h"
#include "QVKExpression/KLTBinaryOperationExpression.h"
#include "QVKExpression/KLTExpressionOperation.h"
#include "QVKExpression/KLTUnaryOperation.h"
#include "QVKExpression/KLTUnaryOperationExpression.h"
#include "QVKExpressionUI/KLTExpression+UI.h"
#include "QVKExpressionUI/KLTExpressionOutlineView.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "appkit/Application.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Pasteboard.h"
#include "appkit/SelectorCall.h"
#include "appkit/TableColumn.h"
#include "foundation/decimal/DecimalNumber.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ns;

namespace {

// A drag with nothing behind it but a pasteboard, so the drop handler can be called directly, with
// no mouse and no dragging session.
class BenchDrag : public DraggingInfo {
    NS_OBJECT(BenchDrag, DraggingInfo)
    static void describeClass(ClassBuilder<BenchDrag>&) {}

public:
    explicit BenchDrag(Pasteboard* pasteboard) : DraggingInfo(pasteboard, nullptr, nullptr, 1) {}
};
NS_DEFINE_CLASS(BenchDrag)

Ref<KLTExpression> constantLeaf(const char* text) {
    return KLTExpression::expressionForConstantValue(DecimalNumber::decimalNumberWithString(text).get());
}

// 25 leaves (key paths and constants) joined by 24 sums, under one negation: 50 nodes.
Ref<KLTExpression> fiftyNodes(std::vector<KLTExpression*>& leaves) {
    // The caller's list gets bare pointers that own nothing. The local vectors let go of their
    // references on return, so a leaf in that list is good only while the tree, or someone else,
    // still holds it.
    std::vector<Ref<KLTExpression>> level;
    for (int i = 0; i < 25; ++i) {
        // Even numbers become key paths (amount0, amount2, up to amount24) and odd ones the
        // constant 2.5: 13 key paths and 12 constants. So both the first and the last leaf start
        // out as key paths.
        Ref<KLTExpression> leaf =
            i % 2 ? constantLeaf("2.5") : KLTExpression::expressionForKeyPath("amount" + std::to_string(i));
        leaves.push_back(leaf.get());
        level.push_back(leaf);
    }
    // Joins neighbours pair by pair until one node is left. The levels shrink from 25 to 13, 7, 4,
    // 2 and 1, which makes 12 + 6 + 3 + 2 + 1 = 24 sums.
    while (level.size() > 1) {
        std::vector<Ref<KLTExpression>> next;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(make<KLTBinaryOperationExpression>(level[i].get(), KLTSharedOperation<KLTBinaryAddOperation>(),
                                                              level[i + 1].get()));
        // An odd node out moves up unjoined. Leaf 24 does so three times, at 25, 13 and 7 nodes,
        // and ends up much nearer the root than the others, yet still last from left to right.
        if (level.size() % 2) next.push_back(level.back());
        level = std::move(next);
    }
    return make<KLTUnaryOperationExpression>(level.front().get(), KLTSharedOperation<KLTUnaryNegateOperation>());
}

struct ExpressionScene {
    Ref<ZNRDocument> document;
    Ref<QVMergeTokenSource> source;
    KLTExpressionOutlineView* outline = nullptr;
    Ref<KLTExpression> root;
    std::vector<KLTExpression*> leaves;

    ExpressionScene() {
        Application::sharedApplication();
        // Both names begin with a slash because they are appended straight to the plug-in
        // directory. The bundles have to be loaded before the token source's class is looked up by
        // name below.
        for (const char* name : {"/ExpressionMergeTokens.qvengine", "/ExpressionTokensPlugin.qvui"}) {
            std::string error;
            Bundle* bundle = Bundle::bundleWithPath(std::string(QUIVERA_PLUGINS_DIR) + name);
            // A bundle that is not found never reaches load, so the message then ends with an
            // empty reason.
            if (!bundle || !bundle->load(&error)) {
                std::fprintf(stderr, "cannot load %s: %s\n", name, error.c_str());
                std::exit(1);
            }
        }
        document = make<ZNRDocument>();
        ZNRDocumentController::sharedDocumentController()->addDocument(document.get());
        source = dynamicCast<QVMergeTokenSource>(Class::named("QVExpressionMergeTokenSource")->createInstance());
        if (!source || !source->window()) std::exit(1);
        // The reference returned here is dropped at the end of the statement. The bare pointer
        // stays good because the source, held by this scene, keeps its view.
        outline = dynamicCast<KLTExpressionOutlineView>(source->valueForKey("outlineView").get());
        root = fiftyNodes(leaves);
        source->setValueForKey(root.get(), "rootExpression");
        outline->reloadData();
        // Expands the children too, so that every node has a row: 25 leaves, 24 sums and the
        // negation give the 50 checked next.
        outline->expandItem(root.get(), true);
        if (outline->numberOfRows() != 50) {
            std::fprintf(stderr, "the builder shows %d rows\n", outline->numberOfRows());
            std::exit(1);
        }
    }
    TableColumn* column(const char* identifier) const {
        return outline->tableColumnWithIdentifier(String::with(identifier).get());
    }
    std::string tokenName() const {
        auto* cell = dynamicCast<QVMergeTokenBrowserCell>(source->valueForKey("tokenDragCell").get());
        return cell ? cell->stringValue() : std::string();
    }
};

ExpressionScene& scene() {
    // Built on the first call, before that benchmark's timed loop, and shared by all four
    // benchmarks. Edits and drops made by one are still in the tree when the next one runs.
    static ExpressionScene shared;
    return shared;
}

void BM_LeafEditedToTokenRenamed(benchmark::State& state) {
    ExpressionScene& s = scene();
    // Two texts taken in turn, so that within the loop no edit repeats the text the leaf already
    // has.
    const Ref<Object> texts[] = {String::with("price"), String::with("cost")};
    int i = 0;
    for (auto _ : state) {
        // Calls the data source method an outline view calls when a cell edit ends, so no field
        // editor or key events enter the timing.
        sendWithArguments(s.source.get(), SEL("outlineView:setObjectValue:forTableColumn:byItem:"),
                          {s.outline, texts[i++ % 2].get(), s.column("summary"), s.leaves[0]});
        benchmark::DoNotOptimize(s.tokenName());
    }
}
BENCHMARK(BM_LeafEditedToTokenRenamed)->Unit(benchmark::kMicrosecond);

void BM_DescribingTheTreeAlone(benchmark::State& state) {
    ExpressionScene& s = scene();
    for (auto _ : state) benchmark::DoNotOptimize(s.root->rootExpressionDescription());
}
BENCHMARK(BM_DescribingTheTreeAlone)->Unit(benchmark::kMicrosecond);

void BM_DropOnALeafToBuilderReloaded(benchmark::State& state) {
    ExpressionScene& s = scene();
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName("ExpressionTokensBench");
    pasteboard->declareTypes(stringsOf(KLTExpressionPasteboardTypes()), nullptr);
    KLTExpressionWriteToPasteboard(constantLeaf("7").get(), pasteboard);
    Ref<BenchDrag> info = make<BenchDrag>(pasteboard);
    // A child index of -1 means a drop on the item itself, not between its children.
    Ref<Object> onItem = toObject(-1);
    // The last leaf's row: a constant, replaced by the dropped one each time.
    auto dropOnLastLeaf = [&] {
        // The leaf is looked up anew for each drop, since the one before has replaced it; the
        // pointer kept in the scene's list would be stale.
        Object* leaf = s.outline->itemAtRow(s.outline->numberOfRows() - 1);
        Ref<Object> accepted;
        sendWithArguments(s.source.get(), SEL("outlineView:acceptDrop:item:childIndex:"),
                          {s.outline, info.get(), leaf, onItem.get()}, &accepted);
        return accepted && fromObject<bool>(accepted.get());
    };
    // One untimed drop comes first. It turns the key path amount24 into the constant 7, so each
    // timed drop swaps a constant for a constant and the tree stays at 50 rows.
    if (!dropOnLastLeaf() || s.outline->numberOfRows() != 50) {
        state.SkipWithError("the drop was refused or changed the tree's size");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(dropOnLastLeaf());
        // The row count and the name are read inside the timed step, so that work put off until
        // somebody asks for them is counted as well.
        benchmark::DoNotOptimize(s.outline->numberOfRows());
        benchmark::DoNotOptimize(s.tokenName());
    }
}
BENCHMARK(BM_DropOnALeafToBuilderReloaded)->Unit(benchmark::kMicrosecond);

void BM_OutlineViewsOwnReload(benchmark::State& state) {
    ExpressionScene& s = scene();
    for (auto _ : state) {
        // The qualified call goes past any override in the expression outline view and runs the
        // base class's reload only.
        s.outline->ns::OutlineView::reloadData();
        benchmark::DoNotOptimize(s.outline->numberOfRows());
    }
}
BENCHMARK(BM_OutlineViewsOwnReload)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
