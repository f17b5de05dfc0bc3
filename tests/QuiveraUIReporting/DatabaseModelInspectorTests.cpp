// The database model inspector as a person uses it: choosing the master
// entity, adding and deleting detail groups, renaming, limiting, and the
// list's rows; the alerts answered by a scripted user.
#include "ModelInspectorFixture.h"

#include "QuiveraUIReporting/QVDatabaseEntityBrowserCell.h"

#include "QuiveraEngineReporting/ZNRDocument+ZNRReportGroups.h"
#include "QuiveraEngine/ZNREngineConstants.h"
#include "QuiveraEngine/documents/ZNRDocument.h"
#include "appkit/Button.h"
#include "appkit/DragSession.h"
#include "appkit/DraggingInfo.h"
#include "appkit/Matrix.h"
#include "appkit/Pasteboard.h"
#include "foundation/text/String.h"
#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"

using namespace ns;

using ModelInspector = ModelInspectorFixture;

namespace {

// Column 0 lists the entities, the columns after it the relationships followed from there. Gives
// an empty string when no row is selected.
std::string selectedEntityRow(QVDatabaseModelInspector* inspector) {
    Cell* cell = inspector->entityBrowser()->selectedCellInColumn(0);
    return cell ? cell->stringValue() : std::string();
}

} // namespace

TEST_F(ModelInspector, TheFirstClickOnAnEntityMakesTheMasterGroupOnceAndSelectsIt) {
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(enabled(inspector, "reportGroupNewButton")) << "New is offered while there are no groups";
    // clickEntity answers with the name of the document's undo step the click made, or nullopt if
    // it made none. press and type report in the same way.
    EXPECT_EQ(clickEntity(0, "Customer"), "add master report group");
    ZNRBaseReportGroup* master = ZNRDocumentMasterReportGroup(document.get());
    ASSERT_TRUE(master);
    EXPECT_EQ(master->entityName(), "Customer");
    EXPECT_EQ(selectedGroup(), master);
    EXPECT_EQ(groupRows(), (std::vector<std::string>{"Customer"}));
    EXPECT_EQ(text(inspector, "reportGroupNameField"), "Customer");
    // Once a group exists the inspector shows its tabs; without one it shows noReportGroups, as
    // the deletion test checks.
    EXPECT_EQ(inspector->switchView()->selectedView(), inspector->tabViewer());

    EXPECT_EQ(clickEntity(0, "Customer"), std::nullopt) << "the same entity again makes nothing";
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 1u);
}

TEST_F(ModelInspector, AnotherEntityReplacesEveryGroupWhenConfirmedAndChangesNothingWhenCancelled) {
    ZNRBaseReportGroup* master = makeMaster();
    ASSERT_TRUE(master);
    // Adds a detail group, so the test can show that a new master entity replaces the details as
    // well as the master.
    clickEntity(1, "rentals");
    press("reportGroupNewButton");
    ASSERT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 2u);

    // Queued before the click, because the alert runs inside it. Cancel must keep both groups and
    // also put the browser's selection back.
    harness.thenUserPresses("Cancel");
    EXPECT_EQ(clickEntity(0, "Movie"), std::nullopt);
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 2u);
    EXPECT_EQ(ZNRDocumentMasterReportGroup(document.get()), master);
    EXPECT_EQ(selectedEntityRow(inspector), "Customer") << "the old master entity is selected again";

    harness.thenUserPresses("Change Master Entity");
    clickEntity(0, "Movie");
    // The queued answer has been used up, which proves that the alert was shown and the change did
    // not go through unasked.
    EXPECT_EQ(harness.answersLeft(), 0u);
    // Everything is fetched anew: the confirmed change replaced the groups, so `master` must not
    // be used from here on.
    std::vector<Ref<ZNRBaseReportGroup>> groups = ZNRDocumentReportGroups(document.get());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->entityName(), "Movie");
    EXPECT_EQ(groups[0].get(), ZNRDocumentMasterReportGroup(document.get()));
    EXPECT_EQ(inspector->currentEntityName(), "Movie");
}

