#pragma once
// A document's report groups: at most one master group (the records the
// document is printed for) and the related groups its items name, kept by
// unique name. Adding, removing and renaming are steps on the document's
// undo manager. The merge run of a document comes from here, so printing
// asks the document for one and needs nothing of reporting.
#include "QuiveraEngineReporting/ZNRMergePrintParameters.h"
#include "QuiveraEngineReporting/ZNRReportRun.h"

#include "QuiveraEngine/documents/ZNRDocument.h"

NS_EXPORT std::vector<ns::Ref<ZNRBaseReportGroup>> ZNRDocumentReportGroups(const ZNRDocument* document);
NS_EXPORT std::size_t ZNRDocumentNumberOfReportGroups(const ZNRDocument* document);
NS_EXPORT ZNRBaseReportGroup* ZNRDocumentReportGroupWithName(const ZNRDocument* document, std::string name);
NS_EXPORT ZNRBaseReportGroup* ZNRDocumentReportGroupForEntityNameKeyPath(const ZNRDocument* document,
                                                                         std::string entityName, std::string keyPath);
NS_EXPORT ZNRBaseReportGroup* ZNRDocumentMasterReportGroup(const ZNRDocument* document);
NS_EXPORT std::string ZNRDocumentMasterEntityName(const ZNRDocument* document);
// Makes the group of that entity with no key path the master, and no other.
NS_EXPORT void ZNRDocumentSetMasterEntityName(ZNRDocument* document, std::string entityName);
// `name` if free, else `name 2`, `name 3`, ...
NS_EXPORT std::string ZNRDocumentNewReportGroupNameForName(const ZNRDocument* document, std::string name);
// Adds under a free name; a master group added takes the place of the old master's flag.
NS_EXPORT void ZNRDocumentAddReportGroup(ZNRDocument* document, ZNRBaseReportGroup* group);
NS_EXPORT bool ZNRDocumentRemoveReportGroupWithName(ZNRDocument* document, std::string name);
NS_EXPORT void ZNRDocumentRemoveAllReportGroups(ZNRDocument* document);
// False when the new name is empty or taken.
NS_EXPORT bool ZNRDocumentRenameReportGroupWithName(ZNRDocument* document, std::string name, std::string newName);

// The run that prints the document: over its master group (with its related
// groups) when it has one, else one page set without records.
NS_EXPORT ns::Ref<ZNRMergeRun> ZNRDocumentMergeRunWithParameters(ZNRDocument* document,
                                                                 ZNRMergePrintParameters* parameters);
