#pragma once
// The program's merge-token pages of the user's card, the document and the
// user's own items, loaded from the built bundles, on the palette of a
// one-page document, with an application-support folder of the test's own.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenManager.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenPanel.h"
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "appkit/Application.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"
#include "support/AppHarness.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

struct MergeTokenPages : ::testing::Test {
    AppHarness harness;
    ScratchHome home;
    ns::Ref<ZNRDocument> document;
    QVMergeTokenManager* manager = nullptr;

    MergeTokenPages() {
        for (const char* path : {QUIVERA_VCARD_TOKENS_PLUGIN, QUIVERA_DOCUMENT_TOKENS_PLUGIN,
                                 QUIVERA_USER_DEFINED_TOKENS_PLUGIN}) {
            ns::Bundle* bundle = ns::Bundle::bundleWithPath(path);
            std::string error;
            if (!bundle || !bundle->load(&error)) ADD_FAILURE() << "cannot load " << path << ": " << error;
        }
        document = newDocument();
        manager = QVMergeTokenManager::sharedMergeTokenManager();
        manager->mergeTokenSources().clear();
        manager->discoverMergeTokenSources();
        manager->mergeTokenPanel();
        manager->updateMergeTokenPanelFromDocument(document.get());
    }
    ~MergeTokenPages() override {
        manager->mergeTokenSources().clear();
    }

    static ns::Ref<ZNRDocument> newDocument() {
        ns::Ref<ZNRDocument> made = ns::make<ZNRDocument>();
        made->addPage();
        made->setSelectedPage(made->pageAtIndex(0));
        ZNRDocumentController::sharedDocumentController()->addDocument(made.get());
        made->undoManager()->setGroupsByEvent(false);
        return made;
    }
    // The source of that name, shown on the palette for the current document.
    template <class T = QVMergeTokenSource>
    T* show(const std::string& name) {
        auto* source = ns::dynamicCast<T>(manager->mergeTokenSourceWithName(name));
        if (!source) return nullptr;
        manager->updateMergeTokenPanelFromDocument(document.get());
        manager->selectMergeTokenSource(source);
        return source;
    }
    // Makes the document current on the palette, as its window becoming main does.
    void switchTo(ZNRDocument* other) {
        document = ns::Ref<ZNRDocument>(other);
        manager->updateMergeTokenPanelFromDocument(other);
    }
    // Runs `edit` as one undo step; answers the step's name, or nothing when nothing was recorded.
    std::optional<std::string> step(const std::function<void()>& edit) {
        ns::UndoManager* undo = document->undoManager();
        undo->removeAllActions();
        undo->beginUndoGrouping();
        edit();
        undo->endUndoGrouping();
        if (!undo->canUndo()) return std::nullopt;
        return undo->undoActionName();
    }
};