// The last relationship clicked decides whether New is enabled. A to-one step in the middle, like
// movie, does no harm as long as the path ends in a to-many one.
TEST_F(ModelInspector, NewFollowsToManyRelationshipsAndMakesADetailGroupAlongThePath) {
    makeMaster();
    clickEntity(1, "rentals");
    EXPECT_TRUE(enabled(inspector, "reportGroupNewButton"));
    clickEntity(2, "movie");
    EXPECT_FALSE(enabled(inspector, "reportGroupNewButton")) << "a to-one relationship";
    clickEntity(3, "roles");
    EXPECT_TRUE(enabled(inspector, "reportGroupNewButton"));

    EXPECT_EQ(press("reportGroupNewButton"), "add detail report group");
    ZNRBaseReportGroup* detail = selectedGroup();
    ASSERT_TRUE(detail);
    // The path starts at the master's entity, Customer, and does not name it; the group's own
    // entity is the one the path arrives at.
    EXPECT_EQ(detail->keyPath(), "rentals.movie.roles");
    EXPECT_EQ(detail->entityName(), "MovieRole");
    ASSERT_EQ(groupRows().size(), 2u);
    EXPECT_EQ(groupRows()[1], "      " + detail->name()) << "three components: six spaces";

    // A detail group can be neither limited nor alerted.
    EXPECT_EQ(text(inspector, "reportGroupFetchLimitField"), "");
    EXPECT_FALSE(enabled(inspector, "reportGroupFetchLimitField"));
    EXPECT_FALSE(enabled(inspector, "reportGroupFetchLimitAlertSwitch"));
    EXPECT_EQ(outlet<Button>(inspector, "reportGroupFetchLimitAlertSwitch")->state(), 0);

    // Column 0 with a master present: the one-master alert, nothing made.
    clickEntity(0, "Customer");
    // Queued after the click, since clicking the master's own entity asks nothing; the alert
    // belongs to the New button.
    harness.thenUserPresses("OK");
    EXPECT_EQ(press("reportGroupNewButton"), std::nullopt);
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 2u);
}

// A null argument leaves its criterion out, and arguments that are given must both match. Customer
// with "rentals" thus finds nothing, although each of them matches a group by itself.
TEST_F(ModelInspector, TheCurrentGroupsAskedForByNameKeepThoseOfTheEntityAndKeyPathGiven) {
    makeMaster();
    clickEntity(1, "rentals");
    ASSERT_EQ(press("reportGroupNewButton"), "add detail report group");
    struct Case {
        const char* entityName;
        const char* keyPath;
        std::vector<std::string> groups;
    } cases[] = {{nullptr, nullptr, {"Customer", "Rental"}},
                 {"Rental", nullptr, {"Rental"}},
                 {nullptr, "", {"Customer"}},
                 {"Rental", "rentals", {"Rental"}},
                 {"Customer", "rentals", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.entityName ? c.entityName : "nil") << " " << (c.keyPath ? c.keyPath : "nil"));
        // Called by selector name with null for an absent argument. The answer is not returned but
        // left in currentReportGroups, which is read below.
        inspector->performSelector("getCurrentReportGroupsForEntityName:keyPath:",
                                   c.entityName ? String::with(c.entityName).get() : nullptr,
                                   c.keyPath ? String::with(c.keyPath).get() : nullptr);
        std::vector<std::string> entities;
        for (const auto& group : inspector->currentReportGroups()) entities.push_back(group->entityName());
        EXPECT_EQ(entities, c.groups);
    }
}

TEST_F(ModelInspector, RowsAreIndentedTwoSpacesPerKeyPathComponentUpToTen) {
    struct Case {
        const char* keyPath;
        std::size_t spaces;
    };
    // Two spaces per component, capped: a.b.c gives 3 * 2 = 6, while six components would give 12
    // and seven 14, and both stop at 10.
    for (const Case& c : {Case{"", 0}, Case{"a", 2}, Case{"a.b.c", 6}, Case{"a.b.c.d.e.f", 10}, Case{"a.b.c.d.e.f.g", 10}})
        EXPECT_EQ(QVIndentedReportGroupName("Name", c.keyPath), std::string(c.spaces, ' ') + "Name") << c.keyPath;
}

