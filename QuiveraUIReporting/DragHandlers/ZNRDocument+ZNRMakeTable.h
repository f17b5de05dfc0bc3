#pragma once
// What the report design framework adds to the engine's document for report
// groups dropped on a page: a new table bound to the group, one column per
// token the user chooses (centred between the margins, from the drop height
// down, at least five rows tall), or a matrix made of the dropped-on graphic
// and bound to the group. The group is the document's group for the entity
// and key path; without one, a document with no master group gets a master
// group for the entity, and one with a master group shows an alert and
// nothing is made. Each is one named undo step; the table's or matrix's
// inspector and the palette's report-group page are shown afterwards.
// Also answered by selector (the operation group ZNRMakeTable).
#include "foundation/runtime/Object.h"
#include "foundation/values/Geometry.h"

#include <string>
#include <vector>

class KLTModel;
class QVTokenChooserController;
class ZNRBaseReportGroup;
class ZNRDocument;
class ZNRGraphic;
class ZNRMatrix;
class ZNRMergeToken;
class ZNRPageView;
class ZNRTable;

// Runs the chooser with the document as its delegate; the chosen tokens
// after OK, none after Cancel.
NS_EXPORT std::vector<ns::Ref<ZNRMergeToken>> ZNRDocumentSelectedTableMergeTokensForReportGroup(
    ZNRDocument* document, ZNRBaseReportGroup* group);
// YES when the chooser holds a token.
NS_EXPORT bool ZNRDocumentChooserControllerHasValidSelection(ZNRDocument* document,
                                                            QVTokenChooserController* chooser);
// The group a new table or matrix of the entity binds to (see above); nil
// after the alert.
NS_EXPORT ZNRBaseReportGroup* ZNRDocumentIteratingContainerReportGroup(ZNRDocument* document,
                                                                      const std::string& entityName,
                                                                      const std::string& keyPath);
// The undo step of `graphic`'s making: "create <graphic> by dropping <entity> report group".
NS_EXPORT void ZNRDocumentSetIteratingContainerDropActionName(ZNRDocument* document, ZNRGraphic* graphic,
                                                             const std::string& entityName);
// The palette shows the document's report-group page.
NS_EXPORT void ZNRDocumentSelectMergeTokenSourceForReportGroup(ZNRDocument* document, ZNRBaseReportGroup* group);
// `location` in the page view's coordinates. The table made, or nil.
NS_EXPORT ZNRTable* ZNRDocumentMakeTableWithLocation(ZNRDocument* document, ns::Point location,
                                                    ZNRPageView* pageView, KLTModel* model,
                                                    const std::string& entityName, const std::string& keyPath);
// The table for tokens already chosen: what the user's OK leads to.
NS_EXPORT ZNRTable* ZNRDocumentMakeTableWithTokens(ZNRDocument* document, ns::Point location, ZNRPageView* pageView,
                                                  ZNRBaseReportGroup* group,
                                                  const std::vector<ns::Ref<ZNRMergeToken>>& tokens);
// The matrix made of `graphic`, or nil (the graphic then stays as it was).
// It starts with as many rows and columns as fit the page between its
// margins (or the key graphic) right of and below the graphic, so a label
// dropped on prints a sheet of labels, not one a page.
NS_EXPORT ZNRGraphic* ZNRDocumentMakeMatrixWithGraphic(ZNRDocument* document, ZNRGraphic* graphic,
                                                      ZNRPageView* pageView, KLTModel* model,
                                                      const std::string& entityName, const std::string& keyPath);

// Sets the matrix's rows and columns to as many whole cells as fit `area`
// to the right of and below its first cell, keeping its top left corner.
NS_EXPORT void ZNRMatrixFillArea(ZNRMatrix* matrix, ns::Rect area);

// The measures of a table made for tokens over an area `areaWidth` wide:
// nine tenths of the natural widths when they fit, else nine tenths of the
// area shared in proportion.
NS_EXPORT float ZNRMakeTableWidthScale(float areaWidth, float naturalWidths);
