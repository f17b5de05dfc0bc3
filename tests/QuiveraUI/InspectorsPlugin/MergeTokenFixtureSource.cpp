// A simple merge-token source for tests and display tests: a dozen tokens of
// a customer, one of every value class the palette draws a badge for, most
// with a sample value for their tool tips. Valid for any document.
#include "QuiveraUI/documents/window/QVDocumentWindow.h"
#include "QuiveraUI/documents/window/ZNRDocumentWindowController.h"
#include "QuiveraUI/inspection/merge-tokens/QVSimpleMergeTokenSource.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRShape.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QuiveraEngine/views/ZNRDocumentView.h"
#include "QuiveraEngine/views/ZNRPageView.h"
#include "appkit/AttributedString.h"
#include "appkit/TextStorage.h"
#include "appkit/TextView.h"
#include "foundation/files/UserDefaults.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/text/String.h"

#include <optional>

using namespace ns;

// A token that knows the value it would show now.
class QVFixtureSampleMergeToken : public ZNRMergeToken {
    NS_OBJECT(QVFixtureSampleMergeToken, ZNRMergeToken)
    static void describeClass(ClassBuilder<QVFixtureSampleMergeToken>& b) {
        // This is not an override of a base method, so code holding a plain ZNRMergeToken can
        // reach it through the name registered here.
        b.method("sampleValueString", &QVFixtureSampleMergeToken::sampleValueString);
    }

    // Makes a token of the "Customer" entity. The sample is optional so that "no sample" and "an
    // empty sample" stay two different cases.
    static Ref<QVFixtureSampleMergeToken> token(const std::string& keyPath, const std::string& valueClassName,
                                                const std::string& displayName,
                                                std::optional<std::string> sample) {
        Ref<QVFixtureSampleMergeToken> made = make<QVFixtureSampleMergeToken>();
        made->setEntityName("Customer");
        made->setKeyPath(keyPath);
        made->setValueClassName(valueClassName);
        made->setDisplayName(displayName);
        // Being a static member, the factory may write the private field directly. The argument
        // came by value, so it can be moved from.
        made->sample_ = std::move(sample);
        return made;
    }
    // Null means that the token has no sample, while an empty sample gives an empty string. In the
    // table below "contract" yields null and "street" yields "".
    Ref<String> sampleValueString() const { return sample_ ? String::with(*sample_) : nullptr; }
    // Copies as this class, so that a copied token still answers sampleValueString. The defaulted
    // copy constructor takes sample_ along, and any field added later too, as long as it can be
    // copied.
    Ref<Object> copy() const override { return make<QVFixtureSampleMergeToken>(*this); }

protected:
    QVFixtureSampleMergeToken() = default;
    QVFixtureSampleMergeToken(const QVFixtureSampleMergeToken& other) = default;

private:
    std::optional<std::string> sample_;
};

// Offers a fixed list of customer tokens, which buildTokensArray() fills from one table. On
// attaching it can also start a text edit in the document, so that a token has somewhere to go.
class QVFixtureMergeTokenSource : public QVSimpleMergeTokenSource {
    NS_OBJECT(QVFixtureMergeTokenSource, QVSimpleMergeTokenSource)
    static void describeClass(ClassBuilder<QVFixtureMergeTokenSource>&) {}

    std::string mergeTokenSourceName() const override { return "Fixture Tokens"; }
    std::string mergeTokenSourceDisplayName() const override { return "Customer"; }
    float displayOrder() const override { return 10; }
    bool isValidMergeTokenSourceForDocument(ZNRDocument* document) override { return document != nullptr; }
    std::string browserTitleOfColumn(Browser*, long) override { return "Customer"; }

