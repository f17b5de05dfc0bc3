/*
 * Ties a report group to the music library resource by class name. The behaviour is inherited; the
 * Meta object only supplies names.
 */
#pragma once
// The report group of a document's music library.
#include "QuiveraEngineDataResources/ZNRDataResourceReportGroup.h"

class NS_EXPORT ZNRiTunesReportGroup : public ZNRDataResourceReportGroup {
    NS_OBJECT(ZNRiTunesReportGroup, ZNRDataResourceReportGroup)
    struct Meta : ZNRDataResourceReportGroup::Meta {
        // Must stay equal to the resource's class name, whose own Meta names this class in
        // reportGroupClassName().
        std::string resourceClassName() const override { return "ZNRiTunesLibraryResource"; }
        std::string localizedNameForUndo() const override { return "iTunes Report Group"; }
    };
    static void describeClass(ns::ClassBuilder<ZNRiTunesReportGroup>& b);

protected:
    ZNRiTunesReportGroup() = default;
};