TEST_F(ModelInspector, TheFetchLimitTakesNoNegativesAndTheSameLimitIsNoStep) {
    ZNRBaseReportGroup* master = makeMaster();
    ASSERT_TRUE(master);
    // The limit is registered with the group's own undo manager, so the document reports no step
    // and lastGroupStep has to be asked instead.
    EXPECT_EQ(type(inspector, "reportGroupFetchLimitField", "10"), std::nullopt) << "a step of the group, not the document";
    EXPECT_EQ(master->fetchLimit(), 10u);
    EXPECT_EQ(lastGroupStep(master), "set report group fetch limit");

    // A negative number becomes 0, which stands for no limit; hence the step is named as a removal
    // and the field shows 0 afterwards.
    type(inspector, "reportGroupFetchLimitField", "-5");
    EXPECT_EQ(master->fetchLimit(), 0u);
    EXPECT_EQ(lastGroupStep(master), "remove report group fetch limit");
    EXPECT_EQ(text(inspector, "reportGroupFetchLimitField"), "0");

    // Clears the earlier steps, so that nullopt below means typing the same limit registered
    // nothing.
    master->undoManager()->removeAllActions();
    type(inspector, "reportGroupFetchLimitField", "0");
    EXPECT_EQ(lastGroupStep(master), std::nullopt);

    click(inspector, "reportGroupFetchLimitAlertSwitch");
    EXPECT_TRUE(master->alertOnFetchLimit());
    EXPECT_EQ(lastGroupStep(master), "set report group fetch limit alert");
}

TEST_F(ModelInspector, RenamingToATakenNameAlertsAndKeepsTheOldName) {
    ZNRBaseReportGroup* master = makeMaster();
    clickEntity(1, "rentals");
    press("reportGroupNewButton");
    ZNRBaseReportGroup* detail = selectedGroup();
    // The detail group must be selected and distinct from the master, or the rename below would
    // give a group the name it already has.
    ASSERT_TRUE(master && detail && detail != master);
    std::string oldName = detail->name();

    harness.thenUserPresses("OK");
    // Customer is the master's name. The refused name leaves no step, and the field must go back
    // to the old name along with the group.
    EXPECT_EQ(type(inspector, "reportGroupNameField", "Customer"), std::nullopt);
    EXPECT_EQ(harness.answersLeft(), 0u) << "the duplicate-name alert was shown";
    EXPECT_EQ(detail->name(), oldName);
    EXPECT_EQ(text(inspector, "reportGroupNameField"), oldName);

    // Unlike the fetch limit, a rename is a step of the document, because type reports it here.
    EXPECT_EQ(type(inspector, "reportGroupNameField", "Loans"), "rename report group");
    EXPECT_EQ(detail->name(), "Loans");
    ASSERT_EQ(groupRows().size(), 2u);
    // The row is rebuilt with the new name and keeps the indent of two spaces for the single
    // component "rentals".
    EXPECT_EQ(groupRows()[1], "  Loans");
}

TEST_F(ModelInspector, DeletingADetailGroupIsAStepAndTheMasterAsksFirst) {
    ZNRBaseReportGroup* master = makeMaster();
    clickEntity(1, "rentals");
    press("reportGroupNewButton");
    // No answer is queued: a detail group goes at once, as an undoable step, and the selection
    // moves to the master.
    EXPECT_EQ(press("reportGroupDeleteButton"), "remove report group");
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 1u);
    EXPECT_EQ(selectedGroup(), master);

    // The same button now acts on the selected master and asks first. Cancel keeps the group; the
    // second round confirms by the title of the alert's button.
    harness.thenUserPresses("Cancel");
    press("reportGroupDeleteButton");
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 1u);
    harness.thenUserPresses("Delete Report Group");
    press("reportGroupDeleteButton");
    EXPECT_EQ(ZNRDocumentNumberOfReportGroups(document.get()), 0u);
    EXPECT_EQ(inspector->switchView()->selectedView(), inspector->noReportGroups());
}

