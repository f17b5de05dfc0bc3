// Address labels from a vCard file, as a whole process, for
// bench/address_labels_bench.py: a document with the address book as its
// data resource, its people the master group (by last name), and a page of
// three labels (a matrix of one text box: name, street, postcode and city)
// merged to a PDF file, the labels filled down each page.
// Prints the seconds spent reading the book and printing, and the peak
// resident MiB once the book was read.
//
//     address_labels BOOK.vcf OUT.pdf
#include "QuiveraEngineDataResources/ZNRDataResource.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRPrintMerge.h"
#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/documents/ZNRDocumentController.h"
#include "QuiveraEngine/graphics/ZNRMatrix.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/plugins/ZNRPlugin.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/files/Bundle.h"
#include "foundation/runloop/UndoManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

using namespace ns;

namespace {

double secondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "address_labels: %s\n", why.c_str());
    std::exit(1);
}

// The label's text: each key's token, with the given text between them.
Ref<AttributedString> labelText() {
    auto text = make<MutableAttributedString>();
    auto token = [&](const char* key) {
        auto made = ZNRMergeToken::mergeToken("Person", key, ZNRValueClassNameString);
        text->appendAttributedString(ZNRMergeToken::attributedStringWithMergeToken(made.get()).get());
    };
    auto plain = [&](const char* words) { text->appendAttributedString(AttributedString::with(words).get()); };
    token("displayName");
    plain("\n");
    token("street");
    plain("\n");
    token("zip");
    plain(" ");
    token("city");
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: address_labels BOOK.vcf OUT.pdf\n");
        return 2;
    }
    Bundle* bundle = Bundle::bundleWithPath(QUIVERA_ADDRESSBOOK_RESOURCE_BUNDLE);
    std::string error;
    if (!bundle || !bundle->load(&error) || !bundle->principalClass())
        fail("cannot load the address book plug-in: " + error);
    ZNRPlugin::addPluginClass(bundle->principalClass());
    ZNRDocumentController* controller = ZNRDocumentController::sharedDocumentController();
    controller->setShouldCreateUI(false);
    ZNRDocument* document = controller->openUntitledDocumentOfType("", false);
    if (!document) fail("no document");
    document->undoManager()->disableUndoRegistration();

    auto* kind = metaclassCast<ZNRResource>(Class::named("ZNRAddressBookResource"));
    if (!kind) fail("no address book resource");
    auto start = std::chrono::steady_clock::now();
    auto* book = dynamicCast<ZNRDataResource>(
        document->resourceWithNameOfTypeCreate(argv[1], kind->resourceTypeKey(), true, true));
    if (!book || book->recordsForEntityName("Person").empty()) fail(std::string("no people in ") + argv[1]);
    double read = secondsSince(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double readPeak = static_cast<double>(usage.ru_maxrss) / 1024;

    auto group = dynamicCast<ZNRBaseReportGroup>(Class::named(kind->reportGroupClassName())->createInstance());
    group->setName("People");
    group->setEntityName("Person");
    group->sortOrderings().add(KLTSortOrdering::sortOrderingWithKey("lastName", "compareAscending:").get());
    ZNRDocumentAddReportGroup(document, group.get());
    ZNRDocumentSetMasterEntityName(document, "Person");

    ZNRPage* page = document->selectedPage();
    page->setSize({612, 792});
    auto label = make<ZNRParagraphText>();
    label->setAttributedString(labelText().get());
    label->setAutosizeToText(false);
    label->setBounds({{72, 72}, {468, 60}});
    auto labels = ZNRMatrix::matrixWithGraphic(label.get());
    labels->setNumberOfRows(3);
    labels->setNumberOfColumns(1);
    labels->setSpacing({0, 180});
    page->addGraphic(labels.get());
    labels->setMergeDataSource(ZNRDocumentMasterReportGroup(document));

    start = std::chrono::steady_clock::now();
    if (ZNRDocumentPrintMergedWithParametersToPath(document, nullptr, argv[2], &error) != ZNRMergePrinter::Result::printed)
        fail("merge failed: " + error);
    double printed = secondsSince(start);
    std::printf("%.3f %.3f %.0f\n", read, printed, readPeak);
    // As an application that quits: the system takes the memory back whole.
    std::fflush(stdout);
    std::quick_exit(0);
}
