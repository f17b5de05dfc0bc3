#pragma once
// The page the merge-token palette shows when no source is valid for the
// document: a line of text and no token. Its display order keeps it out of
// discovery; the palette makes its own instance.
#include "QuiveraUI/inspection/merge-tokens/QVMergeTokenSource.h"

class NS_EXPORT QVNoneMergeTokenSource : public QVMergeTokenSource {
    NS_OBJECT(QVNoneMergeTokenSource, QVMergeTokenSource)
    static void describeClass(ns::ClassBuilder<QVNoneMergeTokenSource>& b);

    ZNRMergeToken* mergeToken() override { return nullptr; }

protected:
    QVNoneMergeTokenSource();
};
