/*
 * Answers, at class level, which picture stands for the layer cell.
 */
#include "QVLayerCell.h"

#include "QVLayerInspectorPlugin.h"

#include "appkit/Image.h"
#include "foundation/runtime/ClassBuilder.h"

NS_DEFINE_CLASS(QVLayerCell)

ns::Image* QVLayerCell::Meta::representingImage() const { return QVLayerInspectorImage("Layer"); }
