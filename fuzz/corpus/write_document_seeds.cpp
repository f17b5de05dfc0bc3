// Writes the seeds of fuzz_document_contents: the contents archive of a
// blank document and of a two-page document holding several kinds of
// graphic, a group, styles, system info, a user merge item and an image
// resource. Built by hand against a tests build and run from the source
// folder by fuzz/corpus/make_corpus.sh.
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/graphics/ZNRGraphic.h"
#include "QuiveraEngine/styles/ZNRGraphicFillStyle.h"
#include "QuiveraEngine/styles/ZNRGraphicLineStyle.h"

#include "foundation/archives/KeyedArchiver.h"
#include "foundation/runtime/Class.h"
#include "foundation/text/String.h"

#include <filesystem>
#include <fstream>

namespace {

void write(const std::string& name, ZNRDocument* document) {
    const std::string folder = "fuzz/corpus/fuzz_document_contents";
    std::filesystem::create_directories(folder);
    auto data = ns::KeyedArchiver::archivedDataWithRootObject(document->contentsForArchiving().get());
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data->bytes()), static_cast<std::streamsize>(data->length()));
}

} // namespace

int main() {
    write("blank", ns::make<ZNRDocument>().get());
    ns::Ref<ZNRDocument> document = ns::make<ZNRDocument>();
    ZNRPage* page = document->selectedPage();
    ZNRGraphicList made;
    for (const char* name : {"ZNRRectangle", "ZNROval", "ZNRLine", "ZNRParagraphText", "ZNRPolyCurve"}) {
        ns::Class* cls = ns::Class::named(name);
        auto graphic = cls ? ns::dynamicCast<ZNRGraphic>(cls->createInstance()) : nullptr;
        if (!graphic) continue;
        graphic->setBounds({{10.0f * made.size(), 20}, {30, 40}});
        graphic->setStyles({ns::dynamicCast<ZNRGraphicStyle>(ZNRGraphicFillStyle::classObject()->createInstance()),
                            ns::dynamicCast<ZNRGraphicStyle>(ZNRGraphicLineStyle::classObject()->createInstance())});
        page->addGraphic(graphic.get());
        made.push_back(graphic);
    }
    if (made.size() >= 2) page->groupGraphics({made[0], made[1]});
    document->addPage();
    document->setSystemInfoValueForKey(ns::String::with("value").get(), "key");
    document->newUserMergeItemForName("Customer", ns::String::with("nobody").get());
    document->resourceWithNameOfTypeCreate("Logo", "ZNRImageResource", true);
    write("pages", document.get());
    return 0;
}