TEST_F(ModelInspector, AGroupRowDragsItsNameAlone) {
    ZNRBaseReportGroup* master = makeMaster();
    // The master is the one group here and is selected when made, so the selected cell is its row.
    auto* cell = dynamicCast<QVDatabaseEntityBrowserCell>(inspector->reportGroupBrowser()->selectedCellInColumn(0));
    ASSERT_TRUE(cell && master);
    // A pasteboard with its own name keeps the test apart from those used for copying and
    // dragging.
    Pasteboard* pasteboard = Pasteboard::pasteboardWithName("QVDatabaseModelInspectorTests");
    // The cell names its types and they are declared before it writes its data, the same order a
    // drag needs.
    pasteboard->declareTypes(stringsOf(cell->pasteboardTypes().get()), nullptr);
    cell->setDataForDragPasteboard(pasteboard);
    EXPECT_EQ(pasteboard->types(), (std::vector<std::string>{QuiveraEngineReportGroupNamePasteboardType}));
    Ref<String> name = pasteboard->stringForType(QuiveraEngineReportGroupNamePasteboardType);
    EXPECT_EQ(name ? name->string() : std::string(), master->name());
}

// An inspector whose subclass names a report-group class by a test's word.
class NamedClassModelInspector : public QVDatabaseModelInspector {
    NS_OBJECT(NamedClassModelInspector, QVDatabaseModelInspector)
    static void describeClass(ClassBuilder<NamedClassModelInspector>&) {}
    std::string named;
    // Answers with whatever the test has put in `named`, which is set after the object is made and
    // before reportGroupClass is called.
    std::string reportGroupClassName() override { return named; }

protected:
    NamedClassModelInspector() = default;
};
NS_DEFINE_CLASS_UNLISTED(NamedClassModelInspector)

TEST_F(ModelInspector, AReportGroupClassNameOfNoClassRaisesNamingIt) {
    for (const char* name : {"", "ZNRNoSuchReportGroup"}) {
        Ref<NamedClassModelInspector> unnamed = make<NamedClassModelInspector>();
        unnamed->named = name;
        // Caught by hand instead of with EXPECT_THROW, because the exception's name and reason are
        // compared too. The reason names the inspector's actual class, the subclass, as well as
        // the class name that was not found.
        try {
            unnamed->reportGroupClass();
            ADD_FAILURE() << "no exception for '" << name << "'";
        } catch (const Exception& exception) {
            EXPECT_EQ(exception.name(), NSInternalInconsistencyException);
            EXPECT_EQ(exception.reason(), std::string("The className returned by NamedClassModelInspector "
                                                      "reportGroupClassName ('") + name + "') does not exist");
        }
    }
    // The base's nil: the omission is reported, then the same exception.
    Ref<QVDatabaseModelInspector> base = make<QVDatabaseModelInspector>();
    EXPECT_THROW(base->reportGroupClass(), Exception);
}


TEST_F(ModelInspector, AGroupRowPressedAndDraggedStartsADragOfItsName) {
    ZNRBaseReportGroup* master = makeMaster();
    ns::Matrix* matrix = inspector->reportGroupBrowser()->matrixInColumn(0);
    ASSERT_TRUE(matrix && matrix->window() && master);
    Rect frame = matrix->cellFrameAtRow(0, 0);
    // A point 8 points inside the first cell from its origin, converted from the matrix to window
    // coordinates, in which the mouse is scripted.
    Point start = matrix->convertPointToView({frame.origin.x + 8, frame.origin.y + 8}, nullptr);
    std::string dragged;
    // Runs once a drag has begun. It reads the name and cancels, so nothing is dropped anywhere.
    // If no drag starts, `dragged` stays empty and the comparison at the end fails.
    harness.duringDrags([&](DragSession* session) {
        Ref<String> name = session->info()->draggingPasteboard()->stringForType(QuiveraEngineReportGroupNamePasteboardType);
        dragged = name ? name->string() : "(no name)";
        session->cancel();
    });
    harness.drag(matrix->window(), start, {start.x + 120, start.y + 80}, 12);
    // Removes the script, which refers to the local `dragged`.
    harness.duringDrags(nullptr);
    EXPECT_EQ(dragged, master->name());
}
