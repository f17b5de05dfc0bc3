#pragma once
// The report group the merge-token pages show for a document: the one of its
// selected graphic (the key graphic when none is selected), else the
// document's master group. A group that has since been removed from its
// document counts as none, so a page never offers tokens of a group that
// is gone.
class ZNRBaseReportGroup;
class ZNRDocument;
namespace ns {
class Object;
}

// Nil without a document.
ZNRBaseReportGroup* QVReportGroupForSelectedGraphic(ZNRDocument* document);
// The group when it is one still held by a document; else nil.
ZNRBaseReportGroup* QVLiveReportGroup(ns::Object* group);
