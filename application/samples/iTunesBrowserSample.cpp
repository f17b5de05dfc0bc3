/*
 * Writes a one-page song list whose rows come from a music library and not from records stored
 * here. The engine plug-in is loaded first, because its resource and report group classes are
 * looked up by name. The document then creates the library resource, the group becomes its master
 * group for the entity "Track", and a table of three text columns is bound to that group. Any
 * failure before the last step returns without having written a package.
 */
#include "iTunesBrowserSample.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"

#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/graphics/ZNRParagraphText.h"
#include "QuiveraEngine/graphics/ZNRTable.h"
#include "QuiveraEngine/graphics/ZNRTableColumn.h"
#include "QuiveraEngine/packages/ZNRDocumentPackage.h"
#include "QuiveraEngine/pages/ZNRPage.h"
#include "QuiveraEngine/resources/ZNRResource.h"
#include "QuiveraEngine/tokens/ZNRDatabaseMergeToken.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Boxing.h"

bool writeiTunesBrowserSample(const std::string& path, const std::string& pluginFolder, std::string* error) {
    ns::Bundle* bundle = ns::Bundle::bundleWithPath(pluginFolder + "/iTunesLibraryResource.qvengine");
    // A bundle that is not found and one that does not load end the same way. The general message
    // is used only when `error` is still empty, so a reason given by load() is kept.
    if (!bundle || !bundle->load(error)) {
        if (error && error->empty()) *error = "no music-library plug-in in " + pluginFolder;
        return false;
    }
    // These lookups work only after the load above, and give null when the plug-in does not define
    // the class.
    ns::Class* kind = ns::Class::named("ZNRiTunesLibraryResource");
    ns::Class* groupClass = ns::Class::named("ZNRiTunesReportGroup");
    auto document = ns::make<ZNRDocument>();
    document->setDocumentDescription("Songs chosen in the iTunes browser");
    // The document accepts the kind before it is asked to create a resource of it.
    document->acceptResourcesOfClass(kind);
    // The cast gives access to the class's own type key without an instance; it is null when the
    // class is not a resource class.
    auto* resourceKind = ns::metaclassCast<ZNRResource>(kind);
    auto group = groupClass ? ns::dynamicCast<ZNRBaseReportGroup>(groupClass->createInstance()) : nullptr;
    // The document makes the resource itself and hands back a plain pointer, so the document must
    // outlive its use here.
    ZNRResource* library = resourceKind ? document->resourceWithNameOfTypeCreate("iTunes Music Library",
                                                                                resourceKind->resourceTypeKey(), true, true)
                                        : nullptr;
    if (!library || !group) {
        *error = "the music-library plug-in's classes are missing";
        return false;
    }
    // The report follows whichever library the user has now.
    library->setValueForKey(ns::toObject(true).get(), "useRecentLibraryPath");
    group->setName("Songs");
    // "Track" has to be the same here, in the master entity name and in the column tokens below.
    group->setEntityName("Track");
    group->setIsMaster(true);
    ZNRDocumentAddReportGroup(document.get(), group.get());
    ZNRDocumentSetMasterEntityName(document.get(), "Track");

    ZNRPage* page = document->pages().front().get();
    auto title = ns::make<ZNRParagraphText>();
    title->setAttributedString(ns::AttributedString::with("Songs chosen in the iTunes browser").get());
    title->setAutosizeToText(false);
    title->setBounds({{72, 700}, {460, 40}});
    page->addGraphic(title.get());
    auto table = ns::make<ZNRTable>();
    // The keys are fields of a track. The widths add up to 470, so from x 72 the columns reach
    // 542.
    const struct {
        const char* header;
        const char* key;
        float width;
    } columns[] = {{"Song", "name", 190}, {"Artist", "artist", 140}, {"Album", "album", 140}};
    for (const auto& c : columns) {
        auto token = ZNRDatabaseMergeToken::databaseMergeToken("Track", c.key, ZNRValueClassNameString);
        auto column = ZNRTableColumn::tableColumnWithMergeTokenWidth(token.get(), c.width);
        column->header()->setAttributedString(ns::AttributedString::with(c.header).get());
        table->addColumn(column.get());
    }
    // The width is taken from the table after its columns were added; the top, at y 680, stays 20
    // below the title box.
    table->setBounds({{72, 380}, {table->bounds().size.width, 300}});
    // The group is the table's only source of rows, so the songs printed are those the group
    // supplies.
    table->setMergeDataSource(group.get());
    page->addGraphic(table.get());
    return ZNRDocumentPackage::write(document.get(), path, error);
}