    // For display tests run with "QVFixtureEditTextOnAttach" YES: the first
    // shape of the document's page that has text is being edited once the
    // palette shows this source, in its window's field editor, so a token
    // can be inserted by the user.
    void didAttach() override {
        QVSimpleMergeTokenSource::didAttach();
        // A key that was never set reads as NO, so by default attaching stops here and leaves the
        // document alone.
        if (!UserDefaults::standardUserDefaults()->boolForKey("QVFixtureEditTextOnAttach")) return;
        ZNRDocument* document = currentDocument();
        // An edit already under way is left undisturbed. The test for an empty controller list
        // also has to come before front() is called on it below.
        if (!document || document->editingGraphic() || document->windowControllers().empty()) return;
        auto* controller =
            dynamicCast<ZNRDocumentWindowController>(document->windowControllers().front().get());
        // Only the document's first window controller is considered. A null or unexpected type at
        // any step turns into a null window or page view, and the single test below catches them
        // all.
        auto* window = controller ? dynamicCast<QVDocumentWindow>(controller->window()) : nullptr;
        ZNRPage* page = document->pageAtIndex(0);
        ZNRPageView* pageView = controller && controller->documentView() && page
                                    ? controller->documentView()->pageViewForPage(page)
                                    : nullptr;
        if (!window || !pageView) return;
        // Takes the first shape, in the order of allGraphics(), that has an attributed string.
        // Other graphics and shapes without text are passed over, and the return at the end of the
        // body keeps a second shape from being edited.
        for (const Ref<ZNRGraphic>& graphic : page->allGraphics()) {
            auto* shape = dynamicCast<ZNRShape>(graphic.get());
            if (!shape || !shape->attributedString()) continue;
            // The order matters. The document learns which graphic is edited and the shape starts
            // its edit before the editor is configured from it; the editor must then be in the
            // page view before it can become the window's first responder.
            TextView* editor = window->editTextView();
            document->setEditingGraphic(shape);
            shape->beginEditingTextAtLocation({0, 0});
            shape->configureFieldEditor(editor, pageView->bounds().size);
            pageView->addSubview(editor);
            window->makeFirstResponder(editor);
            // A range of length zero at the end of the text is an insertion point: for a text of
            // five characters it is {5, 0}. An inserted token thus follows the text and replaces
            // none of it.
            editor->setSelectedRange(Range{static_cast<unsigned>(editor->textStorage()->length()), 0});
            return;
        }
    }

    void buildTokensArray() override {
        // One row of the table, in the order in which the token factory takes its arguments. The
        // pointers refer to constants and literals, so nothing has to be freed.
        struct Entry {
            const char* keyPath;
            const char* valueClass;
            const char* name;
            std::optional<std::string> sample;
        };
        // A new token needs only a row here. Rows are added from top to bottom; "street" has an
        // empty sample and "contract" none, which covers both cases apart from ordinary text.
        const Entry entries[] = {
            {"name", ZNRValueClassNameString, "Name", "Ada Lovelace"},
            {"street", ZNRValueClassNameString, "Street", ""},
            {"orders", ZNRValueClassNameNumber, "Orders", "12"},
            {"balance", ZNRValueClassNameDecimalNumber, "Balance", "1024.50"},
            {"lastOrder", ZNRValueClassNameDate, "Last Order", "15 Dec 2026"},
            {"joined", "NSDate", "Joined", "3 Mar 2019"},
            {"notes", "NSAttributedString", "Notes", "Call before noon"},
            {"member", ZNRValueClassNameBoolean, "Member", "YES"},
            {"portrait", ZNRValueClassNameImage, "Portrait", "portrait.png"},
            {"contract", ZNRValueClassNameData, "Contract", std::nullopt},
            {"tags", "NSArray", "Tags", "gold, north"},
            {"region", "NSRegion", "Region", "North"},
        };
        // The temporary Ref keeps each new token alive until its addToken call has returned.
        for (const Entry& entry : entries)
            addToken(
                QVFixtureSampleMergeToken::token(entry.keyPath, entry.valueClass, entry.name, entry.sample)
                    .get());
    }

protected:
    QVFixtureMergeTokenSource() = default;
};

NS_DEFINE_CLASS(QVFixtureSampleMergeToken)
NS_DEFINE_CLASS(QVFixtureMergeTokenSource)
