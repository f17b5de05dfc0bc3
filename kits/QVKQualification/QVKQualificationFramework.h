#pragma once
// The anchor class of the qualification framework: it hands out the
// framework's bundle. The framework holds nothing else yet, since nothing in
// the system calls into it; it exists so that what links it links.
#include "QVKFoundation/QVKFramework.h"

class NS_EXPORT QVKQualificationFramework : public QVKFramework {
    NS_OBJECT(QVKQualificationFramework, QVKFramework)

protected:
    QVKQualificationFramework() = default;
};
