/*
 * Keeps a tool's text-editing state in the document's system info, one entry for each value, under
 * keys asked of the tool at every call. The two flags share a pair of helpers that store true as
 * an entry and false as none, while the frame is stored as a boxed rectangle. The category at the
 * end offers the same functions as messages on ZNRDocument, so direct calls and sent messages
 * reach the same entries. Neither the document nor the tool is checked for null, so callers must
 * pass both.
 */
#include "QuiveraUI/tools/ZNRDocument+QVGraphicTool.h"

#include "QuiveraUI/tools/QVGraphicTool.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

#include "foundation/runtime/Boxing.h"
#include "foundation/runtime/Category.h"

using namespace ns;

namespace {

// Clearing removes the entry instead of storing false, so a finished edit leaves no flag behind in
// the system info.
void setFlag(ZNRDocument* document, const std::string& key, bool flag) {
    if (flag)
        document->setSystemInfoValueForKey(toObject(true).get(), key);
    else
        document->removeSystemInfoObjectForKey(key);
}

bool flag(ZNRDocument* document, const std::string& key) {
    Object* value = document->systemInfoObjectForKey(key);
    // The null test comes before unboxing, so a flag that was never set reads false.
    return value && fromObject<bool>(value);
}

} // namespace

void ZNRDocumentSetGraphicToolIsEditingNewGraphic(ZNRDocument* document, QVGraphicTool* tool, bool isNew) {
    setFlag(document, tool->editingGraphicIsNewGraphicKey(), isNew);
}

bool ZNRDocumentIsGraphicToolEditingNewGraphic(ZNRDocument* document, QVGraphicTool* tool) {
    return flag(document, tool->editingGraphicIsNewGraphicKey());
}

void ZNRDocumentSetGraphicToolEditingTextIsDirty(ZNRDocument* document, QVGraphicTool* tool, bool dirty) {
    setFlag(document, tool->editingGraphicTextIsDirtyKey(), dirty);
}

bool ZNRDocumentGraphicToolEditingTextIsDirty(ZNRDocument* document, QVGraphicTool* tool) {
    return flag(document, tool->editingGraphicTextIsDirtyKey());
}

void ZNRDocumentSetGraphicToolEditingGraphicOriginalFrame(ZNRDocument* document, QVGraphicTool* tool, Rect frame) {
    document->setSystemInfoValueForKey(toObject(frame).get(), tool->editingGraphicOriginalFrameKey());
}

Rect ZNRDocumentGraphicToolEditingGraphicOriginalFrame(ZNRDocument* document, QVGraphicTool* tool) {
    Object* value = document->systemInfoObjectForKey(tool->editingGraphicOriginalFrameKey());
    // A stored zero rectangle and an absent entry read the same, so the result alone can't tell
    // whether a frame was recorded.
    return value ? fromObject<Rect>(value) : Rect{};
}

NS_DEFINE_CATEGORY(ZNRRegisterDocumentGraphicTool) {
    Category<ZNRDocument>()
        .method("setGraphicTool:isEditingNewGraphic:", &ZNRDocumentSetGraphicToolIsEditingNewGraphic)
        .method("isGraphicToolEditingNewGraphic:", &ZNRDocumentIsGraphicToolEditingNewGraphic)
        .method("setGraphicTool:editingTextIsDirty:", &ZNRDocumentSetGraphicToolEditingTextIsDirty)
        .method("graphicToolEditingTextIsDirty:", &ZNRDocumentGraphicToolEditingTextIsDirty)
        .method("setGraphicTool:editingGraphicOriginalFrame:", &ZNRDocumentSetGraphicToolEditingGraphicOriginalFrame)
        .method("graphicToolEditingGraphicOriginalFrame:", &ZNRDocumentGraphicToolEditingGraphicOriginalFrame);
}
