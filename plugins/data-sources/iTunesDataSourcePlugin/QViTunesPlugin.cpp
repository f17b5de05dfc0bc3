/*
 * Builds the single data source description that the library's token pages, inspector and drag
 * handling share, and publishes its application picture as a class method.
 */
#include "QViTunesPlugin.h"

#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QViTunesPlugin)

void QViTunesPlugin::describeClass(ns::ClassBuilder<QViTunesPlugin>& b) {
    b.classMethod("iTunesApplicationImage", &QViTunesPlugin::iTunesApplicationImage);
}

ns::Image* QViTunesPlugin::iTunesApplicationImage() {
    return QViTunesDataSource().applicationImage();
}

const QVFileDataSource& QViTunesDataSource() {
    // Made at the first call and kept until the process ends, so callers may hold on to the
    // reference.
    static const QVFileDataSource source({.resourceClassName = "ZNRiTunesLibraryResource",
                                          .applicationName = "iTunes",
                                          .applicationIconName = "iTunesTallyrow",
                                          .modelInspectorName = "iTunes Model Inspector",
                                          .referencesOriginal = false});
    return source;
}
